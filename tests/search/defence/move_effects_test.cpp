// What a single move does.
#include "search/defence/move_effects.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_defence_move_effects_test {

namespace {

TEST(RemoveBlackMovesLosingQuickly, KeepsTheSoundReplies) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/5K2/8/8/8/8/6R1 b - - 0 1", 10);
    TMove none[1];
    EXPECT_EQ(RemoveBlackMovesLosingQuickly(root, none, 0), 0);
    TMove illegal[2] = {Mv("h8", "g8"), Mv("h8", "g7")};
    EXPECT_EQ(RemoveBlackMovesLosingQuickly(root, illegal, 2), 0);
    // Kh7 is met by Rh1 mate: removed; an illegal one too.
    TMove moves[3] = {Mv("h8", "g7"), Mv("h8", "h7"), Mv("h8", "g8")};
    EXPECT_EQ(RemoveBlackMovesLosingQuickly(root, moves, 3), 0);
    // A king in the middle loses nothing quickly: only the illegal step goes.
    SetRootFromFEN(root, "8/8/4k3/8/8/8/8/K2R4 b - - 0 1", 10);
    TMove open[3] = {Mv("e6", "d6"), Mv("e6", "e5"), Mv("e6", "f7")};
    EXPECT_EQ(RemoveBlackMovesLosingQuickly(root, open, 3), 2);
    EXPECT_EQ(MoveTuple(open[0].from, open[0].to, 0), M("e6", "e5"));
    EXPECT_EQ(MoveTuple(open[1].from, open[1].to, 0), M("e6", "f7"));
}

} // namespace

}  // namespace search_defence_move_effects_test
