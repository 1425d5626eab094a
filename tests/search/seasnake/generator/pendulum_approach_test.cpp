#include "search/seasnake/generator/pendulum_approach.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "chess/board/search_data.h"
#include "chess/movegen/movegen_black.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"

namespace search_seasnake_generator_pendulum_approach_test {

namespace {

std::vector<MoveTuple> Sorted(std::vector<MoveTuple> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(GenerateBlackMovesTowardSquare, DirectMovesByPiece) {
    const struct {
        const char* fen;
        const char* from;
        const char* target;
        std::vector<MoveTuple> expected; // any order
    } cases[] = {
        // The king two steps away: the common neighbours White does not attack.
        {"4k3/8/8/8/8/8/8/K2R4 b - - 0 1", "e8", "e6", {M("e8", "e7"), M("e8", "f7")}},
        {"8/4k3/8/8/8/8/8/K7 b - - 0 1", "e7", "e6", {}}, // already next to it
        // Castling short brings the rook to f8, which sees f3.
        {"4k2r/8/8/8/8/8/8/K7 b k - 0 1", "e8", "f3", {M("e8", "g8")}},
        {"4k2r/8/8/8/8/5P2/8/K7 b k - 0 1", "e8", "f2", {}}, // the pawn on f3 is in the way
        // A knight: jumps that are a knight jump from the target.
        {"6nk/8/8/8/8/8/8/K7 b - - 0 1", "g8", "g4", {M("g8", "f6"), M("g8", "h6")}},
        // A pawn: the step next to a target one file aside, two ranks down.
        {"7k/8/8/8/3p4/8/8/K7 b - - 0 1", "d4", "e2", {M("d4", "d3")}},
        // ... a capture onto the middle square for a target two files aside.
        {"7k/8/8/8/3p4/4N3/8/K7 b - - 0 1", "d4", "f2", {M("d4", "e3")}},
        // ... the double step from the seventh rank.
        {"7k/3p4/8/8/8/8/8/K7 b - - 0 1", "d7", "e4", {M("d7", "d5")}},
        // ... a knight promotion that attacks the target.
        {"7k/8/8/8/8/8/1p6/4K3 b - - 0 1", "b2", "c3", {M("b2", "b1", 16)}},
        // A rook off the target's lines: the two corners.
        {"7k/8/2r5/8/8/8/8/K7 b - - 0 1", "c6", "e4", {M("c6", "e6"), M("c6", "c4")}},
        // ... on its file with one white man between: the capture.
        {"7k/8/2r5/8/2N5/8/8/K7 b - - 0 1", "c6", "c2", {M("c6", "c4")}},
        // A knight pinned to its king moves nowhere.
        {"4k3/4n3/8/8/8/8/8/K3R3 b - - 0 1", "e7", "g4", {}},
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 10);
        TMove out[kTowardMovesRoom];
        const uint8_t n = GenerateBlackMovesTowardSquare(b, Sq(c.from), Sq(c.target), out);
        EXPECT_EQ(Sorted(Tuples(out, n)), Sorted(c.expected)) << c.fen << " " << c.from << " -> " << c.target;
    }
}

TEST(GenerateBlackMovesTowardSquare, DiscoveryMoves) {
    TStandaloneBoard b;
    TMove out[kTowardMovesRoom], all[32];
    // A rook between a bishop and the target on a diagonal: all its moves.
    SetRootFromFEN(b, "b6k/8/2r5/8/8/8/8/K7 b - - 0 1", 10);
    uint8_t n = GenerateBlackMovesTowardSquare(b, Sq("c6"), Sq("e4"), out);
    uint8_t k = GenerateBlackPieceMoves(b, Sq("c6"), all);
    EXPECT_EQ(Sorted(Tuples(out, n)), Sorted(Tuples(all, k)));
    // A queen there opens nothing: only the squares from which it sees e4.
    SetRootFromFEN(b, "b6k/8/2q5/8/8/8/8/K7 b - - 0 1", 10);
    n = GenerateBlackMovesTowardSquare(b, Sq("c6"), Sq("e4"), out);
    for (uint8_t i = 0; i < n; ++i) EXPECT_NE(out[i].to, Sq("c7"));
    EXPECT_GT(n, 0);
    // A knight between a rook and the target on a rank: the jumps off the rank.
    SetRootFromFEN(b, "7k/8/8/r2n4/8/8/8/K7 b - - 0 1", 10);
    n = GenerateBlackMovesTowardSquare(b, Sq("d5"), Sq("g5"), out);
    k = GenerateBlackPieceMoves(b, Sq("d5"), all);
    EXPECT_EQ(n, k); // no knight jump stays on the rank
    // A bishop between a rook and the target: on a rank, and on a file alike.
    SetRootFromFEN(b, "7k/8/8/r2b4/8/8/8/K7 b - - 0 1", 10);
    n = GenerateBlackMovesTowardSquare(b, Sq("d5"), Sq("g5"), out);
    k = GenerateBlackPieceMoves(b, Sq("d5"), all);
    EXPECT_EQ(n, k);
    SetRootFromFEN(b, "3r3k/8/8/3b4/8/8/8/K7 b - - 0 1", 10);
    n = GenerateBlackMovesTowardSquare(b, Sq("d5"), Sq("d2"), out);
    k = GenerateBlackPieceMoves(b, Sq("d5"), all);
    EXPECT_EQ(n, k);
}

void SetPendulum(TChessboard& node, const char* square2, const char* square1, uint8_t piece) {
    SeaSnakeRecord& r = node.m_pSearchData->m_SeaSnake;
    ClearSeaSnakeRecord(r);
    r.m_chPendulumSquare2 = uint8_t(Sq(square2));
    r.m_chPendulumSquare1 = uint8_t(Sq(square1));
    r.m_chPendulumPiece = piece;
}

TEST(IsKingSquareSafeFromPendulum, SwingsThatCannotHappenAndDirectAttacks) {
    const struct {
        const char* fen;
        uint8_t piece;
        const char* square;
        bool expected;
    } cases[] = {
        {"7k/8/8/3b4/8/8/8/K7 b - - 0 1", BN, "g6", true},     // no pendulum piece on its squares
        {"7k/5p2/8/3b4/8/8/8/K7 b - - 0 1", BB, "g6", true},   // square 1 holds a black pawn
        {"7k/8/4P3/3b4/8/8/8/K7 b - - 0 1", BB, "g6", true},   // the swing is blocked on e6
        {"7k/8/8/3b4/8/8/8/K7 b - - 0 1", BB, "g6", false},    // from f7 the bishop hits g6
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 10);
        SetPendulum(b, "d5", "f7", c.piece);
        EXPECT_EQ(IsKingSquareSafeFromPendulum(b, FileOf(Sq(c.square)), RankOf(Sq(c.square))), c.expected) << c.fen;
    }
    // The king on e3 goes for the pawn on e4 while the bishop swings h5-f7.
    // From f7 its only way towards e4 takes the pawn on d5 (with check), and
    // White has no answer to a capture; with that way shut nothing threatens.
    const struct {
        const char* fen;
        bool expected;
    } approaches[] = {
        {"7k/8/8/3P1N1b/4p3/4K3/8/R7 b - - 0 1", false},
        {"7k/8/4p3/5N1b/4p3/4K3/8/R7 b - - 0 1", true},
    };
    for (const auto& c : approaches) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 10);
        SetPendulum(b, "h5", "f7", BB);
        EXPECT_EQ(IsKingSquareSafeFromPendulum(b, FileOf(Sq("e4")), RankOf(Sq("e4"))), c.expected) << c.fen;
    }
}

