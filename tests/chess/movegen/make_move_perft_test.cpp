// The move-makers over whole trees: published perft counts with the replay
// form and, at every node, the derived fields against a recomputation.
#include <gtest/gtest.h>

#include <string>

#include "chess/movegen/perft.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"
#include "support/perft_positions.h"

namespace chess_movegen_make_move_perft_test {

namespace {

TEST(MoveMakerPerft, PublishedCountsAndDerivedFields) {
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 11);
        for (int depth = 1; depth <= 2; ++depth) EXPECT_EQ(Perft(root, depth), p.counts[depth - 1]) << p.name;
        int mismatches = 0;
        std::string first;
        EXPECT_EQ(WalkComparingWithRecount(root, 3, mismatches, first), p.counts[2]) << p.name;
        EXPECT_EQ(mismatches, 0) << p.name << ": " << first;
    }
}

// Counting the last ply from the filtered list gives the published counts
// too, the root in check and out of it.
TEST(MoveMakerPerft, LastPlyCountedFromTheFilteredList) {
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 11);
        for (int depth = 1; depth <= 3; ++depth)
            EXPECT_EQ(Perft(root, depth, TPerftLastPly::Filtered), p.counts[depth - 1]) << p.name << " " << depth;
    }
}

TEST(MoveMakerPerft, EndgameToDepthFour) {
    const PerftPosition& p = PublishedPerftPositions()[2];
    TStandaloneBoard root;
    SetRootFromFEN(root, p.fen, 11);
    EXPECT_EQ(Perft(root, 4), p.counts[3]);
}

// A rook or king that went away and came back has lost its castling though
// the board is the root's again: the last ply, counted by making every move
// and from the filtered list, leaves that castling out. The root has 26
// moves: 10 for the a1 rook, 9 for the h1 rook, 5 king steps and both
// castlings.
TEST(MoveMakerPerft, CastlingLostOnTheWayIsNotCounted) {
    struct Case {
        const char* moves[4];
        uint64_t count;
    };
    const Case cases[] = {
        {{"h1-h2", "a8-a7", "h2-h1", "a7-a8"}, 25},
        {{"a1-a2", "h8-h7", "a2-a1", "h7-h8"}, 25},
        {{"e1-d1", "e8-d8", "d1-e1", "d8-e8"}, 24},
    };
    for (const Case& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 11);
        ASSERT_EQ(Perft(root, 1), 26u);
        TChessboard* node = &root;
        for (const char* move : c.moves) node = &PlayByHand(*node, move);
        EXPECT_EQ(Perft(*node, 1), c.count) << c.moves[0];
        EXPECT_EQ(Perft(*node, 1, TPerftLastPly::Filtered), c.count) << c.moves[0];
    }
}

} // namespace

}  // namespace chess_movegen_make_move_perft_test
