#include "search/analysers/forced_mate/mode_suggestion.h"

#include <cstring>

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "search/analysers/forced_mate/activity_balance.h"
#include "search/analysers/forced_mate/mate_patterns.h"
#include "search/analysers/forced_mate/material_grade.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"
#include "support/shared_data.h"

namespace search_analysers_forced_mate_mode_suggestion_test {

namespace {

struct ApplyCase {
    uint16_t suggestion;
    bool overrun;
    int mode;
    int relaxations;
};

// The white queen with no black man near the black king overruns the zone;
// a black pawn next to the king keeps it.
constexpr const char* kOverrun = "7k/8/8/8/8/8/8/Q3K3 w - - 0 1";
constexpr const char* kHeld = "7k/6p1/8/8/8/8/8/Q3K3 w - - 0 1";

TEST(ApplyFindForcedMateMode, StartModeAndRelaxations) {
    const ApplyCase cases[] = {
        {1, false, 2, 0}, {1, true, 2, 0},      {2, false, 2, 1},    {2, true, 3, 1},
        {3, false, 2, 3}, {4, false, 2, 4},     {4, true, 3, 3},     {5, false, 2, 5},
        {5, true, 3, 5},  {0x502, false, 7, 2}, {0x502, true, 8, 1},
    };
    for (const ApplyCase& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.overrun ? kOverrun : kHeld, 9);
        ASSERT_EQ(IsBlackKingZoneOverrun(b), c.overrun);
        TSearchData& d = *b.m_pSearchData;
        d.m_nVerifyHeuristics = 1;
        d.m_bFFMAddCapturesNearBlackKing = 0;
        ApplyFindForcedMateMode(b, c.suggestion);
        EXPECT_EQ(d.m_nFFMMode, c.mode) << std::hex << c.suggestion << " " << c.overrun;
        EXPECT_EQ(d.m_nFFMInitialMode, c.mode) << std::hex << c.suggestion;
        EXPECT_EQ(d.m_nFFMRelaxations, c.relaxations) << std::hex << c.suggestion << " " << c.overrun;
        EXPECT_EQ(d.m_nVerifyHeuristics, -1);
        EXPECT_EQ(d.m_bFFMAddCapturesNearBlackKing, 1);
    }
}

TEST(ApplyFindForcedMateMode, ZoneOverrunByFourPiecesWithARook) {
    struct Case {
        const char* fen;
        bool expected;
    } const cases[] = {
        {kOverrun, true},                             // a queen and no black man near the king
        {kHeld, false},                               // a pawn next to the king, one white piece near
        {"5B1k/5Rp1/5NK1/8/8/8/8/8 w - - 0 1", true}, // king, knight, rook and bishop within two
        {"5B1k/6p1/5NKN/8/8/8/8/8 w - - 0 1", false}, // four pieces but no rook or queen
        {"5B1k/5Rp1/6K1/8/8/8/8/8 w - - 0 1", false}, // a rook among only three
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        EXPECT_EQ(IsBlackKingZoneOverrun(b), c.expected) << c.fen;
    }
}

TEST(ApplyFindForcedMateMode, StartPlusRelaxationsNeverAboveNine) {
    for (const char* fen : {kOverrun, kHeld}) {
        TStandaloneBoard b;
        SetRootFromFEN(b, fen, 9);
        TSearchData& d = *b.m_pSearchData;
        for (int hi = 0; hi <= 6; ++hi)
            for (int lo = 1; lo <= 255; ++lo) {
                ApplyFindForcedMateMode(b, uint16_t(hi << 8 | lo));
                EXPECT_LE(d.m_nFFMMode + d.m_nFFMRelaxations, 9) << hi << " " << lo;
            }
    }
}

struct SuggestCase {
    const char* fen;
    int W;
    int B;
    int F;
    int expected;
    const char* what;
};

TEST(SuggestFindForcedMateMode, SuggestionsAndTheNodeStaysAsItWas) {
    const SuggestCase cases[] = {
        {"k7/8/8/8/8/8/8/K2r3q w - - 0 1", 0, 14, 2, 4, "W < B, two black heavy pieces, White in check"},
        {"r5k1/8/8/8/8/8/ppp5/4K1NR w - - 0 1", 8, 8, 1, 3, "the pawn pattern's 1 plus two"},
        {"6k1/8/8/8/8/8/8/R1B1K3 w - - 0 1", 8, 0, 3, 0, "White ahead with no queen: no suggestion"},
        {"6k1/8/8/8/8/8/8/3BKB2 w - - 0 1", 6, 0, 0, 0, "two bishops on an empty board: too few men"},
        {"rnbq1bnr/8/4k3/8/8/8/8/RNBQKBNR w - - 0 1", 31, 31, 1, 1,
         "a fully armed Black that can move (the board turned over): the fallback's grade 0 plus one"},
    };
    for (const SuggestCase& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        TChessboard before;
        std::memcpy(&before, static_cast<TChessboard*>(&b), sizeof(TChessboard));
        EXPECT_EQ(SuggestFindForcedMateMode(b, int16_t(c.W), int16_t(c.B), uint8_t(c.F)), c.expected)
            << c.what;
        EXPECT_EQ(std::memcmp(&before, static_cast<TChessboard*>(&b), sizeof(TChessboard)), 0) << c.what;
    }
}

TEST(PromotionAdjustments, BlackPawnsOnTheSecondRank) {
    TStandaloneBoard b;
    // Blocked by its own king: still counted.
    SetRootFromFEN(b, "8/8/8/8/8/8/p7/k6K w - - 0 1", 9);
    EXPECT_EQ(AdjustBlackMaterialForPromotions(b, 1), 3);
    // Blocked by a white knight with nothing to take.
    SetRootFromFEN(b, "8/8/8/8/8/8/p7/N3K2k w - - 0 1", 9);
    EXPECT_EQ(AdjustBlackMaterialForPromotions(b, 1), 1);
    // The same pawn can take a white piece on b1.
    SetRootFromFEN(b, "8/8/8/8/8/8/p7/NB2K2k w - - 0 1", 9);
    EXPECT_EQ(AdjustBlackMaterialForPromotions(b, 1), 3);
}

TEST(BlackKingRegion, WandersOverUnguardedSquaresAndWhiteMen) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/1N6/8/8/8/8/8/7K w - - 0 1", 9);
    const TNodeSnapshot before(b);
    SquareList64 region{};
    CollectBlackKingRegion(b, b.BlackKingSquare(), region);
    // Every square but a8 itself, the knight's four and the white king's
    // square with its three neighbours; the undefended knight's square is in.
    EXPECT_EQ(region.Count(), 55);
    EXPECT_TRUE(region.Contains(uint8_t(Sq("b7"))));
    EXPECT_FALSE(region.Contains(uint8_t(Sq("h1"))));
    EXPECT_FALSE(region.Contains(uint8_t(Sq("a8"))));
    EXPECT_FALSE(region.Contains(uint8_t(Sq("d6"))));
    EXPECT_EQ(before.Differences(b), "");
}

