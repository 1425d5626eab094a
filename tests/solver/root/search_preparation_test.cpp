#include "solver/root/search_preparation.h"

#include <gtest/gtest.h>

#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "problems/special_heuristics_names.h"
#include "support/search_fixture.h"

namespace solver_root_search_preparation_test {

namespace {

// Rooks against the king behind his pawns: 7 men, and 8 with one more pawn.
constexpr const char* kSevenMen = "6k1/6pp/8/8/8/8/P7/KR2R3 w - - 0 1";
constexpr const char* kEightMen = "6k1/5ppp/8/8/8/8/P7/KR2R3 w - - 0 1";
// The material rules always set bit 0x2 of their word, which the few-pieces
// path returns; the main path's root flags never hold it.
constexpr uint16_t kFewPiecesMark = 0x2;

struct Preparation {
    TSearchFixture f;
    TRootEstimates estimates{{3, {TMove{8, 16, 0, 0}}}};
    explicit Preparation(const char* fen, uint16_t plies = 11, uint32_t word = 0, uint16_t flags112 = 0) {
        f.SetRoot(fen, plies, 1, word);
        f.root->m_nFlags112 = flags112;
    }
    uint16_t Run() { return InitSearchData(f.root, 0, estimates); }
};

TEST(SearchPreparation, SevenMenTakeTheFewPiecesPathEightTheMainPath) {
    struct Case {
        const char* fen;
        bool fewPieces;
    } cases[] = {{kSevenMen, true}, {kEightMen, false}};
    for (const Case& c : cases) {
        Preparation p(c.fen, 11, SH_KEEPKINGONTHEEDGE | SH_SEASNAKE | SH_ZUGZWANG);
        const uint16_t flags = p.Run();
        EXPECT_EQ((flags & kFewPiecesMark) != 0, c.fewPieces) << c.fen;
        // Set on both paths, and no rule takes it back.
        EXPECT_TRUE(p.f.root->m_nHeuristics & SH_3MOVESTOMATE) << c.fen;
        // The caller's bits are not kept (no rule sets these two here).
        EXPECT_FALSE(p.f.root->m_nHeuristics & (SH_SEASNAKE | SH_ZUGZWANG)) << c.fen;
        EXPECT_EQ(p.f.root->m_nSubproblemKey, GetSubproblemKey(*p.f.root)) << c.fen;
        EXPECT_EQ(p.f.data->m_pRootBoard, p.f.root);
        EXPECT_EQ(p.f.data->m_nSideBlockSlot, 0xFFFF);
    }
}

TEST(SearchPreparation, CallersBit800ComesBackOnlyFromTheNormalExit) {
    // Main path with estimates: the bit comes back.
    Preparation normal(kEightMen, 11, 0, 0x800);
    EXPECT_TRUE(normal.Run() & 0x800);
    // Main path with an empty estimate map: the early exit, without it.
    Preparation early(kEightMen, 11, 0, 0x800);
    early.estimates.clear();
    const uint16_t flags = early.Run();
    EXPECT_FALSE(flags & 0x800);
    EXPECT_FALSE(flags & 0x1); // the estimate rule does not run either
    EXPECT_TRUE(early.f.root->m_nHeuristics & SH_3MOVESTOMATE);
    // Few pieces: the material rules hand it back.
    Preparation few(kSevenMen, 11, 0, 0x800);
    EXPECT_TRUE(few.Run() & 0x800);
    // An estimate map holding only "no estimate" is not empty: the closing
    // rules run and the entry is removed.
    Preparation onlyNone(kEightMen, 11, 0, 0x800);
    onlyNone.estimates = {{-1, {TMove{8, 16, 0, 0}}}};
    EXPECT_TRUE(onlyNone.Run() & 0x800);
    EXPECT_TRUE(onlyNone.estimates.empty());
}

TEST(SearchPreparation, ResetsTheParametersOfAnEarlierSolve) {
    Preparation p(kEightMen, 11);
    TSearchData& d = *p.f.data;
    d.m_bEdgeAlmostStrict = d.m_bSurroundedStrict = d.m_nWithinEdgeC = d.m_bUnblockRelaxed = 1;
    d.m_bEdgeStrict = d.m_bSaveQueenParam = 0;
    d.m_nMainDiagonalSquare = 12;
    d.m_nVerifyHeuristics = 1;
    d.m_nSideBlockSlot = 3;
    d.m_nRelaxationCount = 3; // the pass letter of an earlier run of passes
    p.f.problem.m_SeaSnakeOnlyAfter.Make().insert(TMoveKey3{{1, 2, 0}});
    ResetSearchDataForPreparation(*p.f.root);
    EXPECT_EQ(d.m_nRelaxationCount, 0);
    EXPECT_EQ(d.m_bEdgeAlmostStrict, 0);
    EXPECT_EQ(d.m_bSurroundedStrict, 0);
    EXPECT_EQ(d.m_nWithinEdgeC, 0);
    EXPECT_EQ(d.m_bUnblockRelaxed, 0);
    EXPECT_EQ(d.m_bEdgeStrict, 1);
    EXPECT_EQ(d.m_bSaveQueenParam, 1);
    EXPECT_EQ(d.m_bUnblockRelaxable, 1);
    EXPECT_EQ(d.m_nMainDiagonalSquare, 0xFF);
    EXPECT_EQ(d.m_nVerifyHeuristics, -1);
    EXPECT_EQ(d.m_nSideBlockSlot, 0xFFFF);
    EXPECT_TRUE(p.f.problem.m_SeaSnakeOnlyAfter->empty());
}

// The sea-snake marks of an earlier solve do not reach the next one (no sea
// snake in this position, so nothing sets them again).
TEST(SearchPreparation, ClearsTheSeaSnakeMarksOfAnEarlierSolve) {
    Preparation p(kEightMen, 11);
    TSearchData& d = *p.f.data;
    d.m_bSeaSnakeManual = d.m_bSeaSnakeCheckSeen = 1;
    d.m_nSeaSnakeRefutationDepth = 2;
    d.m_bSeaSnakeNotFound = 1;
    p.Run();
    EXPECT_FALSE(p.f.root->m_nHeuristics & SH_SEASNAKE);
    EXPECT_EQ(d.m_bSeaSnakeManual, 0);
    EXPECT_EQ(d.m_bSeaSnakeCheckSeen, 0);
    EXPECT_EQ(d.m_nSeaSnakeRefutationDepth, 0);
    EXPECT_EQ(d.m_bSeaSnakeNotFound, 0);
}

// The reset leaves the forced-mate mode at 2 ("CheckOnly"), a mode the
// forced-mate search can run: a problem that asks for the forced-mate search
// by its own option, in a position where no rule chose it, gets that mode.
TEST(SearchPreparation, ForcedMateByOptionRunsInCheckOnlyMode) {
    for (const char* fen : {kSevenMen, kEightMen}) {
        Preparation p(fen, 11);
        ResetSearchData(*p.f.data, true);
        p.f.problem.m_mapSpecialHeuristics.Make()[SH_FINDFORCEDMATE] = "ON";
        p.Run();
        ASSERT_TRUE(p.f.root->m_nHeuristics & SH_FINDFORCEDMATE) << fen;
        EXPECT_EQ(p.f.data->m_nFFMMode, 2) << fen;
        EXPECT_EQ(GetSpecialHeuristicParams(SH_FINDFORCEDMATE, p.f.root), "CheckOnly") << fen;
        EXPECT_EQ(p.f.root->m_nSubproblemKey, GetSubproblemKey(*p.f.root)) << fen;
    }
}

TEST(SearchPreparation, AnOffOptionWinsOnEveryExit) {
    struct Case {
        const char* fen;
        bool emptyEstimates;
    } cases[] = {{kSevenMen, false}, {kEightMen, true}, {kEightMen, false}};
    for (const Case& c : cases) {
        Preparation p(c.fen, 11);
        if (c.emptyEstimates) p.estimates.clear();
        p.f.problem.m_mapSpecialHeuristics.Make()[SH_3MOVESTOMATE] = "off";
        p.Run();
        EXPECT_FALSE(p.f.root->m_nHeuristics & SH_3MOVESTOMATE) << c.fen << " " << c.emptyEstimates;
        EXPECT_EQ(p.f.root->m_nSubproblemKey, GetSubproblemKey(*p.f.root));
    }
}

TEST(SearchPreparation, LoneWhiteUnitSolvesInSafeMode) {
    // King and rook against king and six pawns, 9 men: the main path ends by
    // putting the solve into safe mode.
    Preparation p("6k1/5ppp/5ppp/8/8/8/8/KR6 w - - 0 1", 11);
    ASSERT_EQ(p.f.problem.m_bSafeMode.load(), 0);
    p.Run();
    EXPECT_EQ(p.f.problem.m_bSafeMode.load(), 1);
    // Two white units: no safe mode from that rule (fewer than 13 plies, so
    // the other safe-mode analysis does not run either).
    Preparation two("6k1/5ppp/5ppp/8/8/8/P7/KR6 w - - 0 1", 11);
    two.Run();
    EXPECT_EQ(two.f.problem.m_bSafeMode.load(), 0);
}

} // namespace

}  // namespace solver_root_search_preparation_test
