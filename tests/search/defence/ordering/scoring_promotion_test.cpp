// The edge-king flights and adjacency terms, the promotion stage and the
// king-move gate of the defence ordering on single replies.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "chess/board/heuristic_bits.h"
#include "scoring_stage_fixture.h"
#include "search/defence/ordering/scoring_promotion.h"

namespace search_defence_ordering_scoring_promotion_test {

namespace {

std::pair<int, int> Edge(TScoringStageRun& run, const std::string& uci, int captureValue) {
    run.Make(uci);
    run.frame.m_nCaptureValue = uint8_t(captureValue);
    ScoreEdgeFlightsAndAdjacency(run.frame, run.facts, run.reply);
    return {run.frame.m_shCoarse, run.frame.m_shFine};
}

template <EDefenceKind Kind = EDefenceKind::FindMate, bool bSmall = false>
std::pair<int, int> Promote(TScoringStageRun& run, const std::string& uci, EReplyStep expected = EReplyStep::GoOn) {
    run.Make(uci);
    EXPECT_EQ((RunPromotionStage<Kind, bSmall>(run.frame, run.facts, run.reply)), expected);
    return {run.frame.m_shCoarse, run.frame.m_shFine};
}

TEST(OrderingEdgeFlights, CaptureLeavingTheKingRoomOnTheEdge) {
    // The black rook takes the white rook on a4; the black king stays on e8.
    struct Case {
        const char* fen;
        int value;      // the capture stage's value of the taken piece
        bool longMode;  // bit 0x2 of m_nFlags112
        bool light;     // m_bLightAnalysis
        int coarse;
    } cases[] = {
        {"r3k3/8/8/8/R7/8/2PP4/7K w - - 0 1", 3, true, false, -3},    // five flights, no recapture
        {"r3k3/8/8/8/R7/8/2PP4/7K w - - 0 1", 3, false, false, 0},    // not a long problem
        {"r3k3/8/8/8/R7/8/2PP4/7K w - - 0 1", 3, true, true, 0},      // light analysis
        {"r3k3/8/8/8/R7/8/2PP4/7K w - - 0 1", 0, true, false, 0},     // no capture
        {"r3k3/7R/8/8/R7/8/2PP4/7K w - - 0 1", 3, true, false, 0},    // h7 rook: two flights (d8, f8)
        {"r3k3/8/8/8/R7/8/1NPP4/7K w - - 0 1", 3, true, false, 0},   // the knight retakes on a4
        {"r3k3/8/8/8/R7/8/2PP4/6RK w - - 0 1", 2, true, false, 0},    // value 2 and a rook stays
        {"r3k3/8/B7/8/8/8/2PP4/7K w - - 0 1", 2, true, false, -3},    // a6 bishop (value 2), no rook or queen left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " value " + std::to_string(c.value));
        TScoringStageRun run(c.fen, 20, "h1h2");
        if (c.longMode) run.node->m_nFlags112 |= 0x2;
        run.facts.m_bLightAnalysis = c.light;
        const std::string reply = run.node->m_aBoard[Sq("a6")] ? "a8a6" : "a8a4";
        EXPECT_EQ(Edge(run, reply, c.value), std::make_pair(c.coarse, 0));
    }
}

TEST(OrderingEdgeFlights, PieceArrivingNextToItsKing) {
    const char* fen = "3rk3/r7/8/8/8/8/8/7K w - - 0 1";
    struct Case {
        const char* reply;
        int fine;
    } cases[] = {
        {"a7d7", 1}, // from four squares away to next to the king
        {"d8d7", 0}, // from next to the king to next to the king
        {"e8f8", 0}, // the king itself
        {"a7a6", 0}, // stays away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        TScoringStageRun run(fen, 20, "h1h2");
        EXPECT_EQ(Edge(run, c.reply, 0), std::make_pair(0, c.fine));
    }
}

// A black pawn on b2 promotes on b1; the white rook on h1 attacks b1.
const char* kAttackedPromotion = "k7/8/8/8/8/4K3/1p6/7R w - - 0 1";
// No white piece attacks b1; White's one officer is the knight on h1.
const char* kFreePromotion = "k7/8/8/8/8/4K3/1p6/7N w - - 0 1";

TEST(OrderingPromotion, QueenPromotionTerms) {
    {
        // The new queen hangs: fine -3 and nothing else.
        TScoringStageRun run(kAttackedPromotion, 20, "e3e4", SH_SAVEQUEENROOK);
        EXPECT_EQ(Promote(run, "b2b1q"), std::make_pair(0, -3));
    }
    {
        // The loss test is skipped under the light analysis: one officer
        // (-4 - 2), 19 plies or more (fine -2), the save heuristic (-7).
        TScoringStageRun run(kAttackedPromotion, 20, "e3e4", SH_SAVEQUEENROOK);
        run.facts.m_bLightAnalysis = true;
        EXPECT_EQ(Promote(run, "b2b1q"), std::make_pair(-13, -4));
    }
    {
        // The small shape never makes the loss test.
        TScoringStageRun run(kAttackedPromotion, 20, "e3e4");
        EXPECT_EQ((Promote<EDefenceKind::FindMate, true>(run, "b2b1q")), std::make_pair(-6, -4));
    }
    struct Case {
        uint32_t heuristics;
        int plies;
        bool longMode;
        std::pair<int, int> score;
    } cases[] = {
        {SH_SAVEQUEENROOK, 20, false, {-13, -4}},
        {0, 20, false, {-6, -4}},
        {0, 14, false, {-6, -2}},                          // below 19 plies: no fine -2
        {SH_DONTLETPROMOTEDQUEENMOVE, 14, false, {-9, -2}}, // -1, -2 more with fewer than 3 officers
        {SH_DONTLETPROMOTEDFIGUREMOVE, 14, true, {-9, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.heuristics) + " plies " + std::to_string(c.plies));
        TScoringStageRun run(kFreePromotion, uint16_t(c.plies), "e3f4", c.heuristics);
        if (c.longMode) run.node->m_nFlags112 |= 0x2;
        EXPECT_EQ(Promote(run, "b2b1q"), c.score);
    }
}

TEST(OrderingPromotion, UnderPromotionWeights) {
    struct Case {
        const char* fen;
        const char* reply;
        uint32_t heuristics;
        bool threat; // a black pawn threatens to promote
        std::pair<int, int> score;
    } cases[] = {
        {kFreePromotion, "b2b1n", 0, false, {-3, -2}},  // no queen or rook anywhere: a knight weighs 3
        {kFreePromotion, "b2b1n", 0, true, {-2, -2}},   // ... but 2 with a promotion threat
        {kFreePromotion, "b2b1b", 0, false, {-3, -2}},
        {kFreePromotion, "b2b1r", 0, false, {-3, -2}},
        {"k7/8/8/8/8/4K3/1p5R/8 w - - 0 1", "b2b1n", 0, false, {-2, -2}}, // a rook on the board
        {kFreePromotion, "b2b1n", SH_DONTLETPROMOTEDFIGUREMOVE, false, {-3, -4}},
        {kFreePromotion, "b2b1n", SH_DONTLETPROMOTEDQUEENMOVE, false, {-3, -2}},
        {kAttackedPromotion, "b2b1n", 0, false, {0, -2}}, // lost at once: no weight
        {"k7/8/8/8/8/4K3/8/8 w - - 0 1", "a8b8", 0, false, {0, 0}}, // no promotion
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.reply);
        TScoringStageRun run(c.fen, 14, "e3f4", c.heuristics);
        run.facts.m_bBlackPromotionThreat = c.threat;
        EXPECT_EQ(Promote(run, c.reply), c.score);
    }
}

// After b2-b1=N+ the white king on a3 has no move: the rook covers the
// b-file, the knight on c5 a4 and b3, the bishop a2.
const char* kCheckingPromotion = "1r5k/8/8/2nb4/8/K7/1p5P/8 w - - 0 1";

TEST(OrderingPromotion, CheckingPromotionProbe) {
    {
        // FindMate: White has no move after the check, so the probe finds no
        // mate and the call ends with -2.
        TScoringStageRun run(kCheckingPromotion, 14, "h2h3");
        Promote(run, "b2b1n", EReplyStep::EndCall);
        EXPECT_EQ(run.frame.m_nResult, -2);
    }
    {
        // BestDefence reports the reply and goes on: fine -2 for the check.
        TScoringStageRun run(kCheckingPromotion, 14, "h2h3");
        EXPECT_EQ(Promote<EDefenceKind::BestDefence>(run, "b2b1n"), std::make_pair(-2, -4));
    }
    {
        // The ForcedMate kind makes no probe.
        TScoringStageRun run(kCheckingPromotion, 14, "h2h3");
        EXPECT_EQ(Promote<EDefenceKind::ForcedMate>(run, "b2b1n"), std::make_pair(-2, -4));
    }
    {
        // Relaxation stage 2: no probe, fine -2.
        TScoringStageRun run(kCheckingPromotion, 14, "h2h3");
        run.node->m_nRelaxStage = 2;
        EXPECT_EQ(Promote(run, "b2b1n"), std::make_pair(-2, -4));
    }
    {
        // Twelve plies left: no check term.
        TScoringStageRun run(kCheckingPromotion, 12, "h2h3");
        EXPECT_EQ(Promote(run, "b2b1n"), std::make_pair(-2, -2));
    }
    {
        // With the rook on the c-file and no minor pieces the king has five
        // flights: no term.
        TScoringStageRun run("2r4k/8/8/8/8/K7/1p5P/8 w - - 0 1", 14, "h2h3");
        EXPECT_EQ(Promote(run, "b2b1n"), std::make_pair(-2, -2));
    }
}

TEST(OrderingPromotion, KingMoveGateCountsKingReplies) {
    TScoringStageRun run("k7/8/8/8/8/4K3/1p6/8 w - - 0 1", 14, "e3f4");
    run.Make("b2b1q");
    EXPECT_FALSE(PassKingMoveGate(run.frame, run.reply));
    EXPECT_EQ(run.frame.m_nKingReplies, 0);
    run.Make("a8b8");
    EXPECT_TRUE(PassKingMoveGate(run.frame, run.reply));
    EXPECT_EQ(run.frame.m_nKingReplies, 1);
    // The king stage has already run for this reply: counted, no stage.
    run.frame.m_bKingStageDone = 1;
    EXPECT_FALSE(PassKingMoveGate(run.frame, run.reply));
    EXPECT_EQ(run.frame.m_nKingReplies, 2);
}

} // namespace

}  // namespace search_defence_ordering_scoring_promotion_test
