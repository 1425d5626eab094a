// The moves the position stores prove, with published two-movers whose keys an
// independent solver found as the outside fact.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "globalreg/store/register_moves.h"
#include "chess/board/search_data.h"
#include "problems/problem.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace globalreg_store_register_moves_test {

namespace {

class RegisterMoves : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Problem.m_TempRegister.SetCapacity(256);
        m_Problem.m_TempRegister.m_nCapacity = 100000;
    }
    void Root(TStandaloneBoard& root, const std::string& fen, int plies, int rootPlies) {
        SetRootFromFEN(root, fen, plies);
        root.m_nRootPlies = uint16_t(rootPlies);
        root.m_pProblem = &m_Problem;
    }
    TChessProblem m_Problem;
};

TEST_F(RegisterMoves, PublishedTwoMoversProveTheirKeys) {
    int rows = 0;
    for (const auto& p : ReadPublishedDirectmates()) {
        if (p.moves != 2) continue;
        ++rows;
        const std::set<std::string> keys = SplitUciList(p.keys);
        TStandaloneBoard root;
        // A short solve keeps the gate closed: nothing is proven.
        Root(root, p.fen, 3, 9);
        TMove found = FindRegisterMateMove(root, 0);
        EXPECT_EQ(found.AsU32(), 0u) << p.id;
        Root(root, p.fen, 3, 11);
        found = FindRegisterMateMove(root, 0);
        EXPECT_TRUE(keys.count(TSearchFixture::MoveText(found))) << p.id;
        // Every key, once the position itself is known as a mate.
        TMove first{}, list[64];
        EXPECT_EQ(CollectRegisterMateMoves(root, first, list), 0) << p.id;
        m_Problem.m_TempRegister.Insert(3, root, true);
        const int n = CollectRegisterMateMoves(root, first, list);
        std::set<std::string> collected;
        for (int i = 0; i < n; ++i)
            collected.insert(TSearchFixture::MoveText(list[i]));
        EXPECT_EQ(collected, keys) << p.id;
        EXPECT_TRUE(IsSameMove(first, list[0])) << p.id;
        EXPECT_EQ(IsKnownMateInRegister(root), 1) << p.id;
        m_Problem.m_TempRegister.Clear(1);
    }
    EXPECT_GT(rows, 30);
}

TEST_F(RegisterMoves, NoReplyIsMateInCheckAndNotOtherwise) {
    TStandaloneBoard root;
    Root(root, "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 2, 11); // mated
    EXPECT_EQ(AreAllRepliesKnownMates(root, 0), 1);
    Root(root, "k7/2K5/1P6/8/8/8/8/8 b - - 0 1", 2, 11); // stalemated
    EXPECT_EQ(AreAllRepliesKnownMates(root, 0), 0);
}

TEST_F(RegisterMoves, ReplyEndingWhitesWinGivesNoProof) {
    TStandaloneBoard root;
    // Kxd4 leaves White a bare king; the king's other steps are plain moves.
    Root(root, "8/8/8/4k3/3P4/8/8/K7 b - - 0 1", 6, 11);
    EXPECT_EQ(AreAllRepliesKnownMates(root, 0), 0);
    // Without the capture the other replies stay undecided.
    Root(root, "8/8/8/4k3/8/3P4/8/K7 b - - 0 1", 6, 11);
    EXPECT_EQ(AreAllRepliesKnownMates(root, 0), 255);
}

TEST_F(RegisterMoves, OpenEnPassantIsNeverLookedUp) {
    TStandaloneBoard root;
    Root(root, "k7/3p4/8/4P3/8/8/8/K1Q5 b - - 0 1", 6, 11);
    MadeMove step = PlayBlack(root, Mv("d7", "d5"));
    ASSERT_EQ(step.result, 1);
    TChessboard& node = *step.node;
    m_Problem.m_TempRegister.Insert(node.m_nPlies, node, true);
    EXPECT_EQ(IsKnownMateInRegister(node), 0);
    EXPECT_EQ(FindRegisterMateMove(node, 0).AsU32(), 0u);
    // The same board without the double step behind it is looked up.
    TStandaloneBoard fresh;
    Root(fresh, "k7/8/8/3pP3/8/8/8/K1Q5 w - - 0 1", 5, 11);
    EXPECT_EQ(IsKnownMateInRegister(fresh), 1);
}

} // namespace

}  // namespace globalreg_store_register_moves_test
