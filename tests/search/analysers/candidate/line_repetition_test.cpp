// Repetitions and tempo marks of an analysed line, and the spare White move
// that skips a repeating move.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "problems/problem.h"
#include "search/analysers/candidate/candidate_move.h"
#include "search/analysers/candidate/line_repetition.h"
#include "search/analysers/candidate/safe_white_move.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"
#include "support/search_fixture.h"

namespace search_analysers_candidate_line_repetition_test {

namespace {

// Plays the moves one after another from `node`; returns the last node.
TChessboard& PlayLine(TSearchFixture& f, TChessboard& node, std::initializer_list<const char*> moves) {
    TChessboard* n = &node;
    for (const char* m : moves)
        n = &f.Play(*n, m);
    return *n;
}

TEST(LineRepetition, KingsGoingBackAndForth) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/p7/8/8/8/8/P7/6K1 w - - 0 1", 15);
    TChessboard& back = PlayLine(f, root, {"g1h1", "h8g8", "h1g1", "g8h8"});
    EXPECT_TRUE(RepeatsEarlierPosition(f.Play(back, "g1h1")));
    // A pawn move among the four: no repetition.
    TChessboard& pawn = PlayLine(f, root, {"g1h1", "a7a6", "h1g1", "h8g8"});
    EXPECT_FALSE(RepeatsEarlierPosition(f.Play(pawn, "g1h1")));
}

// The candidate-move analyser looks for a repeating move in the later
// relaxation stages, and in every stage while a trial search runs.
TEST(LineRepetition, CandidateAnalysisTestsRepetitionInTrialSearches) {
    struct TCase {
        uint8_t stage;
        uint8_t trial;
        bool repeats;
    } cases[] = {{0, 0, false}, {0, 1, true}, {2, 0, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + " " + std::to_string(c.trial));
        TSearchFixture f;
        TChessboard& root = f.SetRoot("7k/p7/8/8/8/8/P7/6K1 w - - 0 1", 15, c.stage);
        TChessboard& back = PlayLine(f, root, {"g1h1", "h8g8", "h1g1", "g8h8"});
        f.problem.m_bTrialSearch = c.trial;
        TMoveAnalysis record;
        InitMoveAnalysis(record, Mv("g1", "h1"), 0, -1, 0);
        const int16_t result =
            AnalyseCandidateMove<TAnalyserInstance::PlainSingle>(&back, record, false, false, false, true);
        EXPECT_EQ(record.m_bRepetition, c.repeats ? 1 : 0);
        if (c.repeats) EXPECT_EQ(result, 127);
        f.problem.m_bTrialSearch = 0;
    }
}

TEST(LineRepetition, BlackCastlingRightsMustAgree) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("r3k3/8/8/8/8/8/8/1n4K1 w q - 0 1", 15);
    // The rook left a8 and came back: the right to castle is gone.
    TChessboard& rook = PlayLine(f, root, {"g1h1", "a8b8", "h1g1", "b8a8"});
    EXPECT_FALSE(RepeatsEarlierPosition(f.Play(rook, "g1h1")));
    TChessboard& knight = PlayLine(f, root, {"g1h1", "b1c3", "h1g1", "c3b1"});
    EXPECT_TRUE(RepeatsEarlierPosition(f.Play(knight, "g1h1")));
}

TEST(LineRepetition, OutsideTheStipulationNothingRepeats) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/p7/8/8/8/8/P7/6K1 w - - 0 1", 15);
    TChessboard& back = PlayLine(f, root, {"g1h1", "h8g8", "h1g1", "g8h8"});
    f.problem.m_nPliesCopy = 13; // the first occurrence, with 14 plies left, lies beyond it
    EXPECT_FALSE(RepeatsEarlierPosition(f.Play(back, "g1h1")));
}

