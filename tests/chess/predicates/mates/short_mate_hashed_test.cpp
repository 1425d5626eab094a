#include "chess/predicates/mates/short_mate_hashed.h"

#include <gtest/gtest.h>

#include "chess/predicates/mates/forcing_short_mates.h"
#include "chess/predicates/mates/short_search_register.h"
#include "support/search_fixture.h"

namespace chess_predicates_mates_short_mate_hashed_test {

namespace {

// A copy of the fixture's root that has the root as its parent, so that the
// register may be read for it.
struct HashedNode {
    TSearchFixture fx;
    TChessboard node;
    HashedNode(const char* fen, uint16_t plies) {
        fx.SetRoot(fen, plies);
        node = *fx.root;
        node.m_pPrev = fx.root;
    }
    TShortResult Stored() {
        TShortResult r;
        if (!LookUpShortResult(node, r)) return TShortResult{};
        return r;
    }
};

// No mate at all: bare kings and a rook far away.
constexpr const char* kNoMate = "8/8/8/3k4/8/8/8/R5K1 w - - 0 1";
// Ra8 mates at once.
constexpr const char* kMateInOne = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";

// The second White move may be a quiet queen promotion Black cannot take:
// 1.b7 a4 2.b8=Q a3 3.Qb1 mate.
TEST(FindShortMateHashed, QuietQueenPromotionIsASecondMove) {
    HashedNode n("8/8/1P6/p7/8/8/5K1p/7k w - - 0 1", 11);
    n.node.m_nPlies = 9;
    EXPECT_TRUE(FindShortMateHashed(n.node));
    EXPECT_EQ(n.Stored().m_nMate, 9);
}

TEST(FindShortMateHashed, KnownEntriesAnswerWithoutASearch) {
    HashedNode known(kNoMate, 11);
    known.fx.problem.m_TempRegister.Add(9, known.node, true);
    EXPECT_EQ(known.Stored().m_nMate, 9);
    EXPECT_TRUE(FindShortMateHashed(known.node));

    HashedNode refuted(kMateInOne, 11);
    refuted.fx.problem.m_TempRegister.Add(9, refuted.node, false);
    EXPECT_FALSE(FindShortMateHashed(refuted.node));

    // A mate within 10 plies is too long to be trusted: the search runs.
    HashedNode longer(kNoMate, 11);
    longer.fx.problem.m_TempRegister.Add(10, longer.node, true);
    EXPECT_FALSE(FindShortMateHashed(longer.node));
}

TEST(FindShortMateHashed, ShortSolvesNeitherReadNorWrite) {
    HashedNode node(kMateInOne, 9);
    node.fx.problem.m_TempRegister.Add(9, node.node, false);
    EXPECT_TRUE(FindShortMateHashed(node.node)); // the entry is not read
    HashedNode fresh(kMateInOne, 9);
    EXPECT_TRUE(FindShortMateHashed(fresh.node));
    EXPECT_EQ(fresh.Stored().m_nMate, 0);
}

TEST(FindShortMateHashed, StoresResultsUnlessTheCapacityIsZero) {
    HashedNode mate(kMateInOne, 11);
    EXPECT_TRUE(FindShortMateHashed(mate.node));
    EXPECT_EQ(mate.Stored().m_nMate, 3);
    HashedNode none(kNoMate, 11);
    EXPECT_FALSE(FindShortMateHashed(none.node));
    EXPECT_EQ(none.Stored().m_nNoMate, 3);

    HashedNode empty(kMateInOne, 11);
    empty.fx.problem.m_TempRegister.m_nCapacity = 0;
    EXPECT_TRUE(FindShortMateHashed(empty.node));
    EXPECT_EQ(empty.Stored().m_nMate, 0);
}

// The hashed search answers yes or no: the search data's mating move is the
// caller's and stays as it was, where the five-move search writes its first move.
TEST(FindShortMateHashed, LeavesTheMatingMoveAlone) {
    HashedNode hashed(kMateInOne, 11);
    TMove& slot = hashed.fx.root->m_pSearchData->m_MatingMove;
    slot = MakeMove4(7, 15, 0);
    EXPECT_TRUE(FindShortMateHashed(hashed.node));
    EXPECT_EQ(slot.from, 7);
    EXPECT_EQ(slot.to, 15);
    HashedNode five(kMateInOne, 11);
    EXPECT_TRUE(FindForcingMateInFiveCached(five.node));
    EXPECT_EQ(five.fx.root->m_pSearchData->m_MatingMove.from, 0);  // a1
    EXPECT_EQ(five.fx.root->m_pSearchData->m_MatingMove.to, 56);   // a8
}

// A black reply that checks with a man White can take, and that no forcing
// second move answers, is met in the hashed search by any white man's capture
// of the checker, in the five-move search by a pawn's alone. White has no
// pawns here, so only the hashed search sees the mate; a full solve proves
// mate in four (Kb3 or Kxc5).
TEST(FindShortMateHashed, ADeferredCheckIsMetByAnyCapturer) {
    const char* fen = "5N2/8/Q7/2r5/2K5/4R3/8/3k4 w - - 0 1";
    TSearchFixture hashed;
    EXPECT_TRUE(FindShortMateHashed(hashed.SetRoot(fen, 9)));
    TSearchFixture five;
    EXPECT_FALSE(FindForcingMateInFiveCached(five.SetRoot(fen, 9)));
}

TEST(FindForcingMateInThreeCached, MateInTwoStoredAsThreePlies) {
    // 1.Kb6 Kb8 2.Rh8 mate.
    HashedNode node("k7/8/2K5/8/8/8/8/7R w - - 0 1", 11);
    EXPECT_TRUE(FindForcingMateInThreeCached(node.node));
    EXPECT_EQ(node.Stored().m_nMate, 3);
}

TEST(FindForcingMateInThreeCached, NoForcingMateStoredAsNoMateWithinThree) {
    // The lone rook needs quiet king moves to mate.
    HashedNode node("8/8/8/3k4/8/8/8/R5K1 w - - 0 1", 11);
    EXPECT_FALSE(FindForcingMateInThreeCached(node.node));
    EXPECT_EQ(node.Stored().m_nNoMate, 3);
}

} // namespace

}  // namespace chess_predicates_mates_short_mate_hashed_test
