#include "search/seasnake/generator/generator.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/position_cache.h"
#include "chess/board/search_data.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/kings/king_route.h"
#include "search/seasnake/generator/king_route_stage.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_seasnake_generator_generator_test {

namespace {

// A sea-snake description whose pendulum piece (a black bishop) is nowhere
// on the board, so that only the steps under test can fire.
void SetRecord(TSearchFixture& fx, const char* square2, const char* square1, uint8_t guardMove,
               int8_t refutationDepth) {
    SeaSnakeRecord& r = fx.data->m_SeaSnake;
    ClearSeaSnakeRecord(r);
    r.m_chPendulumSquare2 = uint8_t(Sq(square2));
    r.m_chPendulumSquare1 = uint8_t(Sq(square1));
    r.m_chApproachSquare = NO_SQUARE;
    r.m_chTurnBackSquare = NO_SQUARE;
    r.m_chPendulumPiece = BB;
    r.m_chPinnedRookSquare = -1;
    r.m_chGuardSquare = -1;
    r.m_bGuardMove = guardMove;
    fx.data->m_nSeaSnakeRefutationDepth = uint8_t(refutationDepth);
}

int AllWhiteMoveCount(const TChessboard& node) {
    TMove list[256];
    return GenerateAllWhiteMoves(node, list);
}

// Rxa8+ took a knight with check; the black king steps aside.
TChessboard& CheckingCaptureAnsweredByKing(TSearchFixture& fx, uint16_t nodePlies, uint32_t extra = 0) {
    TChessboard& root = fx.SetRoot("n3k3/8/8/8/8/8/8/R3K3 w - - 0 1", uint16_t(nodePlies + 2), 2,
                                   SH_SEASNAKE | extra);
    SetRecord(fx, "h5", "h6", 1, 0);
    TChessboard& parent = fx.Play(root, "a1a8");
    return fx.Play(parent, "e8e7");
}

TEST(SeaSnakeGenerator, EndOfManoeuvreExitAndReturnOfCheckingPiece) {
    // Guard move 1, refutation depth 0: 7 plies cannot hold the manoeuvre.
    {
        TSearchFixture fx;
        TChessboard& node = CheckingCaptureAnsweredByKing(fx, 7);
        TMove moves[256];
        const SeaSnakeMoves r = GenerateSeaSnakeWhiteMoves(node, moves);
        EXPECT_EQ(r.m_bMate, 0);
        EXPECT_EQ(r.m_nCount, AllWhiteMoveCount(node));
        EXPECT_TRUE(node.m_nHeuristics & SH_SEASNAKE);
    }
    // With 9 plies the same node gets the rook's return alone.
    {
        TSearchFixture fx;
        TChessboard& node = CheckingCaptureAnsweredByKing(fx, 9);
        node.m_nFlags112 |= kSeaSnakeReturnMove; // cleared first, then set again
        TMove moves[256];
        const SeaSnakeMoves r = GenerateSeaSnakeWhiteMoves(node, moves);
        ASSERT_EQ(r.m_nCount, 1);
        EXPECT_EQ(r.m_bMate, 0);
        EXPECT_EQ(Tuples(moves, 1), std::vector<MoveTuple>{M("a8", "a1")});
        EXPECT_EQ(moves[0].score, 1);
        EXPECT_TRUE(node.m_nFlags112 & kSeaSnakeReturnMove);
        EXPECT_FALSE(node.m_nFlags114 & kSeaSnakeEdgeStrictSuspended);
        EXPECT_TRUE(node.m_nHeuristics & SH_SEASNAKE);
    }
    // Under the strict edge rule the line below the return is exempt from it.
    {
        TSearchFixture fx;
        TChessboard& node = CheckingCaptureAnsweredByKing(fx, 11, SH_KEEPKINGONTHEEDGE);
        fx.data->m_bEdgeStrict = 1;
        TMove moves[256];
        const SeaSnakeMoves r = GenerateSeaSnakeWhiteMoves(node, moves);
        ASSERT_EQ(r.m_nCount, 1);
        EXPECT_TRUE(node.m_nFlags114 & kSeaSnakeEdgeStrictSuspended);
    }
}

// The tracked pawn on e4 can only take a defended pawn: a strong capture.
// The pushes and the king's moves go with it, and the list is the answer; it
// is deferred only when nothing but strong captures was written.
TEST(SeaSnakeGenerator, StrongCaptureKeepsThePushesAndKingMoves) {
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("k7/8/2p5/3p4/4P3/8/8/4K3 w - - 0 1", 17, 2, SH_SEASNAKE);
    SetRecord(fx, "h5", "h6", 0, 0);
    fx.data->m_SeaSnakeSquares2.Clear();
    fx.data->m_SeaSnakeSquares2.Add(uint8_t(Sq("e4")));
    TChessboard& parent = fx.Play(root, "e1f1");
    TChessboard& node = fx.Play(parent, "a8b8");
    TMove moves[256];
    const SeaSnakeMoves r = GenerateSeaSnakeWhiteMoves(node, moves);
    EXPECT_EQ(r.m_bMate, 0);
    ASSERT_EQ(r.m_nCount, 7);
    EXPECT_EQ(Tuples(moves, 1), std::vector<MoveTuple>{M("e4", "d5")});
    EXPECT_TRUE(node.m_nHeuristics & SH_SEASNAKE);
}

TEST(SeaSnakeGenerator, QueenPromotionOnAFreePendulumSquare) {
    // e8 is a pendulum square, free, not attacked, with a white pawn below;
    // the pendulum bishop stands on neither square. A negative refutation
    // depth keeps the end-of-manoeuvre rule out of the way at 3 plies.
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("k7/4P3/8/8/8/8/8/7K w - - 0 1", 3, 2, SH_SEASNAKE);
    SetRecord(fx, "e8", "d8", 0, -2);
    TMove moves[256];
    const SeaSnakeMoves r = GenerateSeaSnakeWhiteMoves(root, moves);
    ASSERT_EQ(r.m_nCount, 1);
    EXPECT_EQ(r.m_bMate, 0);
    EXPECT_EQ(Tuples(moves, 1), std::vector<MoveTuple>{M("e7", "e8", QUEEN)});
    EXPECT_FALSE(root.m_nHeuristics & SH_SEASNAKE);
}

// Rg8-h8+ checks the king on h2; the tracked pawn on g7 takes the checker on
// the eighth rank and must promote there, never stay a pawn on h8.
TEST(SeaSnakeGenerator, CaptureOfTheCheckerOnTheEighthRankPromotes) {
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("k5r1/6P1/8/8/8/8/8/7K w - - 0 1", 17, 2, SH_SEASNAKE);
    SetRecord(fx, "h5", "h6", 0, 0);
    fx.data->m_SeaSnakeSquares2.Clear();
    fx.data->m_SeaSnakeSquares2.Add(uint8_t(Sq("g7")));
    TChessboard& node = fx.Play(fx.Play(root, "h1h2"), "g8h8");
    ASSERT_NE(node.m_chWhiteCheck, -1);
    TMove moves[256];
    const SeaSnakeMoves r = GenerateSeaSnakeWhiteMoves(node, moves);
    EXPECT_EQ(r.m_bMate, 0);
    std::vector<int> kinds;
    for (int i = 0; i < r.m_nCount; ++i)
        if (moves[i].from == Sq("g7") && moves[i].to == Sq("h8")) kinds.push_back(moves[i].Kind());
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<int>{PROMO_BISHOP, PROMO_ROOK, PROMO_QUEEN, PROMO_KNIGHT}));
}

