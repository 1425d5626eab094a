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

struct TestCase {
    const char* fen;
    bool expected;
};

TEST(KingAreaTests, BlackPawnNextToALowKing) {
    const TestCase cases[] = {
        {"8/8/8/8/8/3p4/4k3/K7 b - - 0 1", true},
        {"8/8/8/8/3p4/4k3/8/K7 b - - 0 1", false}, // the king on the third rank
        {"8/8/8/8/8/8/4k3/K7 b - - 0 1", false},   // no pawn
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 10);
        uint8_t before[64];
        std::memcpy(before, b.m_aBoard, 64);
        EXPECT_EQ(IsBlackPawnNearLowKing(b), c.expected) << c.fen;
        EXPECT_EQ(std::memcmp(before, b.m_aBoard, 64), 0) << c.fen;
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

uint32_t EdgeBits(const TChessboard& node) {
    return node.m_nHeuristics & (kEdge | kWithin | kSurround);
}

// Edge block 1: a flightless central king in the hole of a locked pawn chain
// in front of the white king is held on a strict edge, even where his own
// pawns could still take the knights beside the chain; a black pawn beside
// him that is merely stuck makes no hole, and one knight alone does not close
// his room.
TEST(KingAreaRootRules, PawnHoleHoldsAFlightlessCentralKingOnAStrictEdge) {
    const struct {
        const char* fen;
        uint32_t expected;
    } cases[] = {
        {"8/8/2p1p3/1NPkPN2/3P4/3K4/8/8 w - - 0 1", kEdge},
        {"2B1R3/8/3k4/3p4/3P4/7N/7P/2R4K w - - 0 1", kSurround},
    };
    for (const auto& c : cases) {
        TRootRun run;
        TChessboard& root = run.Root(c.fen, 7);
        ASSERT_EQ(run.prep.m_Survey.m_nFlights, 0) << c.fen;
        ApplyEdgeHeuristics(root, run.prep);
        EXPECT_EQ(EdgeBits(root), c.expected) << c.fen;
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

// The king-freedom analysis of the edge loop: a cornered king with four
// white officers keeps no surround candidate when a defended or distant
// white rook flanks him along the next file and White's other figures are
// far away; a white rook that Black can take, off the flanking lines, does
// not end it.
TEST(KingAreaRootRules, FlankingRookEndsTheSurroundCandidateOfACorneredKing) {
    const struct {
        const char* fen;
        int candidate;
    } cases[] = {
        {"k7/8/8/8/6n1/7K/7B/1R3BN1 w - - 0 1", 0},
        {"k7/8/8/3R4/1n6/7K/7B/5BN1 w - - 0 1", 1},
    };
    for (const auto& c : cases) {
        TRootRun run;
        TChessboard& root = run.Root(c.fen, 9);
        root.m_pSearchData->m_nMobileBlackPieces = 2;
        ApplyEdgeHeuristics(root, run.prep);
        EXPECT_EQ(run.prep.m_nSurroundCandidate, c.candidate) << c.fen;
    }
}

// The edge loop's surround step for a king on the edge: a king whose every
// neighbour holds one of his men keeps a strict edge, though the queen could
// reach his zone; with free squares beside him a queen on his zone's file,
// behind a bishop aimed at it, or one diagonal step away from bearing on g7
// turns the edge into the surround assertion.
TEST(KingAreaRootRules, EdgeKingSurroundedUnlessWalledByHisMenOrOutOfTheQueensReach) {
    const struct {
        const char* fen;
        uint32_t expected;
        const char* why;
    } cases[] = {
        {"3rkb2/3nbn2/8/8/8/8/8/1Q2K2R w - - 0 1", kEdge, "his men on all five squares"},
        {"4k2b/3ppp2/n7/8/8/8/q7/r2QK2R w - - 0 1", kSurround, "pawns in front, d8 and f8 free"},
        {"3qrbk1/7p/8/8/8/8/1B6/Q2N3K w - - 0 1", kSurround, "queen and bishop battery"},
        {"3qrbk1/7p/8/8/8/8/1B6/2QN3K w - - 0 1", kSurround, "Qh6 would bear on g7"},
    };
    for (const auto& c : cases) {
        TRootRun run;
        TChessboard& root = run.Root(c.fen, 9);
        root.m_pSearchData->m_nMobileBlackPieces = 2;
        ApplyEdgeHeuristics(root, run.prep);
        EXPECT_EQ(run.prep.m_nSurroundCandidate, 1) << c.why;
        EXPECT_EQ(EdgeBits(root), c.expected) << c.why;
        if (c.expected == kEdge) EXPECT_EQ(root.m_pSearchData->m_bEdgeStrict, 1) << c.why;
    }
}

// The edge loop's surround step for an edge king that no queen watches: with
// four or more free squares two steps from him (c8, g8, c7, g7, c6, f6, g6)
// the edge stays, loose; White's rook on the fifth rank closing the squares
// three steps away does not turn it into the surround assertion.
TEST(KingAreaRootRules, FreeSecondRingKeepsALooseEdge) {
    TRootRun run;
    TChessboard& root = run.Root("1b2k2r/1p5p/1p6/R5N1/1B2K3/8/8/8 w - - 0 1", 9);
    root.m_pSearchData->m_nMobileBlackPieces = 2;
    ApplyEdgeHeuristics(root, run.prep);
    EXPECT_EQ(run.prep.m_nSurroundCandidate, 1);
    EXPECT_EQ(EdgeBits(root), kEdge);
    EXPECT_EQ(root.m_pSearchData->m_bEdgeStrict, 0);
}

// After the loop, with four white officers against an edge king: where
// Black's only piece that can move after a White pass is a rook and the king
// has no flight, the edge stays; with other black men free to move he is
// asserted surrounded.
TEST(KingAreaRootRules, LoneMobileBlackRookKeepsTheEdge) {
    const struct {
        const char* fen;
        uint32_t expected;
    } cases[] = {
        {"2r1k3/8/3Q4/4N3/8/8/8/1BB4K w - - 0 1", kEdge},
        {"r3k3/3ppp2/6n1/8/8/8/8/1QBNK2R w - - 0 1", kSurround},
    };
    for (const auto& c : cases) {
        TRootRun run;
        TChessboard& root = run.Root(c.fen, 9);
        ApplyEdgeHeuristics(root, run.prep);
        EXPECT_EQ(EdgeBits(root), c.expected) << c.fen;
    }
}

// The closing verification: a loose edge that its trial refuses gives way to
// the extended edge, or to the surround assertion where the king is nearly
// surrounded: a queen with a bishop beside her leaves a central king one
// flight; a lone bishop supports no surround, however his own men box him in.
TEST(KingAreaRootRules, RefusedLooseEdgeTurnsToTheSurroundOfANearlySurroundedKing) {
    const struct {
        const char* fen;
        uint32_t expected;
    } cases[] = {
        {"8/7k/8/8/2B5/8/8/K7 w - - 0 1", kWithin},
        {"7k/6pp/8/8/2B5/8/8/K7 w - - 0 1", kWithin},
        {"8/8/8/4k1B1/8/3Q4/8/K7 w - - 0 1", kSurround},
    };
    for (const auto& c : cases) {
        TRootRun run;
        TChessboard& root = run.Root(c.fen, 9, kEdge);
        TSearchData& sd = *root.m_pSearchData;
        sd.m_bEdgeStrict = sd.m_bEdgeAlmostStrict = sd.m_bEdgeInclCorner = 0;
        ApplyEdgeClosingRules(root, run.prep);
        EXPECT_EQ(EdgeBits(root), c.expected) << c.fen;
    }
}

// The root rule that keeps a central king from receding in the queen and
// knight ending: it holds while fewer than three black men stand next to him,
// wherever the knight stands.
TEST(KingAreaRootRules, QueenKnightEndingKeepsTheCentralKingFromReceding) {
    const TestCase cases[] = {
        {"8/8/7Q/4k3/8/2N5/8/K7 w - - 0 1", true},
        {"8/8/7Q/4k3/8/8/8/K6N w - - 0 1", true},
        {"8/8/3ppp1Q/4k3/8/8/8/K6N w - - 0 1", false}, // three pawns beside him
        {"8/8/7Q/4k3/8/8/P7/K6N w - - 0 1", false},    // a white pawn too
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

// The central-king rule of the edge loop: two white rooks against a king in
// the open are left to the other rules even when Black has nine men and more
// material; where his men crowd round him the rooks' count is weighed against
// them and the surround branch runs, which keeps promoted queens still.
TEST(KingAreaRootRules, CrowdedKingWeighsAgainstTwoRooks) {
    const struct {
        const char* fen;
        bool promotedQueenRule;
    } cases[] = {
        {"r7/ppp2ppp/p6p/4k3/8/8/8/3R1R1K w - - 0 1", false},
        {"r7/ppp3pp/p2ppp1p/3nkn2/8/8/8/3R1R1K w - - 0 1", true},
    };
    for (const auto& c : cases) {
        TRootRun run;
        TChessboard& root = run.Root(c.fen, 9);
        ApplyEdgeHeuristics(root, run.prep);
        EXPECT_EQ((root.m_nHeuristics & SH_DONTLETPROMOTEDQUEENMOVE) != 0, c.promotedQueenRule) << c.fen;
    }
}

} // namespace

} // namespace solver_heuristics_choice_king_area_patterns_test