TEST(WhiteAnswersApproachMove, QuickMateFirstThenCaptures) {
    const struct {
        const char* fen;
        const char* move;
        int expected;
    } cases[] = {
        {"k7/8/1K6/8/8/8/r7/7R b - - 0 1", "a2-a3", 1},  // Rh8 mate answers
        {"k7/8/1K6/8/8/P7/r7/7R b - - 0 1", "a2-a3", 1}, // ... even after a capture
        {"k7/8/8/8/8/1P6/1r6/4K3 b - - 0 1", "b2-b3", 0}, // a capture without a quick mate
    };
    for (const auto& c : cases) {
        AfterMove after(c.fen, c.move);
        EXPECT_EQ(WhiteAnswersApproachMove(*after.node, after.node->m_LastMove), c.expected)
            << c.fen;
    }
}

TEST(WhiteAnswersApproachMove, LastPlyAnswersOnlyByMate) {
    const struct {
        const char* fen;
        const char* move;
        int expected;
    } cases[] = {
        {"k7/8/1K6/8/8/8/r7/7R b - - 0 1", "a2-a3", 1}, // Rh8 mate with the last ply
        {"k7/8/8/8/8/8/r7/4K3 b - - 0 1", "a2-a3", 0},  // no mate: no quiet move answers
    };
    for (const auto& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 2); // White has one ply left after the black move
        TChessboard& node = PlayByHand(root, c.move);
        ASSERT_EQ(node.m_nPlies, 1) << c.fen;
        EXPECT_EQ(WhiteAnswersApproachMove(node, node.m_LastMove), c.expected) << c.fen;
    }
}

} // namespace

}  // namespace search_seasnake_generator_pendulum_approach_test
