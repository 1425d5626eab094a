#include "chess/predicates/checks/white_checking_play.h"

#include "chess/board/attacks.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/move_direction.h"
#include "chess/predicates/checks/white_checks.h"
#include "search/forced_mate_lists/mode_lists.h" // Calls up: the captures of the queen or checker are a step of the forced-mate lists.

using board_geometry::Abs;
using board_geometry::Sign;

namespace {

// The white king's step from `from` uncovers a white line piece onto the
// black king.
bool KingStepOpensLine(const TChessboard& b, const TMove& move) {
    const int from = move.from, bk = b.BlackKingSquare();
    const int df = FileOf(from) - FileOf(bk), dr = RankOf(from) - RankOf(bk);
    const bool straight = df == 0 || dr == 0, diagonal = !straight && Abs(df) == Abs(dr);
    if ((!straight && !diagonal) || !board_geometry::LineIsClear(b.m_aBoard, from, bk)) return false;
    if (IsMoveOnLine(move, Sign(df), Sign(dr))) return false;
    const int behind = board_geometry::FirstPieceOnRay(b.m_aBoard, from, Sign(df), Sign(dr));
    if (behind < 0) return false;
    const uint8_t code = b.m_aBoard[behind];
    return straight ? IsWhiteRookOrQueen(code) : IsWhiteBishopOrQueen(code);
}

} // namespace

uint8_t GenerateLegalWhiteMovesFiltered(TChessboard& node, TMove* moves) {
    uint8_t n = GenerateWhiteChecks(node, moves);
    if (n) n = FilterLegalWhiteMoves(node, moves, n);
    if (node.m_aPieceCounts[CNT_WQ] <= 1) return n;
    const uint8_t end = AddCapturesOfQueenOrChecker<false>(node, n, moves);
    const int check = node.m_chWhiteCheck;
    uint8_t kept = n;
    for (uint8_t i = n; i < end; ++i) {
        const int to = moves[i].to;
        if ((check >= 0 && check < 64 && to == check) || node.m_aBoard[to] == BQ) moves[kept++] = moves[i];
    }
    return kept;
}

bool HasSafeCheckingMove(TChessboard& node, int square) {
    if (!node.WhiteToMove()) {
        // A side in check cannot pass; a node without plies has no child.
        if (node.m_chBlackCheck != -1 || node.m_nPlies == 0) return false;
        TChessboard& child = ChildOnNextRecord(node);
        MakeBlackNullMove(child);
        return HasSafeCheckingMove(child, square);
    }
    TMove moves[64];
    uint8_t n = GenerateWhitePieceChecks(node, square, moves);
    if (!n) return false;
    n = FilterLegalWhiteMoves(node, moves, n);
    for (uint8_t i = 0; i < n; ++i) {
        const TMove& m = moves[i];
        if (node.m_aBoard[m.from] == WK && KingDistance(m.from, m.to) == 1 && !KingStepOpensLine(node, m))
            continue;
        TLiftedPiece piece(node, m.from);
        if (!IsSquareAttackedByBlack(node, FileOf(m.to), RankOf(m.to))) return true;
    }
    return false;
}

uint8_t MakePromotionsAttackingSquare(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank,
                                      int targetFile, int targetRank, TMove* out) {
    const int from = SquareOf(fromFile, fromRank), to = SquareOf(toFile, toRank);
    const int target = SquareOf(targetFile, targetRank);
    const int df = Abs(toFile - targetFile), dr = Abs(toRank - targetRank);
    auto write = [&](int i, int kind) {
        out[i].from = uint8_t(from);
        out[i].to = uint8_t(to);
        out[i].promo = uint8_t(kind);
    };
    if (df * dr == 2) {
        write(0, PROMO_KNIGHT);
        return 1;
    }
    const bool straight = df == 0 || dr == 0, diagonal = df == dr;
    if (!straight && !diagonal) return 0;
    bool clear;
    {
        TLiftedPiece pawn(node, from);
        clear = to == target || board_geometry::LineIsClear(node.m_aBoard, to, target);
    }
    if (!clear) return 0;
    write(0, PROMO_QUEEN);
    write(1, straight ? PROMO_ROOK : PROMO_BISHOP);
    return 2;
}

bool AimsAtBlackKingThroughOnePiece(const TChessboard& node, int square) {
    const int bk = node.BlackKingSquare();
    const int df = FileOf(bk) - FileOf(square), dr = RankOf(bk) - RankOf(square);
    const bool straight = df == 0 || dr == 0, diagonal = !straight && Abs(df) == Abs(dr);
    if ((!straight && !diagonal) || square == bk) return false;
    const uint8_t code = node.m_aBoard[square];
    if (!IsWhitePiece(code) || (straight ? (code & 0x48) != 0x48 : (code & 0x44) != 0x44)) return false;
    const int between = board_geometry::OnlyPieceBetween(node.m_aBoard, square, bk);
    if (between < 0) return false;
    const uint8_t piece = node.m_aBoard[between];
    return IsWhitePiece(piece) || (straight ? (piece & 0x88) != 0x88 : (piece & 0x84) != 0x84);
}
