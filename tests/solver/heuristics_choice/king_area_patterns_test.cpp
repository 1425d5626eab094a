// The board tests of the black king's surroundings that the root choice of
// the edge heuristics reads, and the root rule groups that run on them.
#include "solver/heuristics_choice/king_area_patterns.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "solver/heuristics_choice/edge_heuristics.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/root_survey_fill.h"
#include "support/search_fixture.h"

namespace solver_heuristics_choice_king_area_patterns_test {

namespace {

struct CountCase {
    const char* fen;
    int expected;
};

// Runs `count` on each position and checks that the board is left as found.
template <class F> void ExpectCounts(const CountCase* cases, size_t n, F count) {
    for (size_t i = 0; i < n; ++i) {
        TStandaloneBoard b;
        SetRootFromFEN(b, cases[i].fen, 10);
        uint8_t before[64];
        std::memcpy(before, b.m_aBoard, 64);
        EXPECT_EQ(int(count(b)), cases[i].expected) << cases[i].fen;
        EXPECT_EQ(std::memcmp(before, b.m_aBoard, 64), 0) << cases[i].fen;
    }
}

TEST(KingAreaCounts, WideBoxCountsBlackMenWithinThreeSteps) {
    const CountCase cases[] = {
        {"8/8/8/3k4/8/8/8/K7 b - - 0 1", 0},
        {"r7/8/8/3k4/8/8/8/K6n b - - 0 1", 1}, // a8 is three steps from d5, h1 four
        {"r7/8/8/3k4/4b3/8/8/K6n b - - 0 1", 2},
    };
    ExpectCounts(cases, std::size(cases), [](TChessboard& b) { return CountBlackPiecesInWideBox(b); });
}

TEST(KingAreaCounts, OuterRingCountsFreeSquaresThreeStepsAway) {
    const CountCase cases[] = {
        {"7k/8/8/8/8/8/8/K7 b - - 0 1", 7},     // e5-e8 and f5-h5
        {"7k/8/8/8/8/8/8/K3R3 b - - 0 1", 3},   // the rook takes the e-file
        {"7k/8/8/6p1/8/8/8/K3R3 b - - 0 1", 2}, // g5 holds a black man
    };
    ExpectCounts(cases, std::size(cases), [](TChessboard& b) { return CountFreeOuterRingSquares(b); });
}

TEST(KingAreaCounts, PawnWallCountsStuckPawnsNextToTheKing) {
    const CountCase cases[] = {
        {"6k1/5ppp/8/8/8/8/8/K7 b - - 0 1", 0},     // every pawn can step
        {"6k1/5ppp/5nbr/8/8/8/8/K7 b - - 0 1", 3},  // all three blocked by their own men
        {"6k1/5ppp/5n1r/8/8/8/8/K7 b - - 0 1", 2},  // g7 can still step
        {"6k1/5ppp/4PPPP/8/8/8/8/K7 b - - 0 1", 0}, // blocked, but each can take a white pawn
    };
    ExpectCounts(cases, std::size(cases), [](TChessboard& b) { return HasBlackPawnWallNearKing(b); });
}

TEST(KingAreaCounts, BlackSurplusNeedsMoreThanEightMenAndMoreMaterial) {
    const CountCase cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/8/4K3 b - - 0 1", 1},
        {"4k3/pppppppp/1n6/8/8/8/8/QQQQK3 b - - 0 1", 0}, // nine men, but White has far more
        {"4k3/pppppppp/8/8/8/8/8/4K3 b - - 0 1", 0},      // eight men only
    };
    ExpectCounts(cases, std::size(cases), [](TChessboard& b) { return HasBlackPieceSurplus(b, 1); });
    // Without the material comparison the count alone decides.
    TStandaloneBoard b;
    SetRootFromFEN(b, "4k3/pppppppp/1n6/8/8/8/8/QQQQK3 b - - 0 1", 10);
    EXPECT_EQ(HasBlackPieceSurplus(b, 0), 1);
}

struct TestCase {
    const char* fen;
    bool expected;
};

template <class F> void ExpectTests(const TestCase* cases, size_t n, F test) {
    for (size_t i = 0; i < n; ++i) {
        TStandaloneBoard b;
        SetRootFromFEN(b, cases[i].fen, 10);
        uint8_t before[64];
        std::memcpy(before, b.m_aBoard, 64);
        EXPECT_EQ(test(b), cases[i].expected) << cases[i].fen;
        EXPECT_EQ(std::memcmp(before, b.m_aBoard, 64), 0) << cases[i].fen;
    }
}

TEST(KingAreaTests, PawnShieldOfAnEdgeKing) {
    const TestCase cases[] = {
        {"6k1/5pp1/8/8/8/8/8/K7 b - - 0 1", true},
        {"6k1/7p/8/8/8/8/8/K7 b - - 0 1", false},   // one pawn only
        {"8/8/8/kp6/1p6/8/8/7K b - - 0 1", true},   // the a-file king, pawns on the b-file
        {"8/4pp2/4k3/8/8/8/8/K7 b - - 0 1", false}, // not on the edge
    };
    ExpectTests(cases, std::size(cases), [](TChessboard& b) { return HasBlackPawnShield(b); });
}

TEST(KingAreaTests, BlackPawnNextToALowKing) {
    const TestCase cases[] = {
        {"8/8/8/8/8/3p4/4k3/K7 b - - 0 1", true},
        {"8/8/8/8/3p4/4k3/8/K7 b - - 0 1", false}, // the king on the third rank
        {"8/8/8/8/8/8/4k3/K7 b - - 0 1", false},   // no pawn
    };
    ExpectTests(cases, std::size(cases), [](TChessboard& b) { return IsBlackPawnNearLowKing(b); });
}

TEST(KingAreaTests, QueenAndKnightNet) {
    const TestCase cases[] = {
        {"7k/8/5N2/8/8/8/8/K5Q1 b - - 0 1", true},   // no flight left
        {"7k/8/5N2/8/8/8/P7/K5Q1 b - - 0 1", false}, // a white pawn too
        {"7k/8/8/8/8/N7/8/K5Q1 b - - 0 1", false},   // the knight far away
        {"8/8/7Q/4k3/8/2N5/8/K7 b - - 0 1", true},   // a central king with d4 and f5 left
        {"8/8/8/4k3/8/2N5/8/K5Q1 b - - 0 1", false}, // the queen leaves him many flights
    };
    ExpectTests(cases, std::size(cases), [](TChessboard& b) { return IsQueenKnightNet(b); });
}

TEST(KingAreaTests, SingleRookChecksAllMetByACapture) {
    const TestCase cases[] = {
        {"4k3/8/1n6/8/7b/8/8/R6K b - - 0 1", true},    // Re1+ meets the bishop, Ra8+ the knight
        {"4k3/8/8/8/7b/8/8/R6K b - - 0 1", false},     // Ra8+ stands
        {"4k3/8/1n6/8/7b/8/8/R3K2R b - - 0 1", false}, // two rooks
        {"4k3/8/8/8/8/8/8/B6K b - - 0 1", false},      // no rook
    };
    ExpectTests(cases, std::size(cases), [](TChessboard& b) { return IsSingleRookCheckDefended(b); });
}

TEST(KingAreaTests, SurroundedKingPreferredWhenHisMenBoxHimIn) {
    const TestCase cases[] = {
        {"5rk1/5ppp/8/8/8/8/8/K7 b - - 0 1", true}, // h8 is his only flight
        {"6k1/8/8/8/8/8/8/K7 b - - 0 1", false},    // alone
        {"6k1/6pp/8/8/8/8/8/K7 b - - 0 1", false},  // f8, f7 and h8 free
    };
    ExpectTests(cases, std::size(cases), [](TChessboard& b) { return PrefersSurroundedKing(b); });
}

TEST(KingAreaTests, QueenControlOfTheKingZone) {
    const struct {
        const char* fen;
        const char* queen;
        bool expected;
    } cases[] = {
        {"Q3k3/8/8/8/8/8/8/7K b - - 0 1", "a8", true},    // d8 and, through the king, f8
        {"4k3/8/8/8/Q7/8/8/7K b - - 0 1", "a4", false},   // d7 alone
        {"4k3/8/8/8/8/8/4Q3/7K b - - 0 1", "e2", false},  // e7 alone
        {"4k3/8/8/8/8/8/4Q3/7K b - - 0 1", "d2", false},  // no queen there
        {"6k1/8/8/8/8/8/1B6/Q6K b - - 0 1", "a1", true},  // behind the bishop: g7 and h8
        {"6k1/8/8/8/8/8/1N6/Q6K b - - 0 1", "a1", false}, // a knight does not pass her line on
        {"8/8/8/k7/6RQ/8/8/7K b - - 0 1", "h4", true},    // behind the rook: b4 and a4
        {"8/8/8/k7/6bQ/8/8/7K b - - 0 1", "h4", false},   // a black man stops her
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 10);
        EXPECT_EQ(QueenControlsKingZone(b, Sq(c.queen)), c.expected) << c.fen;
    }
}