TEST(LineRepetition, TempoMarks) {
    TSearchFixture f;
    // White's king walks a triangle while Black's goes there and back: five
    // plies up stands the same board with White to move.
    TChessboard& root = f.SetRoot("7k/p7/8/8/8/8/P7/K7 w - - 0 1", 21);
    TChessboard& n = PlayLine(f, root, {"a1b1", "h8g8", "b1b2", "g8h8"});
    TChessboard& child = f.Play(n, "b2a1");
    EXPECT_EQ(GetChildTempoMark(child), 21);
    EXPECT_EQ(GetNodeTempoMark(child), 1);
    f.problem.m_nPliesCopy = 19; // the root lies beyond the stipulation
    EXPECT_EQ(GetChildTempoMark(child), 0);
    EXPECT_EQ(GetNodeTempoMark(child), 0);
    f.problem.m_nPliesCopy = 21;
    // Ten plies of reversible moves without an identical position: mark 1.
    TChessboard& walk =
        PlayLine(f, root, {"a1b1", "h8g8", "b1c1", "g8f8", "c1d1", "f8e8", "d1e1", "e8d8", "e1f1", "d8c8"});
    EXPECT_EQ(GetChildTempoMark(f.Play(walk, "f1g1")), 1);
    EXPECT_EQ(GetChildTempoMark(f.Play(walk, "a2a3")), 0); // a pawn move
    EXPECT_EQ(GetChildTempoMark(root), 0);                 // no history
    // The analysed node's own mark counts only when the child has none: after
    // the king step both walks pass nine plies, yet only the child is marked;
    // after the pawn move the node keeps its mark.
    const TTempoMarks king = GetTempoMarks(f.Play(walk, "f1g1"));
    EXPECT_EQ(king.nChild, 1);
    EXPECT_EQ(king.nNode, 0);
    EXPECT_EQ(GetNodeTempoMark(walk), 1);
    const TTempoMarks pawn = GetTempoMarks(f.Play(walk, "a2a3"));
    EXPECT_EQ(pawn.nChild, 0);
    EXPECT_EQ(pawn.nNode, 1);
}

// A quiet promotion leaves a knight on its to-square, yet a pawn went: no
// position above it can come back, so the tempo walk ends there instead of
// passing nine plies of reversible-looking moves.
TEST(LineRepetition, AQuietPromotionEndsTheTempoWalk) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/pP6/8/8/8/8/R7/K7 w - - 0 1", 21);
    TChessboard& promoted = PlayLine(
        f, root, {"a1b1", "h8g8", "b1c1", "g8f8", "b7b8n", "f8e8", "c1d1", "e8d8", "d1e1", "d8c8"});
    TChessboard& child = f.Play(promoted, "e1f1");
    EXPECT_EQ(GetChildTempoMark(child), 0);
    EXPECT_EQ(GetNodeTempoMark(child), 0);
    EXPECT_FALSE(RepeatsEarlierPosition(child));
    // The same walk with a king move in the promotion's place passes nine plies.
    TChessboard& kings = PlayLine(
        f, root, {"a1b1", "h8g8", "b1c1", "g8f8", "c1d1", "f8e8", "d1e1", "e8d8", "e1f1", "d8e7"});
    EXPECT_EQ(GetChildTempoMark(f.Play(kings, "f1g1")), 1);
}

TEST(HasSafeUnrepeatedWhiteMove, ARepeatingMoveIsSkipped) {
    TSearchFixture f;
    // White's only move that counts is Ra1-a2 (the pawn is blocked, king steps do not count).
    TChessboard& root = f.SetRoot("7k/8/8/8/p7/P7/8/RK6 w - - 0 1", 15);
    EXPECT_TRUE(HasSafeUnrepeatedWhiteMove(root, 255, 0));
    TChessboard& back = PlayLine(f, root, {"a1a2", "h8g8", "a2a1", "g8h8"});
    EXPECT_FALSE(HasSafeUnrepeatedWhiteMove(back, 255, 0));
    EXPECT_TRUE(TestWhiteKingMoveLines(back, 255, 0)); // the plain test has no repetition rule
}

TEST(HasSafeUnrepeatedWhiteMove, BlackToMovePassesUnlessInCheck) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("6k1/8/8/8/8/8/8/K6R w - - 0 1", 15);
    TChessboard& checked = f.Play(root, "h1g1");
    ASSERT_NE(checked.m_chBlackCheck, -1);
    TChessboard& next = *NextStackRecord(checked);
    const TNodeSnapshot untouched(next);
    EXPECT_FALSE(HasSafeUnrepeatedWhiteMove(checked, 255, 0));
    EXPECT_FALSE(TestWhiteKingMoveLines(checked, 255, 0));
    EXPECT_EQ(untouched.Differences(next), "");
    TChessboard& blackToMove = f.Play(root, "a1b1");
    EXPECT_TRUE(HasSafeUnrepeatedWhiteMove(blackToMove, 255, 0)); // Black passes, the rook moves
}

TEST(KingStepUnmasksLine, OnlyOffTheLineWithALinePieceBehind) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("4k3/8/8/8/4K3/8/8/4R3 w - - 0 1", 15);
    EXPECT_TRUE(KingStepUnmasksLine(root, MakeMove4(Sq("e4"), Sq("d4"))));
    EXPECT_FALSE(KingStepUnmasksLine(root, MakeMove4(Sq("e4"), Sq("e5")))); // along the file
    TChessboard& r2 = f.SetRoot("4k3/8/8/8/4K3/8/8/3R4 w - - 0 1", 15);
    EXPECT_FALSE(KingStepUnmasksLine(r2, MakeMove4(Sq("e4"), Sq("d4"))));
}

} // namespace

}  // namespace search_analysers_candidate_line_repetition_test