// The route is worked out after a White pawn move even when Black took the
// pawn, and the guard map knows White's last moved piece by where it stood
// at the root, also when Black took it on arrival.
TEST(SeaSnakeKingRouteStage, RouteComputedAfterBlackTookWhitesLastMovedMan) {
    {
        TSearchFixture fx;
        TChessboard& root = fx.SetRoot("4k3/8/5n2/8/8/4P3/8/4K3 w - - 0 1", 16, 2, SH_SEASNAKE);
        SetRecord(fx, "h5", "h6", 0, 0);
        TChessboard& node = fx.Play(fx.Play(root, "e3e4"), "f6e4");
        EXPECT_TRUE(ShouldComputeKingRoute(node));
    }
    {
        TSearchFixture fx;
        TChessboard& root = fx.SetRoot("4k3/8/8/8/8/1n6/8/2B1K3 w - - 0 1", 16, 2, SH_SEASNAKE);
        SetRecord(fx, "h5", "h6", 0, 0);
        fx.problem.m_SeaSnakeGuardMap.Make()[uint8_t(Sq("c1"))];
        TChessboard& node = fx.Play(fx.Play(root, "c1d2"), "b3d2");
        EXPECT_TRUE(ShouldComputeKingRoute(node));
        fx.problem.m_SeaSnakeGuardMap.Clear();
        fx.problem.m_SeaSnakeGuardMap.Make()[uint8_t(Sq("b3"))];
        EXPECT_FALSE(ShouldComputeKingRoute(node));
    }
}