// A root node with its survey filled from the board, for the rule groups of
// the edge heuristics.
struct TRootRun {
    TChessboard& Root(const char* fen, uint16_t plies, uint32_t heuristics = 0) {
        TChessboard& root = fixture.SetRoot(fen, plies, 1, heuristics);
        root.m_nRootPlies = plies;
        prep = TRootPreparation{};
        FillSurveyForTest(root, prep);
        return root;
    }
    TSearchFixture fixture;
    TRootPreparation prep;
};

constexpr uint32_t kEdge = SH_KEEPKINGONTHEEDGE, kWithin = SH_KEEPKINGWITHINEXTEDGE,
                   kSurround = SH_ASSERTBLACKKINGSURROUNDED;

// Edge block 1: a flightless central king (d6) beside his own pawn that can
// neither push nor take is held on a strict edge; where the pawn can take on
// e4 his room is not closed by his own men and he is asserted surrounded.
TEST(KingAreaRootRules, PawnWallHoldsAFlightlessCentralKingOnAStrictEdge) {
    const struct {
        const char* fen;
        uint32_t expected;
    } cases[] = {
        {"2B1R3/8/3k4/3p4/3P4/7N/7P/2R4K w - - 0 1", kEdge},
        {"2B1R3/8/3k4/3p4/3PP3/7N/8/2R4K w - - 0 1", kSurround},
    };
    for (const auto& c : cases) {
        TRootRun run;
        TChessboard& root = run.Root(c.fen, 7);
        ASSERT_EQ(run.prep.m_Survey.m_nFlights, 0) << c.fen;
        ApplyEdgeHeuristics(root, run.prep);
        EXPECT_EQ(root.m_nHeuristics & (kEdge | kWithin | kSurround), c.expected) << c.fen;
        if (c.expected == kEdge) EXPECT_EQ(root.m_pSearchData->m_bEdgeStrict, 1) << c.fen;
    }
}

