// The move tree of the queen manoeuvre searches: adding an entry hands back
// the list below it, and removing by from- and to-square takes the answers
// along in one scan.
#include "chess/predicates/forcing/move_trees.h"

#include <gtest/gtest.h>

#include "support/board_builder.h"

namespace chess_predicates_forcing_move_trees_test {

namespace {

TMove Move(const char* from, const char* to, uint8_t promo = 0) {
    return TMove{uint8_t(Sq(from)), uint8_t(Sq(to)), promo, 0};
}

TEST(MoveTree, AddReturnsTheAnswersOfTheNewEntry) {
    TMoveVector tree;
    TMoveVector& below = AddMoveEntry(tree, Move("d1", "d7"));
    EXPECT_TRUE(below.empty());
    AddMoveEntry(below, Move("a8", "b8"));
    AddMoveEntry(tree, Move("d1", "d8"));
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].m_Move.to, Sq("d7"));
    ASSERT_EQ(tree[0].m_vAnswers.size(), 1u);
    EXPECT_EQ(tree[0].m_vAnswers[0].m_Move.to, Sq("b8"));
    EXPECT_EQ(tree[1].m_Move.to, Sq("d8"));
    EXPECT_TRUE(tree[1].m_vAnswers.empty());
}

TEST(MoveTree, RemoveMatchesSquaresOnlyAndDoesNotLookBackAtTheEntryMovedUp) {
    TMoveVector tree;
    AddMoveEntry(AddMoveEntry(tree, Move("b7", "b8", 12)), Move("a8", "b8"));
    AddMoveEntry(tree, Move("b7", "b8", 16)); // moves up into the removed place
    AddMoveEntry(tree, Move("c2", "c4"));
    AddMoveEntry(tree, Move("b7", "b8", 8));
    RemoveMoveEntry(tree, Move("b7", "b8"));
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].m_Move.promo, 16); // not examined again
    EXPECT_TRUE(tree[0].m_vAnswers.empty());
    EXPECT_EQ(tree[1].m_Move.from, Sq("c2"));
}

} // namespace

} // namespace chess_predicates_forcing_move_trees_test
