#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "chess/predicates/kings/king_paths.h"
#include "problems/problem.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace chess_predicates_kings_king_paths_test {

namespace {

class KingPaths : public ::testing::Test {
  protected:
    void SetUp() override {
        std::memset(cache, 255, sizeof cache);
        std::memset(marks, 255, sizeof marks);
        std::memset(path, 255, sizeof path);
    }
    uint8_t cache[64], marks[64], path[66];
};

TEST_F(KingPaths, RouteAroundGuardedSquares) {
    TStandaloneBoard root;
    // An open board: the first step heads for the target.
    SetRootFromFEN(root, "7k/8/8/8/8/8/8/K7 w - - 0 1", 15);
    path[0] = uint8_t(Sq("a1"));
    ASSERT_TRUE(FindWhiteKingRoute(root, 1, path, Sq("a1"), Sq("f6"), cache, marks));
    EXPECT_EQ(path[1], Sq("b2"));
    EXPECT_EQ(cache[Sq("b2")], 0);
}

TEST_F(KingPaths, StopRequestForAllThreadsFails) {
    TChessProblem problem;
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/8/8/8/8/8/K7 w - - 0 1", 15);
    root.m_pProblem = &problem;
    problem.m_shControlThreadNo.store(-1);
    problem.m_nControl.store(3);
    path[0] = uint8_t(Sq("a1"));
    EXPECT_FALSE(FindWhiteKingRoute(root, 1, path, Sq("a1"), Sq("f6"), cache, marks));
    EXPECT_FALSE(FindKingPathAvoidingAttacks(root, 1, path, Sq("a1"), Sq("f6"), cache, marks));
    problem.m_nControl.store(0);
    EXPECT_TRUE(FindKingPathAvoidingAttacks(root, 1, path, Sq("a1"), Sq("f6"), cache, marks));
}

TEST_F(KingPaths, FirstCandidateNextToTheTargetEndsTheWalk) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/8/8/8/8/8/K7 w - - 0 1", 15);
    path[0] = uint8_t(Sq("a1"));
    ASSERT_TRUE(FindKingPathAvoidingAttacks(root, 1, path, Sq("a1"), Sq("c3"), cache, marks));
    EXPECT_EQ(path[1], Sq("b2"));
    EXPECT_EQ(path[2], Sq("c3"));
}

TEST_F(KingPaths, WalledInKingHasNoRoute) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/8/8/8/8/PP6/KB6 w - - 0 1", 15);
    path[0] = uint8_t(Sq("a1"));
    EXPECT_FALSE(FindWhiteKingRoute(root, 1, path, Sq("a1"), Sq("f6"), cache, marks));
}

TEST_F(KingPaths, AttackedSquaresAreAvoided) {
    TStandaloneBoard root;
    // The black rook holds the second rank: the king walks along the first.
    SetRootFromFEN(root, "7k/8/8/8/8/8/r7/K7 w - - 0 1", 15);
    path[0] = uint8_t(Sq("a1"));
    // b1 is nearer the target than a2 (the rook's own square); b2 is guarded.
    ASSERT_TRUE(FindWhiteKingRoute(root, 1, path, Sq("a1"), Sq("e1"), cache, marks));
    EXPECT_EQ(path[1], Sq("b1"));
    EXPECT_EQ(cache[Sq("b2")], 1);
}

} // namespace

}  // namespace chess_predicates_kings_king_paths_test
