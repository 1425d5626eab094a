#include "solver/root/white_move_screening.h"

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "search/findmate/cut_rules.h"

uint32_t ScreenWhiteMoveByHeuristics(TChessboard* node, TChessboard* child) {
    return findmate::ApplyCutRules(*node, *child);
}
