// Tests on the sorted list of Black's replies.
#include <gtest/gtest.h>

#include "search/defence/move_list_tests.h"
#include "support/board_builder.h"

namespace search_defence_move_list_tests_test {

namespace {

TMove Reply(const char* from, const char* to, int score) {
    return MakeMove4(Sq(from), Sq(to), 0, uint8_t(int8_t(score)));
}

TEST(AreAllMovesBySamePiece, FirstPieceUpToTheDroppedReplies) {
    const TChessboard b = BoardWithPieces("Kh1 kh8 ra1 nc5 pd7");
    TMove list[3] = {Reply("a1", "b1", 0), Reply("a1", "a2", 3), Reply("c5", "b3", 127)};
    EXPECT_TRUE(AreAllMovesBySamePiece(b, list, 3));
    list[2].score = 5;
    EXPECT_FALSE(AreAllMovesBySamePiece(b, list, 3));
    EXPECT_TRUE(AreAllMovesBySamePiece(b, list, 1));
    TMove pawn[1] = {Reply("d7", "d6", 0)};
    EXPECT_FALSE(AreAllMovesBySamePiece(b, pawn, 1));
    TMove dropped[1] = {Reply("a1", "a2", 127)};
    EXPECT_FALSE(AreAllMovesBySamePiece(b, dropped, 1));
    // A pawn marked as blocked that can only take is a pawn all the same.
    TChessboard marked = BoardWithPieces("Kh1 kh8 pd7 Nc6 Ne6");
    marked.m_aBoard[Sq("d7")] |= BLOCKED_PAWN_MARK;
    TMove takes[2] = {Reply("d7", "c6", 0), Reply("d7", "e6", 0)};
    EXPECT_FALSE(AreAllMovesBySamePiece(marked, takes, 2));
}

struct Expected {
    const char* to;
    int score;
};

// Scores of the moves after the call, looked up by their to-square.
int ScoreOf(const TMove* list, int n, const char* to) {
    for (int i = 0; i < n; ++i)
        if (list[i].to == Sq(to)) return list[i].SignedScore();
    return 1000;
}

TEST(PreferMovesNextToWhiteKing, CornerKing) {
    const TChessboard b = BoardWithPieces("Ka1 kh8 rh2 nh5");
    TMove list[4] = {Reply("h2", "h1", 0), Reply("h2", "b2", 1), Reply("h5", "b1", 2), Reply("h2", "a2", 10)};
    // The rook's moves to h1 and b2 are not beside the king on its rank or file.
    PreferMovesNextToWhiteKing(b, list, 4);
    EXPECT_EQ(ScoreOf(list, 4, "a2"), -8);
    EXPECT_EQ(ScoreOf(list, 4, "b1"), 2); // another piece
    EXPECT_EQ(ScoreOf(list, 4, "h1"), 0);
    EXPECT_EQ(ScoreOf(list, 4, "b2"), 1);
    EXPECT_EQ(list[0].to, Sq("a2"));

    // A lowered reply moves ahead of the others.
    const TChessboard r = BoardWithPieces("Ka1 kh8 rb8");
    TMove both[2] = {Reply("b8", "b7", 0), Reply("b8", "b1", 4)};
    PreferMovesNextToWhiteKing(r, both, 2);
    EXPECT_EQ(ScoreOf(both, 2, "b1"), -14);
    EXPECT_EQ(both[0].to, Sq("b1"));
}

TEST(PreferMovesNextToWhiteKing, DecrementsByEdgeDistance) {
    struct Case {
        const char* king;
        Expected moves[6];
    };
    const Case cases[] = {
        // King a1: b1 by the file rule, a2 by the rank rule.
        {"a1", {{"b1", -18}, {"a2", -18}, {"b2", 0}, {"c1", 0}, {"a3", 0}, {"h7", 0}}},
        // King c3: both coordinates two from the edge.
        {"c3", {{"b3", -5}, {"d3", -5}, {"c2", -5}, {"c4", -5}, {"b2", 0}, {"d4", 0}}},
        // King d4: only the fallback applies, never to diagonal neighbours.
        {"d4", {{"c4", -4}, {"e4", -4}, {"d3", -4}, {"d5", -4}, {"c3", 0}, {"e5", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.king);
        const TChessboard b = BoardWithPieces(std::string("K") + c.king + " kh8 rg6");
        TMove list[6];
        for (int i = 0; i < 6; ++i)
            list[i] = Reply("g6", c.moves[i].to, 0);
        PreferMovesNextToWhiteKing(b, list, 6);
        for (const Expected& e : c.moves)
            EXPECT_EQ(ScoreOf(list, 6, e.to), e.score) << e.to;
    }
}

TEST(PreferMovesNextToWhiteKing, FloorAndDroppedReplies) {
    const TChessboard b = BoardWithPieces("Ka1 kh8 rg6 nf6");
    TMove list[4] = {Reply("g6", "b1", -126), Reply("g6", "g1", -127), Reply("f6", "a2", 0),
                     Reply("g6", "a2", 127)};
    list[3].score = 127;
    PreferMovesNextToWhiteKing(b, list, 4);
    EXPECT_EQ(list[0].to, Sq("b1"));
    EXPECT_EQ(list[0].SignedScore(), -128);
    EXPECT_EQ(list[1].to, Sq("g1"));
    EXPECT_EQ(list[2].from, Sq("f6"));
    EXPECT_EQ(list[2].SignedScore(), 0);
    EXPECT_EQ(list[3].score, 127); // the dropped reply stays dropped and last
}

// A reply already at the floor is not lowered, so the edge rule has changed
// nothing and the neighbours on the king's file get the fallback.
TEST(PreferMovesNextToWhiteKing, FloorReplyLeavesTheFallback) {
    const TChessboard b = BoardWithPieces("Ka4 kh8 rg6");
    TMove list[3] = {Reply("g6", "b4", -128), Reply("g6", "a3", 0), Reply("g6", "a5", 2)};
    PreferMovesNextToWhiteKing(b, list, 3);
    EXPECT_EQ(ScoreOf(list, 3, "b4"), -128);
    EXPECT_EQ(ScoreOf(list, 3, "a3"), -4);
    EXPECT_EQ(ScoreOf(list, 3, "a5"), -2);
    EXPECT_EQ(list[0].to, Sq("b4"));
}

TEST(PreferMovesNextToWhiteKing, NothingChangedKeepsTheOrder) {
    const TChessboard b = BoardWithPieces("Kd4 kh8 rg6");
    TMove list[3] = {Reply("g6", "g1", 5), Reply("g6", "h6", -3), Reply("g6", "a6", 1)};
    PreferMovesNextToWhiteKing(b, list, 3);
    EXPECT_EQ(list[0].to, Sq("g1"));
    EXPECT_EQ(list[1].to, Sq("h6"));
    EXPECT_EQ(list[2].to, Sq("a6"));
}

} // namespace

}  // namespace search_defence_move_list_tests_test
