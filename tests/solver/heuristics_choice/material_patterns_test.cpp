// The material tests of the root choice.
#include "solver/heuristics_choice/material_patterns.h"

#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "solver/heuristics_choice/edge_heuristics.h"
#include "solver/heuristics_choice/material_keeping.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/root_survey_fill.h"
#include "support/search_fixture.h"

namespace solver_heuristics_choice_material_patterns_test {

namespace {

TEST(MaterialPatterns, WhiteFarAheadByHeavyPiecesOrByValue) {
    const struct {
        const char* fen;
        bool expected;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/RRR1K3 w - - 0 1", true},    // three rooks against none
        {"3rk3/8/8/8/8/8/8/RRR1K3 w - - 0 1", false},  // 15 against 5: not twice plus a queen
        {"4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", true},      // 9 against nothing
        {"4k3/pppp4/8/8/8/8/8/Q3K3 w - - 0 1", false}, // 9 against 4
        {"3rk3/8/8/8/8/8/8/QQR1K3 w - - 0 1", true},   // 23 against 5
        {"3rk3/8/8/8/8/8/8/QQ2K3 w - - 0 1", false},   // 18 against 5
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 11);
        EXPECT_EQ(IsWhiteMaterialFarAhead(b), c.expected) << c.fen;
    }
}

TEST(MaterialPatterns, PromotedQueenTargetIsACheckFromAFreeSquare) {
    const struct {
        const char* fen;
        bool expected;
    } cases[] = {
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", true},    // b8=Q checks along the eighth rank
        {"4k3/1P1n4/8/8/8/8/8/4K3 w - - 0 1", false}, // the knight guards b8
        {"8/1P6/6k1/8/8/8/8/4K3 w - - 0 1", false},   // no line from b8 to g6
        {"1n2k3/1P6/8/8/8/8/8/4K3 w - - 0 1", false}, // b8 is taken
        {"2n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", false}, // the knight blocks the line
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 11);
        EXPECT_EQ(HasPromotedQueenTarget(b), c.expected) << c.fen;
    }
}

TEST(MaterialPatterns, PawnsProtectedByPawnsBlockTheMinors) {
    const struct {
        const char* fen;
        int expected;
    } cases[] = {
        {"4k3/8/8/4p3/3p4/8/8/B3K3 w - - 0 1", 1},  // d4 on the bishop's diagonal, held by e5
        {"4k3/8/8/8/3p4/8/8/B3K3 w - - 0 1", 0},    // d4 unprotected
        {"4k3/8/3p4/4p3/8/5N2/8/4K3 w - - 0 1", 1}, // e5 under the knight, held by d6
        {"4k3/8/3p4/4p3/8/5R2/8/4K3 w - - 0 1", 0}, // no minor piece
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 11);
        EXPECT_EQ(int(CountBlackPawnsBlockingWhiteMinors(b)), c.expected) << c.fen;
    }
}

// The root rule for promoted queens reads both tests: a White army far ahead,
// or a promotion that checks at once, lets the relaxation free the queen first.
TEST(MaterialPatternsRootRules, PromotedQueenWinningFromMaterialOrTarget) {
    const struct {
        const char* fen;
        bool winning;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", true},        // far ahead
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", true},       // b8=Q checks
        {"4k3/pppp4/8/8/8/8/1P6/R3K3 w - - 0 1", false}, // neither
    };
    for (const auto& c : cases) {
        TSearchFixture fixture;
        TChessboard& root = fixture.SetRoot(c.fen, 9, 1, SH_DONTLETPROMOTEDQUEENMOVE);
        root.m_pSearchData->m_bPromotedQueenWinning = 0;
        ApplyPromotedPieceRules(&root);
        EXPECT_EQ(root.m_pSearchData->m_bPromotedQueenWinning != 0, c.winning) << c.fen;
    }
}

// The extended edge one square from the edge, for a king asserted
// surrounded: the queen's pawn lock round a king on the fourth rank keeps
// both, one rank higher the extended edge replaces the surround; a lone
// queen against pawns without the lock (and without a minor piece beside
// her) leaves the surround alone.
TEST(MaterialPatternsRootRules, QueenPawnLockChoosesTheExtendedEdge) {
    const struct {
        const char* fen;
        uint32_t expected;
    } cases[] = {
        {"7Q/8/8/p1p5/1k6/1p5p/1P4p1/6K1 w - - 0 1", SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED},
        {"7Q/8/p1p5/1k6/1p6/1P5p/6p1/6K1 w - - 0 1", SH_KEEPKINGWITHINEXTEDGE},
        {"8/1k6/8/8/p7/8/8/K2Q4 w - - 0 1", SH_ASSERTBLACKKINGSURROUNDED},
        {"8/1k6/8/8/8/8/p7/K2Q4 w - - 0 1", SH_ASSERTBLACKKINGSURROUNDED},
    };
    const uint32_t mask = SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED;
    for (const auto& c : cases) {
        TSearchFixture fixture;
        TChessboard& root = fixture.SetRoot(c.fen, 9, 1, SH_ASSERTBLACKKINGSURROUNDED);
        root.m_nRootPlies = 9;
        TRootPreparation prep{};
        FillSurveyForTest(root, prep);
        ASSERT_EQ(prep.m_Survey.m_nEdge, 1) << c.fen;
        ApplyEdgeClosingRules(root, prep);
        EXPECT_EQ(root.m_nHeuristics & mask, c.expected) << c.fen;
    }
}

} // namespace

} // namespace solver_heuristics_choice_material_patterns_test
