#include "search/defence/move_effects.h"

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/move_direction.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "search/defence/short_mate.h"

uint8_t RemoveBlackMovesLosingQuickly(TChessboard& node, TMove* moves, uint8_t count) {
    uint8_t i = 0;
    while (i < count) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = moves[i];
        const int8_t made = MakeBlackMove(child, reply, 0);
        bool lost = made <= 0;
        if (!lost) lost = FindMateWithinThreePlies(child) || IsShortMate(child);
        if (!lost) {
            ++i;
            continue;
        }
        for (uint8_t k = i + 1; k < count; ++k)
            moves[k - 1] = moves[k];
        --count;
    }
    return count;
}