// Edge block 2 on the first rank: with a queen and two rooks, one on the
// king's h-file, White's heavy pieces guard the zone and the block is left
// out, unless a black pawn stands next to the low king.
TEST(KingAreaRootRules, BlackPawnByALowKingOpensTheSecondEdgeBlock) {
    const struct {
        const char* fen;
        bool edge;
    } cases[] = {
        {"7R/8/8/8/8/1R6/5p2/QK4k1 w - - 0 1", true},
        {"7R/8/8/8/8/1R6/p7/QK4k1 w - - 0 1", false}, // the pawn is far from him
        {"7R/8/8/8/8/1R6/8/QK4k1 w - - 0 1", false},
    };
    for (const auto& c : cases) {
        TRootRun run;
        TChessboard& root = run.Root(c.fen, 9);
        ApplyEdgeHeuristics(root, run.prep);
        EXPECT_EQ((root.m_nHeuristics & kEdge) != 0, c.edge) << c.fen;
    }
}

// The edge loop's surround step for a king on the edge: two pawns in front
// of him keep the edge, as does a queen whose lines do not bear on his zone;
// a queen behind a bishop aimed at g7 and h8 bears on it and the king is
// asserted surrounded instead.
TEST(KingAreaRootRules, EdgeKingSurroundedUnlessShieldedOrOutOfTheQueensReach) {
    const struct {
        const char* fen;
        uint32_t expected;
        const char* why;
    } cases[] = {
        {"4k2b/3ppp2/n7/8/8/8/q7/r2QK2R w - - 0 1", kEdge, "pawn shield"},
        {"4k3/pp1npb2/8/8/8/8/q7/r2QK2R w - - 0 1", kSurround, "no shield, the queen on the d-file"},
        {"3qrbk1/7p/8/8/8/8/1B6/Q2N3K w - - 0 1", kSurround, "queen and bishop battery"},
        {"3qrbk1/7p/8/8/8/8/1B6/2QN3K w - - 0 1", kEdge, "the queen off the bishop's line"},
    };
    for (const auto& c : cases) {
        TRootRun run;
        TChessboard& root = run.Root(c.fen, 9);
        root.m_pSearchData->m_nMobileBlackPieces = 2;
        ApplyEdgeHeuristics(root, run.prep);
        EXPECT_EQ(run.prep.m_nSurroundCandidate, 1) << c.why;
        EXPECT_EQ(root.m_nHeuristics & (kEdge | kWithin | kSurround), c.expected) << c.why;
    }
}

