// The white-pawn capture terms of the defence ordering on single replies.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "scoring_stage_fixture.h"
#include "search/defence/ordering/scoring_pawn_captures.h"

namespace search_defence_ordering_scoring_pawn_captures_test {

namespace {

std::pair<int, int> Score(TScoringStageRun& run, const std::string& uci) {
    run.Make(uci);
    ScoreWhitePawnCapture(run.frame, run.facts, run.reply);
    return {run.frame.m_shCoarse, run.frame.m_shFine};
}

TEST(OrderingPawnCaptures, PawnTakenBelowTheSeventhRank) {
    // A white rook keeps White's officer count above 0: only the rank term.
    const char* fen = "4r2k/8/8/4P3/8/8/7P/R6K w - - 0 1";
    TScoringStageRun run(fen, 20, "h2h3");
    EXPECT_EQ(Score(run, "e8e5"), std::make_pair(0, 3));
    // Long-problem mode: no term.
    TScoringStageRun longMode(fen, 20, "h2h3");
    longMode.node->m_nFlags112 |= 0x2;
    EXPECT_EQ(Score(longMode, "e8e5"), std::make_pair(0, 0));
}

TEST(OrderingPawnCaptures, SeventhRankPawnByWhitesHeavyPieces) {
    // The black rook takes the g7 pawn whose promotion square g8 Black cannot
    // reach. The last case puts the black king on h7, next to g8: the
    // promotion is no longer secure and the capture earns nothing for it.
    struct Case {
        const char* fen;
        int fine;
    } cases[] = {
        {"k7/r5P1/8/8/8/8/7P/1KN5 w - - 0 1", -10}, // no rook, no queen after the capture
        {"k7/r5P1/8/8/8/8/7P/1K5R w - - 0 1", -6},  // a rook but no queen
        {"k7/r5P1/8/8/7Q/8/7P/1K6 w - - 0 1", 0},   // a queen
        {"8/r5Pk/8/8/8/8/7P/1KN5 w - - 0 1", 0},    // the king guards g8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TScoringStageRun run(c.fen, 20, "h2h3");
        ASSERT_GT(run.facts.m_nWhiteOfficers, 0); // the king-and-pawns term stays out
        EXPECT_EQ(Score(run, "a7g7"), std::make_pair(0, c.fine));
    }
}

TEST(OrderingPawnCaptures, KingAndPawnsOnlyRetakeDecides) {
    // White has king and pawns only; the black rook takes d4.
    struct Case {
        const char* fen;
        const char* whiteMove;
        bool minimal;
        const char* freePawn; // the node's free white pawn, "" none
        std::pair<int, int> score;
    } cases[] = {
        // The white king retakes on d4: only the rank term.
        {"3r3k/8/8/8/3P4/4K3/6P1/8 w - - 0 1", "e3e4", false, "", {0, 3}},
        // The same under the minimal analysis: the retake is not asked.
        {"3r3k/8/8/8/3P4/4K3/6P1/8 w - - 0 1", "e3e4", true, "", {0, 2}},
        // No retake (the king stands far away): -1 on the fine score ...
        {"3r3k/8/8/8/3P4/8/6P1/K7 w - - 0 1", "a1b1", false, "g2", {0, 2}},
        // ... and on the coarse score on the free pawn's rank.
        {"3r3k/8/8/8/3P4/8/6P1/K7 w - - 0 1", "a1b1", false, "d4", {-1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.freePawn);
        TScoringStageRun run(c.fen, 20, c.whiteMove);
        ASSERT_EQ(run.facts.m_nWhiteOfficers, 0);
        run.facts.m_bMinimalAnalysis = c.minimal;
        if (*c.freePawn) {
            run.facts.m_chFreeWhitePawn = uint8_t(Sq(c.freePawn));
            run.facts.m_chFreeWhitePawnRank = int8_t(RankOf(Sq(c.freePawn)));
        }
        EXPECT_EQ(Score(run, "d8d4"), c.score);
    }
}

} // namespace

}  // namespace search_defence_ordering_scoring_pawn_captures_test
