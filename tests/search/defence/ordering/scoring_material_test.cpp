// The king-edge, material and closing stages of the defence ordering on
// single replies.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "chess/board/heuristic_bits.h"
#include "scoring_stage_fixture.h"
#include "search/defence/ordering/scoring_material.h"

namespace search_defence_ordering_scoring_material_test {

namespace {

std::pair<int, int> Scores(const TScoringStageRun& run) { return {run.frame.m_shCoarse, run.frame.m_shFine}; }

TEST(OrderingKingEdge, EdgeDistanceOfSquares) {
    EXPECT_EQ(SquareEdgeDistance(Sq("a1")), 0);
    EXPECT_EQ(SquareEdgeDistance(Sq("b8")), 0);
    EXPECT_EQ(SquareEdgeDistance(Sq("c7")), 1);
    EXPECT_EQ(SquareEdgeDistance(Sq("c6")), 2);
    EXPECT_EQ(SquareEdgeDistance(Sq("e4")), 3);
    EXPECT_EQ(SquareEdgeDistance(Sq("d5")), 3);
    EXPECT_EQ(SquareEdgeDistance(Sq("g3")), 1);
}

TEST(OrderingKingEdge, PieceLeavingTheNextRing) {
    struct Case {
        const char* fen;
        uint32_t heuristics;
        const char* reply;
        int coarse;
    } cases[] = {
        // King on b8 (on the edge), knights on a7 and c7.
        {"1k6/n1n5/8/8/8/8/7P/7K w - - 0 1", SH_KEEPKINGONTHEEDGE, "c7e6", -1}, // c7: one ring in
        {"1k6/n1n5/8/8/8/8/7P/7K w - - 0 1", SH_KEEPKINGONTHEEDGE, "a7c6", 0},  // a7: on the edge
        {"1k6/n1n5/8/8/8/8/7P/7K w - - 0 1", SH_KEEPKINGONTHEEDGE, "b8b7", 0},  // the king itself
        {"1k6/n1n5/8/8/8/8/7P/7K w - - 0 1", SH_KEEPKINGWITHINEXTEDGE, "c7e6", 0},
        {"1k6/n1n5/8/8/8/8/7P/7K w - - 0 1", 0, "c7e6", 0},
        // King on b7 (one ring in), knights on c8 and c6.
        {"2n5/1k6/2n5/8/8/8/7P/7K w - - 0 1", SH_KEEPKINGWITHINEXTEDGE, "c6e5", -1}, // c6: two rings in
        {"2n5/1k6/2n5/8/8/8/7P/7K w - - 0 1", SH_KEEPKINGWITHINEXTEDGE, "c8e7", 0},  // c8: on the edge
        // Both heuristics: only the edge rule, and the king is off the edge.
        {"2n5/1k6/2n5/8/8/8/7P/7K w - - 0 1", SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE, "c6e5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.reply);
        TScoringStageRun run(c.fen, 20, "h2h3", c.heuristics);
        run.Make(c.reply);
        RunKingEdgeStage(run.frame, run.reply);
        EXPECT_EQ(Scores(run), std::make_pair(c.coarse, 0));
    }
}

TEST(OrderingMaterial, LoneOfficerRescue) {
    struct Case {
        const char* fen;
        const char* officer;
        const char* reply;
        int coarse;
    } cases[] = {
        // The rook on c4, attacked by the a4 rook, goes where no white piece reaches.
        {"7k/8/8/8/R1r5/8/8/1K6 w - - 0 1", "c4", "c4c7", -3},
        // Next to the white king, undefended: nothing; defended by the d3 pawn: -3.
        {"7k/8/8/8/R1r5/8/8/1K6 w - - 0 1", "c4", "c4c2", 0},
        {"7k/8/8/8/R1r5/3p4/8/1K6 w - - 0 1", "c4", "c4c2", -3},
        // The knight stays on c6, attacked by the a4 bishop and defended by b7:
        // both weigh 3 without queens and rooks, 2 with a white rook on a1.
        {"7k/1p6/2n5/8/B7/8/8/4K3 w - - 0 1", "c6", "h8g8", -3},
        {"7k/1p6/2n5/8/B7/8/8/R3K3 w - - 0 1", "c6", "h8g8", -2},
        // The b7 pawn is pinned on the b-file and cannot take back: nothing.
        {"1k6/1p5p/2n5/8/B7/8/8/1R2K3 w - - 0 1", "c6", "h7h6", 0},
        {"1k6/1p5p/2n5/8/B7/8/8/R3K3 w - - 0 1", "c6", "h7h6", -2}, // no pin
        // Attacked by a pawn: nothing, whatever defends it.
        {"7k/1p6/2n5/1P6/8/8/8/4K3 w - - 0 1", "c6", "h8g8", 0},
        // Undefended and attacked by the bishop: lost for nothing.
        {"7k/8/2n5/8/B7/8/8/4K3 w - - 0 1", "c6", "h8g8", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.reply);
        TScoringStageRun run(c.fen, 20, "e1d1");
        run.facts.m_nLoneBlackOfficerDanger = 2;
        run.facts.m_chLoneBlackOfficer = uint8_t(Sq(c.officer));
        // Far from the end: branch B must not run beside branch A.
        run.Make(c.reply);
        RunMaterialStage(run.frame, run.facts, run.reply);
        EXPECT_EQ(Scores(run), std::make_pair(c.coarse, 0));
    }
}

TEST(OrderingMaterial, CapturableAndExposedPiecesJoin) {
    struct Case {
        int a, best, change;
    } cases[] = {
        {-2, 3, 3},  // the exposed piece outweighs what the reply protected
        {-4, 3, -1}, // it does not: both count
        {2, 3, 3},   // the larger of the two
        {4, 1, 4},
        {0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.best));
        EXPECT_EQ(JoinMaterialTerms(c.a, c.best), c.change);
    }
}

TEST(OrderingMaterial, ExposedRookFarFromTheEnd) {
    // The bishop leaves the a-file and lays the a8 rook open to the a1 rook.
    const char* fen = "r6k/8/8/8/b7/8/8/R3K3 w - - 0 1";
    struct Case {
        int plies;
        bool minimal;
        int coarse;
    } cases[] = {
        {34, false, 3},
        {33, false, 0}, // too near the end
        {34, true, 0},  // the minimal analysis
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plies);
        TScoringStageRun run(fen, uint16_t(c.plies), "e1f2");
        run.facts.m_bMinimalAnalysis = c.minimal;
        run.Make("a4b5");
        RunMaterialStage(run.frame, run.facts, run.reply);
        EXPECT_EQ(Scores(run), std::make_pair(c.coarse, 0));
    }
    // A lone officer in danger takes the other branch: the bishop's rescue
    // (no white piece reaches b5) is weighed, the exposed rook is not.
    TScoringStageRun lone(fen, 34, "e1f2");
    lone.facts.m_nLoneBlackOfficerDanger = 2;
    lone.facts.m_chLoneBlackOfficer = uint8_t(Sq("a4"));
    lone.Make("a4b5");
    RunMaterialStage(lone.frame, lone.facts, lone.reply);
    EXPECT_EQ(Scores(lone), std::make_pair(-2, 0));
}

TEST(OrderingClosing, ForcedMateProspects) {
    // White's rook mates on a8 after Kh8; Black's king and pawns stand on the back rank.
    const char* fen = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";
    {
        TScoringStageRun run(fen, 16, "g1g2", SH_FINDFORCEDMATE);
        run.Make("g8h8");
        RunClosingTerms(run.frame, run.facts, run.reply);
        EXPECT_EQ(Scores(run), std::make_pair(6, 0)); // a mate in one, and White has checks
    }
    {
        // Below 16 plies the mate in one is not looked for.
        TScoringStageRun run(fen, 15, "g1g2", SH_FINDFORCEDMATE);
        run.Make("g8h8");
        RunClosingTerms(run.frame, run.facts, run.reply);
        EXPECT_EQ(Scores(run), std::make_pair(0, 0));
    }
    {
        // A lone pawn for White gives no check: coarse -1 (15 plies: nothing else).
        TScoringStageRun run("7k/8/8/8/8/8/P7/6K1 w - - 0 1", 15, "g1g2", SH_FINDFORCEDMATE);
        run.Make("h8g8");
        RunClosingTerms(run.frame, run.facts, run.reply);
        EXPECT_EQ(Scores(run), std::make_pair(-1, 0));
    }
    {
        // Without the heuristic, and under the light analysis, nothing.
        TScoringStageRun run(fen, 16, "g1g2");
        run.Make("g8h8");
        RunClosingTerms(run.frame, run.facts, run.reply);
        EXPECT_EQ(Scores(run), std::make_pair(0, 0));
        TScoringStageRun light(fen, 16, "g1g2", SH_FINDFORCEDMATE);
        light.facts.m_bLightAnalysis = true;
        light.Make("g8h8");
        RunClosingTerms(light.frame, light.facts, light.reply);
        EXPECT_EQ(Scores(light), std::make_pair(0, 0));
    }
}

TEST(OrderingClosing, WinningRepliesCountOnce) {
    const char* fen = "7k/8/8/8/8/8/P7/6K1 w - - 0 1";
    TScoringStageRun run(fen, 16, "g1g2");
    run.facts.m_nBlackWinningMoves = 2;
    run.facts.m_aBlackWinningMoves[0] = MoveFromUci("h8g8");
    run.facts.m_aBlackWinningMoves[1] = MoveFromUci("h8g8");
    run.Make("h8g8");
    RunClosingTerms(run.frame, run.facts, run.reply);
    EXPECT_EQ(Scores(run), std::make_pair(-5, 0));
    run.Make("h8h7");
    RunClosingTerms(run.frame, run.facts, run.reply);
    EXPECT_EQ(Scores(run), std::make_pair(0, 0));
    // An empty list is not read.
    run.facts.m_nBlackWinningMoves = 0;
    run.Make("h8g8");
    RunClosingTerms(run.frame, run.facts, run.reply);
    EXPECT_EQ(Scores(run), std::make_pair(0, 0));
}

TEST(OrderingClosing, PinnedWhiteManNextToTheKing) {
    // The white king steps into a1; the black reply attacks a pinned white
    // man next to it.
    struct Case {
        const char* fen;
        const char* reply;
        std::pair<int, int> score;
    } cases[] = {
        // Nb2, pinned by the h8 queen, attacked by the queen and the b8 rook:
        // both tests count the knight (3).
        {"1r5q/8/6k1/5b2/8/8/KN6/8 w - - 0 1", "f5d3", {-2, 0}},
        // Bb1, pinned along the rank by the h1 rook: only rook-type attackers,
        // so only the plain test counts it.
        {"1r6/8/8/4n3/8/8/K6k/1B5r w - - 0 1", "e5d3", {0, -2}},
        // Without the pinner nothing counts.
        {"1r6/8/8/4n3/8/8/K6k/1B6 w - - 0 1", "e5d3", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TScoringStageRun run(c.fen, 16, "a2a1");
        run.Make(c.reply);
        RunClosingTerms(run.frame, run.facts, run.reply);
        EXPECT_EQ(Scores(run), c.score);
    }
}

TEST(OrderingClosing, ReplyWhiteCannotAnswerInTheFirstModes) {
    // White's pawn is blocked: White has no spare move and no check (coarse
    // -1), and only king moves, no candidate of any forced-mate mode (a
    // further -3). The knight's new square is out of White's reach.
    const char* fen = "1n5k/8/8/8/p7/P7/8/7K w - - 0 1";
    struct Case {
        int plies, mode;
        const char* reply;
        int fine;
    } cases[] = {
        {20, 2, "b8c6", -14},
        {20, 0, "b8c6", -14},
        {20, 3, "b8c6", 0}, // mode 3 and above
        {20, 2, "h8g8", 0}, // a king move
        {19, 2, "b8c6", 0}, // fewer than 20 plies
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.plies) + " mode " + std::to_string(c.mode) + " " + c.reply);
        TScoringStageRun run(fen, uint16_t(c.plies), "h1g1", SH_FINDFORCEDMATE);
        run.node->m_pSearchData->m_nFFMMode = uint8_t(c.mode);
        run.Make(c.reply);
        RunClosingTerms(run.frame, run.facts, run.reply);
        EXPECT_EQ(Scores(run), std::make_pair(-4, c.fine));
    }
}

} // namespace

}  // namespace search_defence_ordering_scoring_material_test