// After the loop, with four white officers against an edge king: the lone
// rook's only check (Rh8+) is met by the knight on g6 and the edge stays;
// with the knight away, or the rook checking from g8, he is asserted
// surrounded.
TEST(KingAreaRootRules, SingleRookWhoseChecksAreMetKeepsTheEdge) {
    const struct {
        const char* fen;
        uint32_t expected;
    } cases[] = {
        {"r3k3/3ppp2/6n1/8/8/8/8/1QBNK2R w - - 0 1", kEdge},
        {"r3k3/3ppp2/n7/8/8/8/8/1QBNK2R w - - 0 1", kSurround},
        {"r3k3/3ppp2/6n1/8/8/8/8/1QBNK1R1 w - - 0 1", kSurround},
    };
    for (const auto& c : cases) {
        TRootRun run;
        TChessboard& root = run.Root(c.fen, 9);
        ApplyEdgeHeuristics(root, run.prep);
        EXPECT_EQ(root.m_nHeuristics & (kEdge | kWithin | kSurround), c.expected) << c.fen;
    }
}

// The closing verification: a loose edge that its trial refuses (a lone
// bishop mates nothing) gives way to the extended edge, or to the surround
// assertion where his own men box the king in.
TEST(KingAreaRootRules, RefusedLooseEdgeTurnsToTheSurroundWhenHisMenBoxHimIn) {
    const struct {
        const char* fen;
        uint32_t expected;
    } cases[] = {
        {"8/7k/8/8/2B5/8/8/K7 w - - 0 1", kWithin},
        {"7k/6pp/8/8/2B5/8/8/K7 w - - 0 1", kSurround},
    };
    for (const auto& c : cases) {
        TRootRun run;
        TChessboard& root = run.Root(c.fen, 9, kEdge);
        TSearchData& sd = *root.m_pSearchData;
        sd.m_bEdgeStrict = sd.m_bEdgeAlmostStrict = sd.m_bEdgeInclCorner = 0;
        ApplyEdgeClosingRules(root, run.prep);
        EXPECT_EQ(root.m_nHeuristics & (kEdge | kWithin | kSurround), c.expected) << c.fen;
    }
}

// The root rule that keeps a central king from receding now sees the net.
TEST(KingAreaRootRules, QueenKnightNetKeepsTheCentralKingFromReceding) {
    const TestCase cases[] = {
        {"8/8/7Q/4k3/8/2N5/8/K7 w - - 0 1", true},
        {"8/8/7Q/4k3/8/8/8/K6N w - - 0 1", false}, // the knight is not near
    };
    for (const auto& c : cases) {
        TSearchFixture fixture;
        TChessboard& root = fixture.SetRoot(c.fen, 9);
        root.m_nRootPlies = 9;
        TRootPreparation prep{};
        FillSurveyForTest(root, prep);
        ApplyDontRecedeBlackKing(root, prep);
        EXPECT_EQ((root.m_nHeuristics & SH_DONTRECEDEBLACKKING) != 0, c.expected) << c.fen;
    }
}

// A lone queen against pawns: the pawn count, or -1 with a pawn one step from
// queening; any other white officer or black piece gives 0.
TEST(KingAreaCounts, QueenAgainstKingPawnsRating) {
    const CountCase cases[] = {
        {"4k3/pp6/8/8/8/8/8/Q3K3 w - - 0 1", 2},
        {"4k3/p7/8/8/8/8/1p6/Q3K3 w - - 0 1", -1},
        {"4k3/pp6/8/8/8/8/8/Q2RK3 w - - 0 1", 0},   // a rook beside the queen
        {"4k3/pp6/8/8/8/8/8/Q3K2n w - - 0 1", 0},   // a black knight
        {"4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", 0},      // no pawns
    };
    ExpectCounts(cases, std::size(cases), [](TChessboard& b) { return RateQueenAgainstKingPawns(b); });
}

} // namespace

} // namespace solver_heuristics_choice_king_area_patterns_test
