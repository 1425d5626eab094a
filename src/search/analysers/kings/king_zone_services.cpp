#include "search/analysers/kings/king_zone_services.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_filters.h"
#include "chess/queries/square_finders.h"

uint8_t FindLoneDefendingPawn(const TChessboard& node, int square) {
    if (square < 0 || square > 63) return 0;
    const uint8_t only = ListBlackAttackersOfSquare(node, FileOf(square), RankOf(square), nullptr, nullptr);
    if (only > 63 || (node.m_aBoard[only] & ~BLOCKED_PAWN_MARK) != BP) return 0;
    return IsSquareAttackedByBlack(node, FileOf(only), RankOf(only)) ? 0 : only;
}
