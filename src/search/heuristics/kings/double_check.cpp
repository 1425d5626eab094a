#include "search/heuristics/kings/double_check.h"

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/mobility/black_mobility.h"

namespace {

using board_geometry::Abs;

// Could the front piece on `square` check the black king by itself once it
// has left the line? A bishop only on the king's colour; a pawn only from the
// seventh rank or from two ranks below the king, on its file or two files
// away, where a capture lands next to the king; the king only by castling.
bool CanFrontPieceCheck(const TChessboard& node, int square) {
    const uint8_t code = node.m_aBoard[square];
    const int king = node.BlackKingSquare();
    switch (code) {
    case WN:
    case WR:
    case WQ:
        return true;
    case WB:
        return SquareColour(square) == SquareColour(king);
    case WP: {
        if (RankOf(square) == 6) return true;
        const int df = Abs(FileOf(square) - FileOf(king));
        return RankOf(square) == RankOf(king) - 2 && (df == 0 || df == 2);
    }
    case WK:
        return square == 4;
    default:
        return false;
    }
}

} // namespace

bool HasDoubleCheckWithFewFlights(TChessboard& node, int /*flag*/) {
    if (node.m_chWhiteCheck == 64) return false;
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] == 0) return false;
    // The candidates are played on the next stack record, White to move.
    if (!node.m_pSearchData || !node.WhiteToMove()) return false;

    const uint8_t* a = node.m_aBoard;
    const int king = node.BlackKingSquare();
    static constexpr int kLines[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto& d : kLines) {
        // A line from the king: a white front piece first, then a white line
        // piece that moves along this kind of line.
        const int front = board_geometry::FirstPieceOnRay(a, king, d[0], d[1]);
        if (front < 0 || !IsWhitePiece(a[front])) continue;
        const int behind = board_geometry::FirstPieceOnRay(a, front, d[0], d[1]);
        const uint8_t mask = d[0] != 0 && d[1] != 0 ? 0x44 : 0x48;
        if (behind < 0 || (a[behind] & mask) != mask) continue;
        if (!CanFrontPieceCheck(node, front)) continue;

        TMove moves[64];
        const uint8_t count = GenerateWhitePieceMoves(node, front, moves);
        for (int i = 0; i < count; ++i) {
            // A move along the line keeps the line piece covered.
            const int df = FileOf(moves[i].to) - FileOf(front), dr = RankOf(moves[i].to) - RankOf(front);
            if (df * d[1] == dr * d[0]) continue;
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = moves[i];
            if (!MakeWhiteMove(child, move) || child.m_chBlackCheck != 64) continue;
            // The king's own square must not shield the squares behind it from the checkers.
            child.m_aBoard[king] = EMPTY;
            const uint8_t flights = CountBlackKingFlightSquares(child);
            child.m_aBoard[king] = BK;
            if (flights < 3) return true;
        }
    }
    return false;
}
