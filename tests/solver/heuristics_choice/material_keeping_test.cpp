#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "problems/problem.h"
#include "solver/heuristics_choice/material_keeping.h"
#include "support/node_checks.h"

namespace solver_heuristics_choice_material_keeping_test {

namespace {

// Queen, two bishops and two knights (21 points) against a rook; the black
// king in the middle keeps seven flight squares without the queen.
constexpr const char* kQueenArmy21 = "7r/8/4k3/8/8/Q1N5/1BN5/KB6 w - - 0 1";
// The same army with a pawn more: 22 points.
constexpr const char* kQueenArmy22 = "7r/8/4k3/8/8/Q1N5/1BN4P/KB6 w - - 0 1";

class MaterialKeeping : public ::testing::Test {
  protected:
    TChessboard& Root(const char* fen, int plies, uint32_t heuristics = 0) {
        SetRootFromFEN(m_Root, fen, plies);
        ResetSearchData(*m_Root.m_pSearchData, true);
        m_Root.m_pProblem = &m_Problem;
        m_Root.m_nHeuristics = heuristics;
        TSearchData& sd = *m_Root.m_pSearchData;
        sd.m_nInactiveQueens = sd.m_nInactiveRooks = sd.m_nInactiveBishops = sd.m_nInactiveKnights = 0;
        m_Root.m_pSearchData->m_bWhiteQueenEndangered = 0;
        return m_Root;
    }
    TSearchData& Data() { return *m_Root.m_pSearchData; }
    TChessProblem m_Problem;
    TStandaloneBoard m_Root;
};

TEST_F(MaterialKeeping, BlackPawnPromotesInTime) {
    struct Case {
        const char* fen;
        int plies;
        bool expected;
    };
    const Case cases[] = {
        // From its starting rank the pawn needs five moves, not six.
        {"4k3/p7/8/8/8/8/8/4K3 w - - 0 1", 12, true},
        {"4k3/p7/8/8/8/8/8/4K3 w - - 0 1", 11, false},
        // From rank 4 (index 3): three moves.
        {"4k3/8/8/8/p7/8/8/4K3 w - - 0 1", 8, true},
        {"4k3/8/8/8/p7/8/8/4K3 w - - 0 1", 7, false},
        // The first pawn from a1 on decides: h2 is one move from promoting.
        {"4k3/p7/8/8/8/8/7p/4K3 w - - 0 1", 4, true},
        {"4k3/p7/8/8/8/8/7p/4K3 w - - 0 1", 3, false},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 99, false},
        // A very long solve keeps all its moves: half of 520 plies is not cut to a byte.
        {"4k3/p7/8/8/8/8/8/4K3 w - - 0 1", 521, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CanBlackPawnPromoteInTime(Root(c.fen, c.plies)))
            << c.fen << " plies " << c.plies;
}

TEST_F(MaterialKeeping, LoneQueenIsSavedUpTo21PointsOfWhiteMaterial) {
    Root(kQueenArmy21, 9);
    ApplySaveQueenRules(&m_Root);
    EXPECT_TRUE(m_Root.m_nHeuristics & SH_SAVEQUEENROOK);

    Root(kQueenArmy22, 9);
    ApplySaveQueenRules(&m_Root);
    EXPECT_FALSE(m_Root.m_nHeuristics & SH_SAVEQUEENROOK);

    // More than three officers while every black officer is mobile: the
    // queen may be given.
    Root(kQueenArmy21, 9);
    Data().m_nInactiveRooks = 1; // the rook
    ApplySaveQueenRules(&m_Root);
    EXPECT_FALSE(m_Root.m_nHeuristics & SH_SAVEQUEENROOK);
}

TEST_F(MaterialKeeping, LeavesTheBoardAsItFoundIt) {
    for (const char* fen : {kQueenArmy21, kQueenArmy22}) {
        Root(fen, 9);
        const TChessboard before = m_Root;
        ApplySaveQueenRules(&m_Root);
        EXPECT_EQ(0, std::memcmp(before.m_aBoard, m_Root.m_aBoard, sizeof before.m_aBoard)) << fen;
        EXPECT_EQ(0, std::memcmp(before.m_aPieceCounts, m_Root.m_aPieceCounts, sizeof before.m_aPieceCounts))
            << fen;
        EXPECT_EQ("", CompareWithRecount(m_Root)) << fen;
    }
}

TEST_F(MaterialKeeping, BlackPawnPromotionChoosesTheHeuristic) {
    struct Case {
        const char* fen;
        int plies;
        uint32_t expected;
    };
    const Case cases[] = {
        // One white officer, no queen: the promoted figure may not move.
        {"4k3/8/8/8/8/p7/8/2B1K3 w - - 0 1", 11, SH_DONTLETPROMOTEDFIGUREMOVE},
        // No white officer and no black queen or rook: the new queen is watched.
        {"4k3/8/8/8/8/p7/8/4K3 w - - 0 1", 11, SH_DONTLETPROMOTEDQUEENMOVE},
        // A queen ahead on material: the new queen is watched.
        {"4k3/8/8/8/8/p7/8/3QK3 w - - 0 1", 11, SH_DONTLETPROMOTEDQUEENMOVE},
        // The pawn is too slow: nothing.
        {"4k3/8/8/8/8/p7/8/2B1K3 w - - 0 1", 5, 0},
    };
    for (const auto& c : cases) {
        Root(c.fen, c.plies);
        ApplyBlackPawnPromotionRule(&m_Root);
        EXPECT_EQ(c.expected, m_Root.m_nHeuristics) << c.fen << " plies " << c.plies;
    }
}

TEST_F(MaterialKeeping, BlackQueenCheckRuleFollowsTheAllowance) {
    constexpr const char* kQueens = "4k3/8/8/8/8/8/3q4/R3K2R w - - 0 1";
    struct Case {
        int8_t allowance;
        bool fewPieces;
        uint32_t start, expected;
    };
    const Case cases[] = {
        {0, false, 0, SH_DONTLETBLACKQUEENCHECKTWICE}, // one queen more than allowed
        {1, false, 0, 0},                              // allowed
        {0, true, 0, 0},                               // few pieces: only the clearing test
        {1, true, SH_DONTLETBLACKQUEENCHECKTWICE, SH_DONTLETBLACKQUEENCHECKTWICE}, // short: kept
    };
    for (const auto& c : cases) {
        Root(kQueens, 9, c.start);
        Data().m_nBlackQueenAllowance = c.allowance;
        ApplyBlackQueenCheckRule(&m_Root, c.fewPieces);
        EXPECT_EQ(c.expected, m_Root.m_nHeuristics) << int(c.allowance) << " " << c.fewPieces;
    }
}

TEST_F(MaterialKeeping, DontLoseFiguresReplacesTheEdgeAndSaveRules) {
    constexpr uint32_t kBefore = SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_SAVEQUEENROOK |
                                 SH_DONTLETBLACKQUEENCHECKTWICE | SH_ASSERTBLACKKINGSURROUNDED |
                                 SH_3MOVESTOMATE;
    struct Case {
        const char* fen;
        bool fires;
    };
    const Case cases[] = {
        {"7q/P3k3/8/3K4/8/8/8/7R w - - 0 1", true},   // rook and pawn against a queen
        {"7n/P3k3/8/3K4/8/8/8/7R w - - 0 1", false},  // White has more material
        {"7q/P7/4k3/8/8/8/8/K6R w - - 0 1", false},   // kings too far apart
        {"7q/4k3/P7/3K4/8/8/8/7R w - - 0 1", false},  // no pawn on the seventh rank
        {"7q/P3k3/8/3K4/8/8/8/6BR w - - 0 1", false}, // two officers
    };
    for (const auto& c : cases) {
        Root(c.fen, 9, kBefore);
        m_Problem.m_bTrialSearch = 0;
        Data().m_nDontLoseFiguresMode = 0;
        EXPECT_EQ(c.fires, ApplyDontLoseFiguresRule(&m_Root)) << c.fen;
        EXPECT_EQ(c.fires ? SH_DONTLOSEANYFIGURES | SH_3MOVESTOMATE : kBefore, m_Root.m_nHeuristics) << c.fen;
        EXPECT_EQ(c.fires ? 2 : 0, Data().m_nDontLoseFiguresMode) << c.fen;
        EXPECT_EQ(c.fires ? 1 : 0, m_Problem.m_bTrialSearch.load()) << c.fen;
    }
}

TEST_F(MaterialKeeping, PromotedPieceClosingRules) {
    struct Case {
        const char* fen;
        uint32_t start, expected;
    };
    const Case cases[] = {
        // A lone knight: the promoted figure rule becomes the promoted queen rule.
        {"4k3/8/8/8/8/p7/8/2N1K3 w - - 0 1", SH_DONTLETPROMOTEDFIGUREMOVE, SH_DONTLETPROMOTEDQUEENMOVE},
        {"4k3/8/8/8/8/p7/P7/2N1K3 w - - 0 1", SH_DONTLETPROMOTEDFIGUREMOVE, SH_DONTLETPROMOTEDFIGUREMOVE},
        // Five black pawns on their second rank against a white queen: the
        // black queen's checks are watched instead.
        {"4k3/8/8/8/8/8/ppppp3/3QK3 w - - 0 1", SH_DONTLETPROMOTEDQUEENMOVE, SH_DONTLETBLACKQUEENCHECKTWICE},
        {"4k3/8/8/8/8/8/pppp4/3QK3 w - - 0 1", SH_DONTLETPROMOTEDQUEENMOVE, SH_DONTLETPROMOTEDQUEENMOVE},
        // Without a white queen the promotion lines decide: no white pawn, none.
        {"4k3/8/8/8/8/8/ppppp3/3RK3 w - - 0 1", SH_DONTLETPROMOTEDQUEENMOVE, SH_DONTLETPROMOTEDQUEENMOVE},
    };
    for (const auto& c : cases) {
        Root(c.fen, 9, c.start);
        ApplyPromotedPieceRules(&m_Root);
        EXPECT_EQ(c.expected, m_Root.m_nHeuristics) << c.fen;
    }
}

// The promoted queen counts as winning when White's force dominates round the
// black king (three heavy pieces against none), or when Black's lone pawn on
// its last step is all that stops a short mate (a2 shuts the a-file: Ra8
// mates without it). A queen and a rook against two pawns are only two
// officers: not winning, however far ahead in material.
TEST_F(MaterialKeeping, PromotedQueenWinningByForceOrByALonePawn) {
    const struct {
        const char* fen;
        int plies;
        bool winning;
    } cases[] = {
        {"4k3/8/8/8/8/p7/8/QQR1K3 w - - 0 1", 9, true},
        {"7k/6pp/8/8/8/8/p7/R3K3 w - - 0 1", 15, true},
        {"7k/6pp/8/8/8/8/p7/R3K3 w - - 0 1", 13, false}, // too few plies for the pawn test
        {"4k3/pp6/8/8/8/8/8/QR2K3 w - - 0 1", 9, false},
    };
    for (const auto& c : cases) {
        Root(c.fen, c.plies, SH_DONTLETPROMOTEDQUEENMOVE);
        Data().m_bPromotedQueenWinning = 0;
        const TChessboard before = m_Root;
        ApplyPromotedPieceRules(&m_Root);
        EXPECT_EQ(c.winning, Data().m_bPromotedQueenWinning != 0) << c.fen << " plies " << c.plies;
        EXPECT_EQ(0, std::memcmp(before.m_aBoard, m_Root.m_aBoard, sizeof before.m_aBoard)) << c.fen;
    }
}

// A lone rook is kept when Black's far-advanced pawns and heavy pieces
// outweigh it, unless White has two free minor pieces: the b1 knight that
// blockades the b2 pawn, with the b8 rook behind it, is tied there and does
// not count. With the rook off the b-file both knights are free.
TEST_F(MaterialKeeping, LoneRookKeptWhenAMinorPieceIsTiedToABlockade) {
    const struct {
        const char* fen;
        bool saved;
    } cases[] = {
        {"1r2k2q/8/8/8/K1N5/8/Rp1ppppp/1N6 w - - 0 1", true},
        {"2r1k2q/8/8/8/K1N5/8/Rp1ppppp/1N6 w - - 0 1", false},
    };
    for (const auto& c : cases) {
        Root(c.fen, 9);
        ApplySaveQueenRules(&m_Root);
        EXPECT_EQ(c.saved, (m_Root.m_nHeuristics & SH_SAVEQUEENROOK) != 0) << c.fen;
    }
}

// Promoted-piece heuristics that both came on: the figure rule is probed and
// the queen rule never survives. Nothing is probed without either bit.
TEST_F(MaterialKeeping, PromotedPieceTrialKeepsOnlyTheFigureRule) {
    constexpr const char* kRunner = "8/8/8/3k4/8/p7/8/K1B5 w - - 0 1";
    THeuristicTrialCache cache;
    Root(kRunner, 11, SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE | SH_3MOVESTOMATE);
    TryPromotedPieceHeuristics(&m_Root, &cache);
    EXPECT_FALSE(m_Root.m_nHeuristics & SH_DONTLETPROMOTEDQUEENMOVE);
    EXPECT_TRUE(m_Root.m_nHeuristics & SH_3MOVESTOMATE);
    EXPECT_FALSE(cache.empty());
    EXPECT_EQ("", CompareWithRecount(m_Root));

    cache.clear();
    Root(kRunner, 11, SH_3MOVESTOMATE | SH_KEEPKINGONTHEEDGE);
    TryPromotedPieceHeuristics(&m_Root, &cache);
    EXPECT_EQ(SH_3MOVESTOMATE | SH_KEEPKINGONTHEEDGE, m_Root.m_nHeuristics);
    EXPECT_TRUE(cache.empty());
}

// After the key-figure rule only a newly gained SH_KEEPKINGONTHEEDGE next to
// a promoted-piece bit is probed.
TEST_F(MaterialKeeping, RecheckProbesOnlyANewEdgeBit) {
    constexpr const char* kRunner = "8/8/8/3k4/8/p7/8/K1B5 w - - 0 1";
    struct Case {
        uint32_t before, now;
        bool probed;
    };
    const Case cases[] = {
        {0, SH_KEEPKINGONTHEEDGE | SH_DONTLETPROMOTEDQUEENMOVE, true},
        {0, SH_KEEPKINGONTHEEDGE | SH_DONTLETPROMOTEDFIGUREMOVE, true},
        {SH_KEEPKINGONTHEEDGE, SH_KEEPKINGONTHEEDGE | SH_DONTLETPROMOTEDQUEENMOVE, false},
        {0, SH_DONTLETPROMOTEDQUEENMOVE, false},
        {0, SH_KEEPKINGONTHEEDGE, false},
    };
    for (const auto& c : cases) {
        THeuristicTrialCache cache;
        Root(kRunner, 11, c.now);
        RecheckPromotedPieceHeuristics(&m_Root, c.before, &cache);
        EXPECT_EQ(c.probed, !cache.empty()) << std::hex << c.before << " " << c.now;
        if (!c.probed) EXPECT_EQ(c.now, m_Root.m_nHeuristics) << std::hex << c.before << " " << c.now;
        // A refused pair drops both promoted-piece bits, the edge bit stays.
        EXPECT_TRUE(m_Root.m_nHeuristics & SH_KEEPKINGONTHEEDGE || !(c.now & SH_KEEPKINGONTHEEDGE));
    }
}

} // namespace

}  // namespace solver_heuristics_choice_material_keeping_test