// A black pawn move is told by the man that moved, so a promotion counts as
// one; a king move after a quiet rook move does not ask for the route.
TEST(SeaSnakeKingRouteStage, RouteComputedAfterEveryBlackPawnMoveIncludingPromotion) {
    const struct {
        const char* black;
        bool computed;
    } cases[] = {{"b7b6", true}, {"a2a1q", true}, {"e8d8", false}};
    for (const auto& c : cases) {
        TSearchFixture fx;
        TChessboard& root = fx.SetRoot("4k3/1p6/8/8/3Q4/8/p4K2/7R w - - 0 1", 16, 2, SH_SEASNAKE);
        SetRecord(fx, "h5", "h6", 0, 0);
        TChessboard& node = fx.Play(fx.Play(root, "h1h3"), c.black);
        EXPECT_EQ(ShouldComputeKingRoute(node), c.computed) << c.black;
    }
}

TEST(SeaSnakeKingRouteStage, StopRequestAimedAtAllThreadsGivesNoMoves) {
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("k7/8/8/8/8/8/7R/4K3 w - - 0 1", 21, 2, SH_SEASNAKE);
    SetRecord(fx, "h5", "h6", 0, 0);
    fx.problem.m_shControlThreadNo.store(-1);
    fx.problem.m_nControl.store(2);
    TMove moves[256];
    const SeaSnakeMoves r = GenerateSeaSnakeWhiteMoves(root, moves);
    fx.problem.m_nControl.store(0);
    EXPECT_EQ(r.m_nCount, 0);
    EXPECT_EQ(r.m_bMate, 0);
}

TEST(SeaSnakeKingRouteStage, GivingUpBelowFourteenPliesListsAllMoves) {
    // No route record, not in check, no special case: the heuristic is given up.
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("k7/8/8/8/8/8/7R/4K3 w - - 0 1", 13, 2, SH_SEASNAKE);
    SetRecord(fx, "h5", "h6", 0, 0);
    TChessboard& parent = fx.Play(root, "e1d2");
    TChessboard& node = fx.Play(parent, "a8b8");
    TMove moves[256];
    const SeaSnakeMoves r = GenerateSeaSnakeWhiteMoves(node, moves);
    EXPECT_EQ(r.m_bMate, 0);
    EXPECT_EQ(r.m_nCount, AllWhiteMoveCount(node));
    EXPECT_FALSE(node.m_nHeuristics & SH_SEASNAKE);
}

TEST(SeaSnakeKingRouteStage, GivingUpFromFourteenPliesAnswersMateOnly) {
    // The same walk-off with a mate in one on the board: only the verdict.
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("k7/8/2K5/8/8/8/8/7R w - - 0 1", 17, 2, SH_SEASNAKE);
    SetRecord(fx, "h5", "h6", 0, 0);
    TChessboard& parent = fx.Play(root, "c6b6");
    TChessboard& node = fx.Play(parent, "a8b8");
    ASSERT_GE(node.m_nPlies, 14);
    TMove moves[256];
    const SeaSnakeMoves r = GenerateSeaSnakeWhiteMoves(node, moves);
    EXPECT_EQ(r.m_nCount, 0);
    EXPECT_EQ(r.m_bMate, 1);
    EXPECT_FALSE(node.m_nHeuristics & SH_SEASNAKE);
}

