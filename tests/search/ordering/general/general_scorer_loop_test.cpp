// The general scorer's loop on real positions: refused moves are cut, a
// mating move goes first, an empty list stays empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/ordering/general/general_scorer.h"
#include "support/search_fixture.h"

namespace search_ordering_general_general_scorer_loop_test {

namespace {

std::vector<TMove> Moves(std::initializer_list<const char*> ucis) {
    std::vector<TMove> moves;
    for (const char* u : ucis)
        moves.push_back(MoveFromUci(u));
    return moves;
}

int Score(TChessboard& node, std::vector<TMove>& moves, uint8_t& hints, bool& handOver) {
    WhiteMoveSortFacts facts;
    hints = 0;
    return ScoreWhiteMovesGeneral(node, int(moves.size()), moves.data(), facts, hints, handOver);
}

TEST(GeneralScorerLoop, EmptyListKeepsNothing) {
    TSearchFixture f;
    f.SetRoot("k7/8/1K6/8/8/8/8/7R w - - 0 1", 3);
    std::vector<TMove> moves;
    uint8_t hints = 0;
    bool handOver = true;
    EXPECT_EQ(Score(*f.root, moves, hints, handOver), 0);
    EXPECT_FALSE(handOver);
    EXPECT_EQ(f.data->m_bGeneralScoring, 1);
}

TEST(GeneralScorerLoop, RefusedMovesAreDroppedAndCut) {
    TSearchFixture f;
    f.SetRoot("k7/8/8/8/8/8/r2R3K/8 w - - 0 1", 3);
    // The rook is pinned along the second rank.
    std::vector<TMove> moves = Moves({"d2d5", "d2d8", "d2d1"});
    uint8_t hints = 0;
    bool handOver = false;
    EXPECT_EQ(Score(*f.root, moves, hints, handOver), 0);
    for (const TMove& m : moves)
        EXPECT_EQ(m.score, SCORE_DROPPED) << TSearchFixture::MoveText(m);
    EXPECT_EQ(hints, 0);
}

TEST(GeneralScorerLoop, MateInOneGoesFirstAndRefusedMovesGoLast) {
    TSearchFixture f;
    f.SetRoot("k7/8/1K6/8/8/8/8/7R w - - 0 1", 3);
    std::vector<TMove> moves = Moves({"h1h2", "b6b7", "b6c6", "h1a1", "h1h8"});
    uint8_t hints = 0;
    bool handOver = false;
    // A thread's dealt list in the hand-over fields is there again afterwards.
    TMove dealt[1] = {MoveFromUci("b6c6")};
    f.data->m_nHandOverCount = 1;
    f.data->m_pHandOverMoves = dealt;
    ASSERT_EQ(Score(*f.root, moves, hints, handOver), 4);
    EXPECT_EQ(TSearchFixture::MoveText(moves[0]), "h1h8");
    EXPECT_EQ(moves[0].score, 0);
    EXPECT_NE(moves[0].promo & 0x80, 0) << "a move of value 0 is marked";
    EXPECT_GE(hints, 1);
    EXPECT_EQ(TSearchFixture::MoveText(moves[4]), "b6b7");
    EXPECT_EQ(moves[4].score, SCORE_DROPPED);
    for (int i = 1; i < 4; ++i)
        EXPECT_LT(moves[i].score, SCORE_DROPPED);
    EXPECT_EQ(f.data->m_nHandOverCount, 1);
    EXPECT_EQ(f.data->m_pHandOverMoves, dealt);
}

// What a move takes, and its value on the scorer's scale: an en-passant
// capture takes the pawn beside its empty arrival square.
TEST(GeneralScorerLoop, NotesTheManAMoveTakes) {
    struct Case {
        const char* fen;
        const char* move;
        uint8_t mover, captured, moverValue, captureValue;
    } cases[] = {
        {"k7/8/8/3pP3/8/8/8/K7 w - d6 0 1", "e5d6", WP, BP, 1, 1}, // en passant
        {"k7/8/3n4/4P3/8/8/8/K7 w - - 0 1", "e5d6", WP, BN, 1, 3}, // no queen or rook: 3
        {"k7/8/3n4/4P3/8/8/8/K6R w - - 0 1", "e5d6", WP, BN, 1, 2},
        {"k7/8/8/4P3/8/8/8/K7 w - - 0 1", "e5e6", WP, EMPTY, 1, 0},
        {"k7/8/8/8/8/8/8/K2R3r w - - 0 1", "d1h1", WR, BR, 5, 3},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(c.fen, 3);
        TGeneralScoredMove m;
        m.move = MoveFromUci(c.move);
        NoteMoverAndCapture(node, m);
        EXPECT_EQ(m.chMover, c.mover) << c.fen;
        EXPECT_EQ(m.chCaptured, c.captured) << c.fen;
        EXPECT_EQ(m.nMoverValue, c.moverValue) << c.fen;
        EXPECT_EQ(m.nCaptureValue, c.captureValue) << c.fen;
    }
}

// A stalemating quiet move is useless: it keeps its place among the kept
// moves but goes behind every move with a computed score.
TEST(GeneralScorerLoop, StalemateIsUselessButKept) {
    TSearchFixture f;
    f.SetRoot("k7/8/2K5/8/8/8/8/1R6 w - - 0 1", 3);
    std::vector<TMove> moves = Moves({"b1b7", "b1b2", "c6c5"});
    uint8_t hints = 0;
    bool handOver = false;
    ASSERT_EQ(Score(*f.root, moves, hints, handOver), 3);
    EXPECT_EQ(TSearchFixture::MoveText(moves[2]), "b1b7"); // Rb7, guarded by the king, stalemates
    EXPECT_EQ(moves[2].score, SCORE_USELESS);
}

} // namespace

}  // namespace search_ordering_general_general_scorer_loop_test
