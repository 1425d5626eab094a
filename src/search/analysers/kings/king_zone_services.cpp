#include "search/analysers/kings/king_zone_services.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_filters.h"
#include "chess/queries/square_finders.h"

bool HasSafeCheck(TChessboard& node) {
    if (!node.WhiteToMove() || !node.m_pSearchData) return false;
    const TSearchData& sd = *node.m_pSearchData;
    const TMove* moves = sd.m_pHandOverMoves;
    if (!moves) return false;
    for (int i = 0; i < sd.m_nHandOverCount; ++i) {
        if (moves[i].IsNull()) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove m = moves[i];
        if (!MakeWhiteMove(child, m) || child.m_chBlackCheck == -1) continue;
        // Two checkers cannot both be taken.
        if (child.m_chBlackCheck == 64 || !CanBlackCaptureOn(child, child.m_chBlackCheck)) return true;
    }
    return false;
}

bool HasWhitePawnOnSeventhNearBlackKing(const TChessboard& node) {
    for (int f = node.m_chBlackKingFile - 1; f <= node.m_chBlackKingFile + 1; ++f)
        if (OnBoard(f, 6) && node.At(f, 6) == WP && node.At(f, 7) == EMPTY) return true;
    return false;
}

uint8_t FindLoneDefendingPawn(const TChessboard& node, int square) {
    if (square < 0 || square > 63) return 0;
    const uint8_t only = ListBlackAttackersOfSquare(node, FileOf(square), RankOf(square), nullptr, nullptr);
    if (only > 63 || (node.m_aBoard[only] & ~BLOCKED_PAWN_MARK) != BP) return 0;
    return IsSquareAttackedByBlack(node, FileOf(only), RankOf(only)) ? 0 : only;
}
