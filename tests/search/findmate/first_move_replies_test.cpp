#include <gtest/gtest.h>

#include "problems/problem.h"
#include "search/findmate/first_move_replies.h"

namespace search_findmate_first_move_replies_test {

namespace {

TEST(FirstMoveReplies, ListedReplySquares) {
    TChessProblem problem;
    TChessboard parent{}, node{};
    parent.m_pProblem = node.m_pProblem = &problem;
    node.m_pPrev = &parent;
    parent.m_LastMove = MakeMove4(12, 28, 0x20); // a mark in the upper bits
    node.m_LastMove = MakeMove4(52, 36);
    EXPECT_FALSE(IsKnownFirstMoveReply(node)); // empty map

    TFirstMoveEntry info{};
    info.m_ReplySquares.Add(52);
    problem.m_pFirstMoveMap = std::make_unique<TFirstMoveMap>(); // a loaded problem has none
    (*problem.m_pFirstMoveMap)[MoveKey3(MakeMove4(12, 28))] = info;
    EXPECT_TRUE(IsKnownFirstMoveReply(node));
    node.m_LastMove = MakeMove4(52, 44); // another arrival square, same start
    EXPECT_TRUE(IsKnownFirstMoveReply(node));
    node.m_LastMove = MakeMove4(51, 43);
    EXPECT_FALSE(IsKnownFirstMoveReply(node));
    parent.m_LastMove = MakeMove4(12, 20); // another first move
    node.m_LastMove = MakeMove4(52, 36);
    EXPECT_FALSE(IsKnownFirstMoveReply(node));
    parent.m_LastMove = MakeMove4(12, 28, PROMO_QUEEN); // the promotion kind counts
    EXPECT_FALSE(IsKnownFirstMoveReply(node));
}

} // namespace

}  // namespace search_findmate_first_move_replies_test
