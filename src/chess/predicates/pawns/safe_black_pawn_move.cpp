#include "chess/predicates/pawns/safe_black_pawn_move.h"

#include "chess/predicates/captures/last_moved_piece.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"

namespace {

bool HasSafePawnMoveBlackToMove(TChessboard& node, int square) {
    TMove moves[32];
    const int n = GenerateBlackPieceMoves(node, square, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (MakeBlackMove(child, move, 0) <= 0) continue;
        if (CanLastMovedPieceBeWon(child) || IsMovedBlackPieceEnPrise(child)) continue;
        if (!IsMateInOne(child)) return true;
    }
    return false;
}

} // namespace

bool HasSafeBlackPawnMove(TChessboard& node, int square) {
    if (unsigned(square) > 63 || (node.m_aBoard[square] & ~BLOCKED_PAWN_MARK) != BP ||
        !node.m_pSearchData || node.m_nPlies < (node.WhiteToMove() ? 3 : 2))
        return false;
    if (!node.WhiteToMove()) return HasSafePawnMoveBlackToMove(node, square);
    if (node.m_chWhiteCheck != -1) return false; // White cannot pass in check
    TChessboard& passed = ChildOnNextRecord(node);
    MakeWhiteNullMove(passed);
    return HasSafePawnMoveBlackToMove(passed, square);
}