TEST(SeaSnakeKingRouteStage, GiveUpDepthFollowsTheBlackPawnsFreeSteps) {
    const struct {
        const char* fen;
        int depth;
    } cases[] = {
        // The black king is stuck: three pawns with two free steps each.
        {"k7/P7/1K6/8/2ppp3/8/8/2NNN3 w - - 0 1", 15},
        // The same pawns while the black king can still walk.
        {"k7/8/8/8/2ppp3/8/8/2NNN2K w - - 0 1", 13},
        // Two pawns: four steps.
        {"k7/P7/1K6/8/2pp4/8/8/2NN4 w - - 0 1", 13},
        // Pawns move in square order: c4 goes first and c5 follows it to c3.
        {"k7/P7/1K6/2p5/2p1p3/8/8/2N1N3 w - - 0 1", 15},
        // Seven steps.
        {"k7/P7/1K6/4p3/2pp4/8/8/2NNN3 w - - 0 1", 17},
        // Nine steps.
        {"k7/P7/1K6/8/2pppp2/8/8/2NNNN2 w - - 0 1", 19},
    };
    for (const auto& c : cases) {
        TSearchFixture fx;
        TChessboard& root = fx.SetRoot(c.fen, 15, 2, SH_SEASNAKE);
        SetRecord(fx, "h5", "h6", 0, 0);
        uint8_t before[64];
        std::copy(root.m_aBoard, root.m_aBoard + 64, before);
        EXPECT_EQ(SeaSnakeGiveUpMateDepth(root), c.depth) << c.fen;
        EXPECT_TRUE(std::equal(before, before + 64, root.m_aBoard)) << c.fen;
    }
}

TEST(SeaSnakeKingRouteStage, ReleaseBitWithoutRouteRecordReadsNoRecord) {
    // The release bit on a node whose position has no route record: the king
    // route list is built with no record bytes to read.
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("k7/8/8/8/8/8/7R/4K3 w - - 0 1", 21, 2, SH_SEASNAKE);
    SetRecord(fx, "h5", "h6", 0, 0);
    root.m_nFlags112 |= kSeaSnakeReleaseTracking;
    TMove moves[256];
    const SeaSnakeMoves r = GenerateSeaSnakeWhiteMoves(root, moves);
    EXPECT_EQ(r.m_bMate, 0);
    std::vector<MoveTuple> got = Tuples(moves, r.m_nCount);
    std::sort(got.begin(), got.end());
    std::vector<MoveTuple> king{M("e1", "d1"), M("e1", "f1"), M("e1", "d2"), M("e1", "e2"), M("e1", "f2")};
    std::sort(king.begin(), king.end());
    EXPECT_EQ(got, king);
}

TEST(SeaSnakeKingRoute, SearchCutShortByStopIsNotStored) {
    for (const int control : {0, 3}) {
        TSearchFixture fx;
        TChessboard& root = fx.SetRoot("8/8/8/1k6/p7/P7/8/4K3 w - - 0 1", 21, 2, SH_SEASNAKE);
        SetRecord(fx, "b5", "b6", 0, 0);
        fx.data->m_SeaSnake.m_chApproachSquare = uint8_t(Sq("c3"));
        fx.problem.m_shControlThreadNo.store(-1);
        fx.problem.m_nControl.store(uint8_t(control));
        TKingRouteRecord route;
        KingRouteOutputMap opened;
        FindKingRouteTimed(3, root, &route, &fx.data->m_SeaSnake, nullptr, &opened);
        const bool inserted = fx.problem.m_PositionCache.FindOrInsert(&root, Sq("b5"), Sq("b6")) != nullptr;
        fx.problem.m_nControl.store(0);
        if (control == 3) {
            EXPECT_EQ(fx.problem.m_PositionCache.Size(), 0u);
            EXPECT_FALSE(inserted);
        } else {
            EXPECT_EQ(fx.problem.m_PositionCache.Size(), 1u);
        }
    }
}

