// The king-zone and line stage of the defence ordering on single replies:
// the black king's room under the extended-edge heuristic, the sweeping white
// rook and the piece that keeps a diagonal of its king.
#include <gtest/gtest.h>

#include <string>

#include "chess/board/heuristic_bits.h"
#include "scoring_stage_fixture.h"
#include "search/defence/king_zone_tests.h"
#include "search/defence/ordering/scoring_king_zone.h"

namespace search_defence_ordering_scoring_king_zone_test {

namespace {

template <bool bSmall = false>
std::pair<int, int> Score(TScoringStageRun& run, const std::string& uci) {
    try {
        run.Make(uci);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        return {999, 999};
    }
    run.frame.m_bKingStageDone = 0;
    ScoreKingZoneAndLineStage<bSmall>(run.frame, run.facts, run.reply);
    return {run.frame.m_shCoarse, run.frame.m_shFine};
}

TEST(OrderingKingZone, SweepingRookJudgesPawnMovesAndLineBlocks) {
    struct Case {
        const char* fen;
        const char* white;
        const char* reply;
        int coarse;
    } cases[] = {
        // Pawn moves keep the sweep possible: double step +7, single step +5.
        {"k7/1p6/8/7K/8/8/3p4/7R w - - 0 1", "h5h4", "b7b5", 7},
        {"k7/1p6/8/7K/8/8/3p4/7R w - - 0 1", "h5h4", "b7b6", 5},
        // A promotion on a square the rook reaches and Black does not cover: +5.
        {"k7/1p6/8/7K/8/8/3p4/7R w - - 0 1", "h5h4", "d2d1q", 5},
        {"k7/1p6/8/7K/8/8/3p4/7R w - - 0 1", "h5h4", "d2d1r", 5},
        // The knight on e3 covers d1: a queen -2, any other piece -1.
        {"k7/1p6/8/7K/8/4n3/3p4/7R w - - 0 1", "h5h4", "d2d1q", -2},
        {"k7/1p6/8/7K/8/4n3/3p4/7R w - - 0 1", "h5h4", "d2d1n", -1},
        // No rook reaches d1 (the knight on b2 does not count): -2 / -1.
        {"k7/1p6/8/7K/8/8/1N1p3R/8 w - - 0 1", "h5h4", "d2d1q", -2},
        {"k7/1p6/8/7K/8/8/1N1p3R/8 w - - 0 1", "h5h4", "d2d1b", -1},
        // A pawn move that checks, or that captures, gets nothing; a plain push +5.
        {"k7/8/8/8/8/1p3p2/2P4P/6K1 w - - 0 1", "h2h3", "f3f2", 0},
        {"k7/8/8/8/8/1p3p2/2P4P/6K1 w - - 0 1", "h2h3", "b3c2", 0},
        {"k7/8/8/8/8/1p3p2/2P4P/6K1 w - - 0 1", "h2h3", "b3b2", 5},
        // The king itself: nothing.
        {"k7/1p6/8/7K/8/8/3p4/7R w - - 0 1", "h5h4", "a8b8", 0},
        // A piece onto the king's file or rank with nothing between: +3.
        {"4k3/8/8/8/8/r7/8/7K w - - 0 1", "h1g1", "a3e3", 3},
        {"4k3/8/8/8/8/r7/8/7K w - - 0 1", "h1g1", "a3a8", 3},
        {"4k3/8/8/8/8/r7/8/7K w - - 0 1", "h1g1", "a3b3", 0},
        {"4k3/8/4p3/8/8/r7/8/7K w - - 0 1", "h1g1", "a3e3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.reply);
        TScoringStageRun run(c.fen, 20, c.white, SH_SWEEPINGWHITEROOK);
        run.facts.m_bLightAnalysis = true;
        EXPECT_EQ(Score(run, c.reply), std::make_pair(c.coarse, 0));
        // The small shape scores the line terms alike.
        TScoringStageRun small(c.fen, 20, c.white, SH_SWEEPINGWHITEROOK);
        EXPECT_EQ(Score<true>(small, c.reply), std::make_pair(c.coarse, 0));
    }
    // A pawn marked as blocked that takes onto the king's file is judged as a
    // pawn (a capture: nothing), not as a piece blocking the line.
    {
        TScoringStageRun run("4k3/8/8/3p4/3PP3/8/8/7K w - - 0 1", 20, "h1g1", SH_SWEEPINGWHITEROOK);
        run.node->m_aBoard[Sq("d5")] = uint8_t(BP | BLOCKED_PAWN_MARK);
        EXPECT_EQ(Score(run, "d5e4"), std::make_pair(0, 0));
    }
    // Without the heuristic no line term.
    TScoringStageRun off("4k3/8/8/8/8/r7/8/7K w - - 0 1", 20, "h1g1");
    EXPECT_EQ(Score(off, "a3e3"), std::make_pair(0, 0));
}

TEST(OrderingKingZone, PieceLeavingTheKingsDiagonal) {
    // The bishop on e5 holds the diagonal a1-h8 of its king.
    const char* noHeavy = "7k/8/8/4b3/8/2N3B1/3P4/7K w - - 0 1";
    const char* withRook = "7k/8/8/4b3/8/2N3B1/R2P4/7K w - - 0 1";
    struct Case {
        const char* fen;
        const char* reply;
        bool traced;
        int coarse;
    } cases[] = {
        {noHeavy, "e5d4", true, 0},    // stays on the diagonal
        {noHeavy, "e5d6", true, -20},  // leaves the king's diagonals
        {noHeavy, "e5c3", true, -3},   // takes a knight worth 3, stays
        {noHeavy, "e5g3", true, -23},  // takes a bishop worth 3 and leaves
        {withRook, "e5g3", true, -22}, // a rook on the board: the bishop is worth 2
        {noHeavy, "e5d6", false, 0},   // another piece is traced
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.reply);
        TScoringStageRun run(c.fen, 20, "h1h2");
        run.facts.m_chMainDiagonalSquare = uint8_t(c.traced ? Sq("e5") : Sq("c3"));
        EXPECT_EQ(Score(run, c.reply), std::make_pair(c.coarse, 0));
        TScoringStageRun small(c.fen, 20, "h1h2");
        small.facts.m_chMainDiagonalSquare = run.facts.m_chMainDiagonalSquare;
        EXPECT_EQ(Score<true>(small, c.reply), std::make_pair(c.coarse, 0));
    }
}

// The edge heuristic on a deep node: the node's steps to the centre as the
// node analysis takes them.
TScoringStageRun& EdgeNode(TScoringStageRun& run, uint16_t flags112 = 0) {
    run.node->m_nFlags112 = uint16_t(run.node->m_nFlags112 | flags112);
    run.facts.m_nBlackKingStepsToCentre = CountBlackKingStepsToCentre(*run.node);
    return run;
}

TEST(OrderingKingZone, KingRoomFollowsTheStepsToTheCentre) {
    struct Case {
        const char* fen;
        const char* white;
        const char* reply;
        uint16_t flags112;
        int coarse;
        bool stageDone;
    } cases[] = {
        // The king steps nearer the centre box (a8 two steps, b7 one): -1, -2 in a long problem.
        {"k7/8/8/8/8/8/8/7K w - - 0 1", "h1g1", "a8b7", 0, -1, true},
        {"k7/8/8/8/8/8/8/7K w - - 0 1", "h1g1", "a8b7", 0x2, -2, true},
        // Farther from it: the score rises by the steps lost.
        {"8/1k6/8/8/8/8/8/7K w - - 0 1", "h1g1", "b7a8", 0, 1, true},
        {"8/1k6/8/8/8/8/8/7K w - - 0 1", "h1g1", "b7a8", 0x2, 2, true},
        // Walled in by its own men: a pawn move that opens the way gains four steps.
        {"kb6/pp5p/8/8/8/8/8/7K w - - 0 1", "h1g1", "b7b6", 0, -4, true},
        // Nothing changes and the centre stays out of reach: the king stage still runs.
        {"kb6/pp5p/8/8/8/8/8/7K w - - 0 1", "h1g1", "h7h6", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.reply);
        TScoringStageRun run(c.fen, 20, c.white, SH_KEEPKINGWITHINEXTEDGE);
        EdgeNode(run, c.flags112);
        EXPECT_EQ(Score(run, c.reply), std::make_pair(c.coarse, 0));
        EXPECT_EQ(run.frame.m_bKingStageDone, c.stageDone ? 1 : 0);
    }
}

TEST(OrderingKingZone, KingRoomGainUndoneByAWhiteCapture) {
    // The knight on b7 blocks its king's way a8-b7-c6; the white knight on e4
    // covers c5 and d6. Three steps before the reply, two after the knight left.
    // White's pawns keep the capture back on the board (a lone knight could not mate).
    const char* fen = "k7/1n6/8/8/4N3/8/5PP1/7K w - - 0 1";
    struct Case {
        const char* fen;
        const char* reply;
        int coarse;
    } cases[] = {
        // d6 is taken back and the white knight then covers b7: no gain.
        {fen, "b7d6", 0},
        // a5 is not attacked: the gain stands.
        {fen, "b7a5", -1},
        // The pawn on e7 defends d6: no trial, the gain stands.
        {"k7/1n2p3/8/8/4N3/8/5PP1/7K w - - 0 1", "b7d6", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.reply);
        TScoringStageRun run(c.fen, 20, "h1h2", SH_KEEPKINGWITHINEXTEDGE);
        EdgeNode(run);
        ASSERT_EQ(run.facts.m_nBlackKingStepsToCentre, 3);
        EXPECT_EQ(Score(run, c.reply), std::make_pair(c.coarse, 0));
        EXPECT_EQ(run.frame.m_bKingStageDone, 1);
    }
}

TEST(OrderingKingZone, KingRoomNeedsADeepLargeNodeWithoutWhiteHeavyPieces) {
    const char* bare = "k7/8/8/8/8/8/8/7K w - - 0 1";
    {
        TScoringStageRun run(bare, 20, "h1g1", SH_KEEPKINGWITHINEXTEDGE);
        EdgeNode(run).facts.m_bLightAnalysis = true;
        EXPECT_EQ(Score(run, "a8b7"), std::make_pair(0, 0));
        EXPECT_EQ(run.frame.m_bKingStageDone, 0);
    }
    {
        TScoringStageRun run(bare, 20, "h1g1", SH_KEEPKINGWITHINEXTEDGE);
        EdgeNode(run);
        EXPECT_EQ(Score<true>(run, "a8b7"), std::make_pair(0, 0));
        EXPECT_EQ(run.frame.m_bKingStageDone, 0);
    }
    {
        // Bit 0x800 of the node's m_nFlags114 turns the term off (set once
        // the reply is made: the move-maker reads that bit too).
        TScoringStageRun run(bare, 20, "h1g1", SH_KEEPKINGWITHINEXTEDGE);
        EdgeNode(run).Make("a8b7");
        run.node->m_nFlags114 = uint16_t(run.node->m_nFlags114 | 0x800);
        ScoreKingZoneAndLineStage<false>(run.frame, run.facts, run.reply);
        EXPECT_EQ(run.frame.m_shCoarse, 0);
        EXPECT_EQ(run.frame.m_bKingStageDone, 0);
    }
    {
        // A white rook on the board: the pawn move that opens the way gets nothing.
        TScoringStageRun run("kb6/pp5p/8/8/8/8/6R1/7K w - - 0 1", 20, "h1g1", SH_KEEPKINGWITHINEXTEDGE);
        EdgeNode(run);
        EXPECT_EQ(Score(run, "b7b6"), std::make_pair(0, 0));
        EXPECT_EQ(run.frame.m_bKingStageDone, 0);
    }
}

} // namespace

}  // namespace search_defence_ordering_scoring_king_zone_test
