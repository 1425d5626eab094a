// The move-makers over whole trees: published perft counts and, at every
// node, the derived fields against a recomputation from scratch.
#include <gtest/gtest.h>

#include <string>

#include "chess/make_move.h"
#include "solver/search_data.h"
#include "support/node_checks.h"
#include "support/reference_moves.h"

namespace {

struct TreeStats {
    uint64_t leaves = 0;
    int mismatches = 0;
    std::string firstMismatch;
};

// Counts the leaves at `depth` with the replay form (a move counts when the
// move-maker returns non-zero) and checks every node made.
void Walk(TChessboard& node, int depth, TreeStats& stats) {
    TMove moves[256];
    int count = ReferenceMoves(node, moves);
    bool white = node.WhiteToMove();
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOf(node);
        int made = white ? MakeWhiteMove<false>(child, moves[i]) : MakeBlackMove<false>(child, moves[i]);
        if (!made) continue;
        std::string diff = CompareWithRecount(child);
        if (!diff.empty() && stats.mismatches++ == 0) stats.firstMismatch = MoveToString(moves[i], 0, false) + ": " + diff;
        if (depth == 1) ++stats.leaves;
        else Walk(child, depth - 1, stats);
    }
}

struct PerftCase {
    const char* fen;
    int depth;
    uint64_t nodes;
};

class ReplayPerft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(ReplayPerft, CountsAndDerivedFields) {
    const PerftCase& c = GetParam();
    TStandaloneBoard root;
    SetRootFromFEN(root, c.fen, 2 * c.depth + 1);
    TreeStats stats;
    Walk(root, c.depth, stats);
    EXPECT_EQ(stats.leaves, c.nodes) << c.fen;
    EXPECT_EQ(stats.mismatches, 0) << stats.firstMismatch;
}

INSTANTIATE_TEST_SUITE_P(
    Published, ReplayPerft,
    ::testing::Values(PerftCase{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3, 8902},
                      PerftCase{"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
                      PerftCase{"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 43238},
                      PerftCase{"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9467},
                      PerftCase{"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379}));

} // namespace
