// The deepest published perft counts, with the legality filters and Black's
// legal-reply test checked against the reference mover at every inner node.
#include <gtest/gtest.h>

#include <vector>

#include "chess/legality.h"
#include "support/movegen_reference.h"
#include "support/perft_positions.h"

namespace {

uint64_t PerftChecked(TChessboard& node, int depth) {
    std::vector<TMove> pseudo = PseudoLegalMoves(node);
    std::vector<TMove> filtered = pseudo;
    const uint8_t n = node.WhiteToMove()
                          ? FilterLegalWhiteMoves(node, filtered.data(), uint8_t(filtered.size()))
                          : FilterLegalBlackMoves(node, filtered.data(), uint8_t(filtered.size()));
    filtered.resize(n);
    std::vector<TMove> reference;
    for (const TMove& m : pseudo)
        if (ReferenceIsLegal(node, m)) reference.push_back(m);
    if (MoveNames(filtered.data(), n) != MoveNames(reference.data(), int(reference.size()))) {
        ADD_FAILURE() << "filter differs from the reference";
        return 0;
    }
    if (!node.WhiteToMove() && node.m_chBlackCheck >= 0 && BlackHasLegalMove(node) != (n ? 1 : 0)) {
        ADD_FAILURE() << "BlackHasLegalMove differs from the reference";
        return 0;
    }
    if (depth == 1) return n;
    uint64_t total = 0;
    for (const TMove& m : filtered)
        total += PerftChecked(PlayReference(node, m), depth - 1);
    return total;
}

TEST(MovegenPerftSlow, DeepestPublishedCounts) {
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        SetUpFen(root, p.fen);
        const int depth = int(p.counts.size());
        EXPECT_EQ(PerftChecked(root, depth), p.counts[depth - 1]) << p.name;
    }
}

} // namespace
