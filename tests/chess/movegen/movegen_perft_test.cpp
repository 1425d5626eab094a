// Perft over the published positions with the generators, the legality
// filters and a plain reference mover; at every node the filters are checked
// against playing each move, and Black's legal-reply test against the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "support/movegen_reference.h"
#include "support/perft_positions.h"

namespace chess_movegen_movegen_perft_test {

namespace {

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The filtered list of the node, checked against the reference.
std::vector<TMove> LegalMovesChecked(TChessboard& node) {
    std::vector<TMove> pseudo = PseudoLegalMoves(node);
    std::vector<TMove> filtered = pseudo;
    const uint8_t n = node.WhiteToMove()
                          ? FilterLegalWhiteMoves(node, filtered.data(), uint8_t(filtered.size()))
                          : FilterLegalBlackMoves(node, filtered.data(), uint8_t(filtered.size()));
    filtered.resize(n);
    std::vector<TMove> reference;
    for (const TMove& m : pseudo)
        if (ReferenceIsLegal(node, m)) reference.push_back(m);
    EXPECT_EQ(MoveNames(filtered.data(), int(filtered.size())),
              MoveNames(reference.data(), int(reference.size())));
    if (!node.WhiteToMove() && node.m_chBlackCheck >= 0) {
        EXPECT_EQ(BlackHasLegalMove(node), reference.empty() ? 0 : 1);
    }
    // In check the evasions must hold every legal move that the piece-by-piece lists hold.
    const int check = node.WhiteToMove() ? node.m_chWhiteCheck : node.m_chBlackCheck;
    if (check >= 0) {
        TMove all[256];
        int count = 0;
        for (int s = 0; s < 64; ++s)
            count += node.WhiteToMove() ? GenerateWhitePieceMoves(node, s, all + count)
                                        : GenerateBlackPieceMoves(node, s, all + count);
        std::vector<TMove> legal;
        for (int i = 0; i < count; ++i)
            if (ReferenceIsLegal(node, all[i])) legal.push_back(all[i]);
        EXPECT_EQ(Sorted(MoveNames(legal.data(), int(legal.size()))),
                  Sorted(MoveNames(reference.data(), int(reference.size()))));
    }
    return filtered;
}

uint64_t CheckedPerft(TChessboard& node, int depth) {
    std::vector<TMove> moves = LegalMovesChecked(node);
    if (depth == 1 || ::testing::Test::HasFailure()) return moves.size();
    uint64_t total = 0;
    for (const TMove& m : moves)
        total += CheckedPerft(PlayReference(node, m), depth - 1);
    return total;
}

TEST(MovegenPerft, PublishedCountsWithCheckedLegality) {
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        SetUpFen(root, p.fen);
        for (int depth = 1; depth <= 3; ++depth)
            EXPECT_EQ(CheckedPerft(root, depth), p.counts[depth - 1]) << p.name;
    }
}

} // namespace

}  // namespace chess_movegen_movegen_perft_test
