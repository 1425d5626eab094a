#include "solver/heuristics_choice/root_survey.h"

#include <gtest/gtest.h>

#include <string>

#include "chess/board/heuristic_bits.h"
#include "search/analysers/forced_mate/setup_detectors.h"
#include "support/search_fixture.h"

namespace solver_heuristics_choice_root_survey_test {

namespace {

// The survey's two halves on a fresh root with White to move.
struct Survey {
    TSearchFixture f;
    TRootPreparation prep;
    Survey(const std::string& fen, uint16_t plies = 11, uint32_t heuristics = 0) {
        f.SetRoot(fen, plies, 1, heuristics);
        SurveyRootPosition(*f.root, prep);
        FinishRootSurvey(*f.root, prep);
    }
};

TEST(RootSurvey, LoneBishopRootFlag) {
    struct Case {
        const char* fen;
        bool loneBishop;
    } cases[] = {
        {"7k/6p1/8/8/2B5/8/8/2K5 w - - 0 1", true},   // K+B (Black's men do not count)
        {"7k/6p1/8/8/2B5/8/P7/2K5 w - - 0 1", false}, // K+B+P
        {"7k/6p1/8/8/2N5/8/8/2K5 w - - 0 1", false},  // K+N
        {"7k/6p1/8/8/2BB4/8/8/2K5 w - - 0 1", false}, // two bishops
    };
    for (const Case& c : cases) {
        Survey s(c.fen);
        EXPECT_EQ((s.prep.m_nRootFlags & ROOT_LONE_BISHOP) != 0, c.loneBishop) << c.fen;
    }
}

TEST(RootSurvey, WrongBishopForTheRookPawns) {
    // h8 is dark: a light-squared bishop (c4) never controls it.
    Survey light("k7/8/8/7P/2B4P/8/8/2K5 w - - 0 1");
    EXPECT_TRUE(light.f.root->m_nFlags114 & F114_WRONG_BISHOP);
    // A dark-squared bishop (d4) does; a bit left over from before is cleared.
    TSearchFixture f;
    f.SetRoot("k7/8/8/7P/3B3P/8/8/2K5 w - - 0 1", 11, 1, 0);
    f.root->m_nFlags114 |= F114_WRONG_BISHOP;
    TRootPreparation prep;
    SurveyRootPosition(*f.root, prep);
    EXPECT_FALSE(f.root->m_nFlags114 & F114_WRONG_BISHOP);
    // The a-file is the other way round (a8 is light).
    Survey aFile("7k/8/8/P7/P1B5/8/8/2K5 w - - 0 1");
    EXPECT_FALSE(aFile.f.root->m_nFlags114 & F114_WRONG_BISHOP);
}

TEST(RootSurvey, CountsMaterialAndResetsTheWord) {
    // White: Q, R, B, N, 2 P; Black: R, B, 3 P. White to move, Black king on the edge.
    Survey s("6k1/5ppp/8/1b6/8/8/PP3r2/KQRBN3 w - - 0 1", 21,
             SH_KEEPKINGONTHEEDGE | SH_DONTLETFIGUREUNBLOCK | SH_FINDFORCEDMATE);
    const TRootSurvey& v = s.prep.m_Survey;
    EXPECT_EQ(v.m_nWhiteMaterial, 9 + 5 + 3 + 3 + 2);
    EXPECT_EQ(v.m_nBlackMaterial, 5 + 3 + 3);
    EXPECT_EQ(s.f.data->m_nWhiteMaterial, v.m_nWhiteMaterial);
    EXPECT_EQ(s.f.data->m_nBlackMaterial, v.m_nBlackMaterial);
    EXPECT_EQ(v.m_nAllOfficers, 5 + 3);
    EXPECT_EQ(v.m_nWhiteOfficers, 5);
    EXPECT_EQ(v.m_nBlackOfficers, 3);
    EXPECT_EQ(v.m_nBlackMen, 6);
    EXPECT_EQ(v.m_nMen, 13);
    EXPECT_EQ(v.m_nEdge, 0);
    EXPECT_EQ(s.f.data->m_nWhiteMajors, 2);
    EXPECT_EQ(s.f.data->m_nWhiteMinors, 2);
    EXPECT_EQ(s.f.data->m_nBlackMajors, 1);
    // The caller's bits are gone; only SH_3MOVESTOMATE is set by the survey.
    EXPECT_EQ(s.f.root->m_nHeuristics, uint32_t(SH_3MOVESTOMATE));
    EXPECT_EQ(v.m_nPlies, 21);
}

TEST(RootSurvey, EndangeredQueenLowersTheCountedOfficersOnly) {
    // The queen on h1 is boxed in by her own men and attacked by the knight.
    Survey s("k7/8/8/8/8/4p3/6PP/6KQ w - - 0 1");
    Survey endangered("k7/8/8/8/8/4p3/5nPP/6KQ w - - 0 1");
    ASSERT_EQ(s.f.data->m_bWhiteQueenEndangered, 0);
    ASSERT_EQ(endangered.f.data->m_bWhiteQueenEndangered, 1);
    const TRootSurvey& a = s.prep.m_Survey;
    const TRootSurvey& b = endangered.prep.m_Survey;
    EXPECT_EQ(a.m_nOfficers, 1);
    EXPECT_EQ(a.m_nQueens, 1);
    EXPECT_EQ(a.m_nMajors, 1);
    EXPECT_EQ(b.m_nOfficers, 0);
    EXPECT_EQ(b.m_nQueens, 0);
    EXPECT_EQ(b.m_nMajors, 0);
    EXPECT_EQ(b.m_nWQ, 1);
    EXPECT_EQ(endangered.f.root->m_aPieceCounts[CNT_WQ], 1);
}

TEST(RootSurvey, EstimateRootFlag) {
    const TMove m{12, 28, 0, 0};
    struct Case {
        TRootEstimates estimates;
        uint16_t wm, bm;
        bool set;
    } cases[] = {
        {{{-1, {m}}}, 10, 15, true},                // only "no estimate": the material rule alone, 15 >= 15
        {{{-1, {m}}}, 11, 15, false},               // 16 > 15
        {{{-1, {m}}}, 2, 14, false},                // Black's material below 15
        {{{0, {m}}, {50, {m}}}, 30, 0, true},       // 0 <= 50 / 5
        {{{10, {m}}, {50, {m}}}, 30, 0, true},      // 10 <= 10
        {{{11, {m}}, {50, {m}}}, 30, 0, false},     // 11 > 10
        {{{-1, {m, m}}, {4, {m}}}, 30, 0, false},   // top 4: only key 0 counts
        {{{-3, {m}}, {20, {m}}}, 30, 0, false},     // negative keys never count
        {{}, 30, 0, false},
    };
    for (Case& c : cases) {
        TRootPreparation prep;
        prep.m_pEstimates = &c.estimates;
        prep.m_Survey.m_nWhiteMaterial = c.wm;
        prep.m_Survey.m_nBlackMaterial = c.bm;
        ApplyEstimateRootFlag(prep);
        EXPECT_EQ((prep.m_nRootFlags & ROOT_ESTIMATE) != 0, c.set) << c.wm << " " << c.bm;
        EXPECT_EQ(c.estimates.count(-1), 0u);
    }
}

TEST(RootSurvey, MainPathFlagsAndTheSmallProbe) {
    // Two rooks and a pawn against king and three pawns: 0x400 off, 0x20 off.
    Survey s("6k1/5ppp/8/8/8/8/P7/KRR5 w - - 0 1");
    EXPECT_TRUE(NeedsSmallPositionProbe(s.prep.m_Survey)); // 9 men
    GatherRootFlags(*s.f.root, s.prep);
    EXPECT_FALSE(s.prep.m_nRootFlags & (ROOT_MANY_OFFICERS | ROOT_BARE_BLACK_KING | ROOT_CORNERED_KING));

    // A bare black king.
    Survey bare("7k/8/8/8/8/8/PPPPP3/KRRN4 w - - 0 1");
    GatherRootFlags(*bare.f.root, bare.prep);
    EXPECT_TRUE(bare.prep.m_nRootFlags & ROOT_BARE_BLACK_KING);

    // Twelve officers (kings included) and a full position: no small probe.
    Survey full("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1");
    EXPECT_FALSE(NeedsSmallPositionProbe(full.prep.m_Survey));
    GatherRootFlags(*full.f.root, full.prep);
    EXPECT_TRUE(full.prep.m_nRootFlags & ROOT_MANY_OFFICERS);

    // The corner flag counts only after the probe ran: one pawn and a knight
    // against the lone cornered king.
    Survey corner("7k/8/8/8/8/8/P7/K5N1 w - - 0 1");
    GatherRootFlags(*corner.f.root, corner.prep);
    EXPECT_FALSE(corner.prep.m_nRootFlags & ROOT_CORNERED_KING);
    corner.prep.m_Survey.m_bSmallProbe = 1;
    GatherRootFlags(*corner.f.root, corner.prep);
    EXPECT_TRUE(corner.prep.m_nRootFlags & ROOT_CORNERED_KING);
    EXPECT_EQ(corner.prep.m_Survey.m_bCorner, 1);
}

TEST(RootSurvey, ImmobileBlackRootFlag) {
    // Black's king and pawn are stuck after a White pass.
    Survey stuck("k7/P7/KQ6/8/8/8/8/2R5 w - - 0 1");
    Survey free("k7/8/2K5/8/8/8/8/1QR5 w - - 0 1");
    ApplyImmobileBlackRootFlag(*stuck.f.root, stuck.prep);
    ApplyImmobileBlackRootFlag(*free.f.root, free.prep);
    EXPECT_EQ(stuck.f.data->m_nMobileBlackPieces, 0);
    EXPECT_TRUE(stuck.prep.m_nRootFlags & ROOT_IMMOBILE_BLACK);
    EXPECT_FALSE(free.prep.m_nRootFlags & ROOT_IMMOBILE_BLACK);
}

} // namespace

}  // namespace solver_heuristics_choice_root_survey_test
