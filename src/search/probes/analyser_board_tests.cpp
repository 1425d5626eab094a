#include "search/probes/analyser_board_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/square_tests.h"
#include "chess/queries/reach_lines.h"
#include "chess/queries/square_finders.h"

using board_geometry::Abs;
using board_geometry::Sign;

uint8_t GetBlackKingEdgeSide(const TChessboard& b) {
    const int f = b.m_chBlackKingFile, r = b.m_chBlackKingRank;
    switch (BlackKingEdgeDistance(b)) {
    case 0:
        if ((f == 0 || f == 7) && (r == 0 || r == 7)) return 255;
        return f == 0 ? 1 : f == 7 ? 3 : r == 0 ? 0 : 2;
    case 1:
        if ((f == 1 || f == 6) && (r == 1 || r == 6)) return 255;
        return f == 1 ? 1 : f == 6 ? 3 : r == 1 ? 0 : 2;
    default:
        return 255;
    }
}

bool CanWhitePieceTakeOnSquare(const TChessboard& b, int file, int rank) {
    const int s = SquareOf(file, rank);
    const uint8_t code = b.m_aBoard[s];
    if (!code) {
        uint8_t found[2];
        return FindWhitePieceAttackingSquare(b, file, rank, found);
    }
    if (IsWhitePiece(code)) return false;
    if (b.m_chWhiteCheck != -1 && b.m_chWhiteCheck != s) return false;
    uint8_t takers[kMaxMenPerSide];
    const uint8_t n = FindPiecesReachingSquare(b, file, rank, takers);
    for (uint8_t i = 0; i < n; ++i)
        if (b.m_aBoard[takers[i] & FOUND_SQUARE_MASK] > WP) return true;
    return false;
}

bool IsRookBatteryLine(const TChessboard& b, int fileA, int rankA, int fileB, int rankB) {
    if (fileA != fileB && rankA != rankB) return false;
    const int a = SquareOf(fileA, rankA), z = SquareOf(fileB, rankB);
    if (a == z) return true;
    const int step = Sign(rankB - rankA) * 8 + Sign(fileB - fileA);
    const uint8_t colour = b.m_aBoard[a] & COLOUR_MASK;
    int others = 0;
    for (int s = a + step; s != z; s += step) {
        const uint8_t code = b.m_aBoard[s];
        if (!code) continue;
        if (!(code & ROOK)) return false;
        if ((code & COLOUR_MASK) != colour && ++others > 1) return false;
    }
    return true;
}

uint8_t TestWhitePawnPromotionSquare(TChessboard& node, int square) {
    if (RankOf(square) != 7 || node.m_aBoard[square - 8] != WP || node.m_aBoard[square] != EMPTY) return 0;
    const int f = FileOf(square);
    {
        // Another white piece that can take on the square keeps the promotion.
        // The king is not asked: the answer needs a black man attacking the
        // square, and the king may take only on a square Black leaves alone.
        TLiftedPiece pawn(node, square - 8);
        uint8_t taker;
        if (CanWhiteCaptureOnSquare(node, f, 7, taker)) return 0;
    }
    TLiftedPiece pawn(node, square - 8);
    uint8_t attackers[kMaxMenPerSide + 1];
    return FindBlackAttackersOfSquare(node, f, 7, attackers) == 1 ? 1 : 0;
}

int RemoveMovesNearSquare(TMove* moves, int count, int from, int square) {
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (!(moves[i].from == from && KingDistance(moves[i].to, square) <= 1)) moves[kept++] = moves[i];
    return kept;
}
