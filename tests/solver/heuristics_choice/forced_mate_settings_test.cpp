#include "solver/heuristics_choice/forced_mate_settings.h"

#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "search/analysers/forced_mate/mode_suggestion.h"
#include "support/search_fixture.h"

namespace solver_heuristics_choice_forced_mate_settings_test {

namespace {

struct Settings {
    TSearchFixture f;
    TRootPreparation prep;
    Settings(const char* fen, uint16_t plies) {
        f.SetRoot(fen, plies, 1, 0);
        SurveyRootPosition(*f.root, prep);
        FinishRootSurvey(*f.root, prep);
    }
};

TEST(ForcedMateSettings, ModeChoiceKeepsModePlusBudgetWithinNine) {
    // The black king's zone is not overrun, so the base mode is 2.
    Settings s("6k1/5ppp/8/8/8/8/8/KR6 w - - 0 1", 11);
    ASSERT_FALSE(IsBlackKingZoneOverrun(*s.f.root));
    struct Case {
        uint16_t choice;
        uint8_t mode, budget;
    } cases[] = {
        {0x0104, 3, 3}, // mode 3 with a budget of 4 is stored as 3
        {0x0503, 7, 2}, // mode 7 with a budget of 3 is stored as 2
        {0x0002, 2, 1}, // low byte 2 alone: one less
        {0x0001, 2, 0}, // low byte below 2: no budget
        {0x0701, 9, 0},
    };
    for (const Case& c : cases) {
        TSearchData& d = *s.f.data;
        d.m_nVerifyHeuristics = 1;
        d.m_bFFMAddCapturesNearBlackKing = 0;
        ApplyFindForcedMateMode(*s.f.root, c.choice);
        EXPECT_EQ(d.m_nFFMMode, c.mode) << std::hex << c.choice;
        EXPECT_EQ(d.m_nFFMInitialMode, c.mode) << std::hex << c.choice;
        EXPECT_EQ(d.m_nFFMRelaxations, c.budget) << std::hex << c.choice;
        EXPECT_EQ(d.m_nVerifyHeuristics, -1);
        EXPECT_EQ(d.m_bFFMAddCapturesNearBlackKing, 1);
    }
}

// Published directmates (mate in 5) that take the forced-mate search first
// once enough plies are left.
constexpr const char* kThreatOne = "1Q6/N2k4/1p1pp3/1rp1p3/1b1p4/2p5/8/5K2 w - - 0 1";    // Loyd
constexpr const char* kSuggested = "2rN4/7r/p6B/k7/2p4n/K1P1N3/1R6/8 w - - 0 1";          // Cheron

TEST(ForcedMateSettings, ChosenOnlyFromElevenPlies) {
    struct Case {
        const char* fen;
        uint16_t plies;
        bool on;
        uint8_t mode;
        int8_t verify;
    } cases[] = {
        {kThreatOne, 10, false, 2, -1},
        {kThreatOne, 11, true, 3, 1}, // the one-move-threat mode, verified
        {kSuggested, 10, false, 2, -1},
        {kSuggested, 11, true, 2, -1}, // the suggestion, unverified
    };
    for (const Case& c : cases) {
        Settings s(c.fen, c.plies);
        ChooseForcedMateSettings(*s.f.root, s.prep);
        const TSearchData& d = *s.f.data;
        EXPECT_EQ((s.f.root->m_nHeuristics & SH_FINDFORCEDMATE) != 0, c.on) << c.fen << " " << c.plies;
        EXPECT_EQ(d.m_nFFMMode, c.mode) << c.fen << " " << c.plies;
        EXPECT_EQ(d.m_nVerifyHeuristics, c.verify) << c.fen << " " << c.plies;
        EXPECT_EQ(d.m_bFFMCustom, 0);
        EXPECT_EQ(d.m_bFFMPreliminary, 0); // far below 61 plies
        if (c.on) {
            EXPECT_EQ(d.m_nFFMInitialMode, d.m_nFFMMode);
            EXPECT_LE(d.m_nFFMMode + d.m_nFFMRelaxations, 9);
        }
    }
}

// A nearly shut-in black heavy piece and a mate at hand (here in one) keep a
// long solve from starting with the forced-mate search while the unblock list
// may still be relaxed (the set-up leaves that mark on); the user's switch for
// applying the heuristics dynamically has no say in it.
TEST(ForcedMateSettings, QuickMateKeepsTheForcedRunOffWhileTheUnblockListMayRelax) {
    constexpr const char* kHemmedIn = "bbk5/n1r1B1P1/PPPKPPp1/pppPrp2/p2pp3/8/8/8 w - - 0 1"; // Dawson
    for (const uint8_t relaxable : {1, 0})
        for (const uint8_t dynamic : {1, 0}) {
            Settings s(kHemmedIn, 25);
            s.f.data->m_bUnblockRelaxable = relaxable;
            s.f.data->m_bApplyDLFUDynamically = dynamic;
            ChooseForcedMateSettings(*s.f.root, s.prep);
            EXPECT_EQ((s.f.root->m_nHeuristics & SH_FINDFORCEDMATE) != 0, relaxable == 0)
                << int(relaxable) << " " << int(dynamic);
        }
    // Below 24 plies the probe is not asked.
    Settings s(kHemmedIn, 23);
    ChooseForcedMateSettings(*s.f.root, s.prep);
    EXPECT_TRUE(s.f.root->m_nHeuristics & SH_FINDFORCEDMATE);
}

TEST(ForcedMateSettings, NoMobileBlackPieceNoForcedRun) {
    // After a White pass Black has no move at all.
    Settings s("k7/P7/KQ6/8/8/8/8/2R5 w - - 0 1", 21);
    ChooseForcedMateSettings(*s.f.root, s.prep);
    EXPECT_EQ(s.f.data->m_nMobileBlackPieces, 0);
    EXPECT_FALSE(s.f.root->m_nHeuristics & SH_FINDFORCEDMATE);
}

TEST(ForcedMateSettings, LateAdjustmentGivesWayToSeaSnakeAndSingleQueen) {
    struct Case {
        uint32_t extra;
        bool probeFoundSeaSnake;
        bool kept;
    } cases[] = {
        {0, false, true},
        {SH_SEASNAKE, false, false},
        {0, true, false},
        {SH_SINGLEQUEENMATE, false, false},
    };
    for (const Case& c : cases) {
        Settings s(kThreatOne, 11);
        ChooseForcedMateSettings(*s.f.root, s.prep);
        ASSERT_TRUE(s.f.root->m_nHeuristics & SH_FINDFORCEDMATE);
        s.f.root->m_nHeuristics |= c.extra;
        s.prep.m_bSeaSnakeProbe = c.probeFoundSeaSnake ? 1 : 0;
        AdjustForcedMateSettings(*s.f.root, s.prep);
        EXPECT_EQ((s.f.root->m_nHeuristics & SH_FINDFORCEDMATE) != 0, c.kept) << std::hex << c.extra;
        EXPECT_EQ(s.f.root->m_nHeuristics & c.extra, c.extra); // the other bit stays
    }
}

} // namespace

}  // namespace solver_heuristics_choice_forced_mate_settings_test
