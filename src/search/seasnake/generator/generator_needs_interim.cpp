#include "search/seasnake/generator/generator_needs_interim.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "search/findmate/budgeted_mates.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/short_mate.h"

uint8_t FindTrackedPieceMateWithDepth(TChessboard& node, int depth, uint8_t tracked, uint8_t goal) {
    if (depth < 1) return 0;
    return IsMateWithinBudget(node, uint16_t(depth), int8_t(tracked), int8_t(goal)) ? 1 : 0;
}

uint8_t ContinueTrackedPieceMate(TChessboard& node, int budget, uint8_t tracked, uint8_t goal) {
    if (budget < 1) return 0;
    return IsMateWithinBudget(node, uint16_t(budget), int8_t(tracked), int8_t(goal)) ? 1 : 0;
}