TEST(SeaSnakeKingRoute, PausedRouteSearchLeavesOtherLookupsFree) {
    // One problem paused in the middle of its route search; another problem's
    // cache must still answer at once.
    TSearchFixture paused;
    TChessboard& root = paused.SetRoot("8/8/8/1k6/p7/P7/8/4K3 w - - 0 1", 21, 2, SH_SEASNAKE);
    SetRecord(paused, "b5", "b6", 0, 0);
    paused.data->m_SeaSnake.m_chApproachSquare = uint8_t(Sq("c3"));
    paused.problem.m_shControlThreadNo.store(-1);
    paused.problem.m_nControl.store(1);
    std::thread searcher([&] { paused.problem.m_PositionCache.FindOrInsert(&root, Sq("b5"), Sq("b6")); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    TSearchFixture other;
    TChessboard& otherRoot = other.SetRoot("8/8/8/1k6/p7/P7/8/4K3 w - - 0 1", 21, 2, SH_SEASNAKE);
    SetRecord(other, "b5", "b6", 0, 0);
    other.data->m_SeaSnake.m_chApproachSquare = uint8_t(Sq("c3"));
    auto lookup = std::async(std::launch::async, [&] {
        int8_t open[64];
        std::fill(open, open + 64, int8_t(1));
        other.problem.m_PositionCache.Store(&otherRoot, open, Sq("b5"), Sq("b6"), Sq("c3"), KingRouteOutputMap{});
        return FindInPositionCache(other.problem.m_PositionCache, &otherRoot, Sq("b5"), Sq("b6")) != nullptr;
    });
    const bool answered = lookup.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    paused.problem.m_nControl.store(0);
    searcher.join();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(lookup.get());
    // Once resumed, the paused search stores its route as before.
    EXPECT_EQ(paused.problem.m_PositionCache.Size(), 1u);
}

} // namespace

}  // namespace search_seasnake_generator_generator_test

namespace search_seasnake_generator_generator_test {

TEST(SeaSnakeGenerator, GuardPieceGoesBackAfterCheckTwoWhiteMovesAfterTakingPromotion) {
    // ...b1=Q+ Rxb1, Re8+ Kf2, Kc7 h3, Kc6: the rook that took the new queen
    // two White moves ago, with White checked just after, goes back to a1.
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("7r/8/2k5/8/8/8/1p5P/R2K4 w - - 0 1", 17, 2, SH_SEASNAKE);
    SetRecord(fx, "h5", "h6", 1, 0);
    TChessboard* n = &root;
    for (const char* uci : {"d1e1", "b2b1q", "a1b1", "h8e8", "e1f2", "c6c7", "h2h3", "c7c6"})
        n = &fx.Play(*n, uci);
    TMove moves[256];
    const SeaSnakeMoves r = GenerateSeaSnakeWhiteMoves(*n, moves);
    ASSERT_EQ(r.m_nCount, 1);
    EXPECT_EQ(r.m_bMate, 0);
    EXPECT_EQ(Tuples(moves, 1), std::vector<MoveTuple>{M("b1", "a1")});
}

TEST(SeaSnakeGenerator, GuardPieceReturnsOnlyToASquareItCanReach) {
    // ...c1=Q Rxc1, f1=Q Rxf1, Kb6: the rook came to c1 from c4, but from f1
    // it cannot go to c4; it goes back to c1. Along the first rank the rook
    // that came h1-e1-a1 goes all the way back to h1.
    const struct {
        const char* fen;
        const char* moves[6];
        MoveTuple expected;
    } cases[] = {
        {"8/6K1/k7/8/2R5/8/2p2p2/8 w - - 0 1",
         {"g7h7", "c2c1q", "c4c1", "f2f1q", "c1f1", "a6b6"},
         M("f1", "c1")},
        {"6K1/8/8/3k4/8/8/p3p3/7R w - - 0 1",
         {"g8f8", "e2e1q", "h1e1", "a2a1q", "e1a1", "d5d6"},
         M("a1", "h1")},
    };
    for (const auto& c : cases) {
        TSearchFixture fx;
        TChessboard* n = &fx.SetRoot(c.fen, 21, 2, SH_SEASNAKE);
        SetRecord(fx, "h5", "h6", 1, 0);
        for (const char* uci : c.moves)
            n = &fx.Play(*n, uci);
        TMove moves[256];
        const SeaSnakeMoves r = GenerateSeaSnakeWhiteMoves(*n, moves);
        ASSERT_EQ(r.m_nCount, 1) << c.fen;
        EXPECT_EQ(r.m_bMate, 0);
        EXPECT_EQ(Tuples(moves, 1), std::vector<MoveTuple>{c.expected}) << c.fen;
    }
}

} // namespace search_seasnake_generator_generator_test