TEST(WhiteRookUse, OutOfPlayAndLittleUse) {
    TStandaloneBoard b;
    // On a file next to the king's: in play whatever else holds.
    SetRootFromFEN(b, "k7/8/8/8/8/8/8/1R5K w - - 0 1", 9);
    EXPECT_FALSE(IsWhiteRookOutOfPlay(b, Sq("b1")));
    EXPECT_FALSE(IsWhiteRookOfLittleUse(b, Sq("b1")));
    // Boxed in by its own king and pawn.
    SetRootFromFEN(b, "k7/8/8/8/8/8/6PP/5KR1 w - - 0 1", 9);
    const TNodeSnapshot before(b);
    EXPECT_TRUE(IsWhiteRookOutOfPlay(b, Sq("g1")));
    EXPECT_TRUE(IsWhiteRookOfLittleUse(b, Sq("g1")));
    EXPECT_EQ(before.Differences(b), "");
    EXPECT_EQ(CountMenNearBlackKing(b, 7), 4);
    EXPECT_EQ(CountMenNearBlackKing(b, 1), 0);
}

int Material(const TChessboard& node, bool white) {
    const uint8_t* n = node.m_aPieceCounts;
    const int o = white ? 0 : 1;
    return 9 * n[CNT_WQ + o] + 5 * n[CNT_WR + o] + 3 * (n[CNT_WB + o] + n[CNT_WN + o]) + n[CNT_WP + o];
}

TEST(SuggestFindForcedMateMode, PublishedProblemsKeepTheirNodesAndGetSoundSuggestions) {
    const std::vector<PublishedProblem> problems = ReadPublishedDirectmates();
    ASSERT_FALSE(problems.empty());
    for (const PublishedProblem& p : problems) {
        TStandaloneBoard b;
        SetRootFromFEN(b, p.fen, 2 * p.moves + 9);
        const int16_t W = int16_t(Material(b, true)), B = int16_t(Material(b, false));
        for (uint8_t flights : {0, 1, 3}) {
            TChessboard before;
            std::memcpy(&before, static_cast<TChessboard*>(&b), sizeof(TChessboard));
            const uint16_t suggestion = SuggestFindForcedMateMode(b, W, B, flights);
            const uint16_t pattern = MatchForcedMatePatterns(b, W, B, flights);
            EXPECT_EQ(std::memcmp(&before, static_cast<TChessboard*>(&b), sizeof(TChessboard)), 0) << p.id;
            // A suggestion is 0, 1 to 5, or the queen race's start five modes up.
            EXPECT_TRUE(suggestion <= 5 || suggestion == 0x502) << p.id << " " << suggestion;
            if (pattern) {
                EXPECT_EQ(suggestion, pattern < 256 ? pattern + 2 : pattern + 512) << p.id;
            }
            EXPECT_LE(GradeForcedMateByMaterial(b, W, B, 0), 4) << p.id;
            IsWhiteForceDominant(b);
            RateBlackActivity(b);
            EXPECT_EQ(std::memcmp(&before, static_cast<TChessboard*>(&b), sizeof(TChessboard)), 0) << p.id;
        }
    }
}

} // namespace

}  // namespace search_analysers_forced_mate_mode_suggestion_test
