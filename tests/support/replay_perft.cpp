#include "support/replay_perft.h"

#include <gtest/gtest.h>

#include <vector>

#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "support/movegen_reference.h"

// The moves of the list that the replay form of the move-maker makes.
static std::vector<TMove> Accepted(TChessboard& node, const std::vector<TMove>& moves) {
    std::vector<TMove> accepted;
    for (const TMove& m : moves) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = m;
        const int made =
            node.WhiteToMove() ? MakeWhiteMove<false>(child, move) : MakeBlackMove<false>(child, move);
        if (made) accepted.push_back(m);
    }
    return accepted;
}

uint64_t ReplayPerft(TChessboard& node, int depth) {
    const std::vector<TMove> pseudo = PseudoLegalMoves(node);
    const std::vector<TMove> accepted = Accepted(node, pseudo);
    std::vector<TMove> filtered = pseudo;
    const uint8_t n = node.WhiteToMove()
                          ? FilterLegalWhiteMoves(node, filtered.data(), uint8_t(filtered.size()))
                          : FilterLegalBlackMoves(node, filtered.data(), uint8_t(filtered.size()));
    if (MoveNames(filtered.data(), n) != MoveNames(accepted.data(), int(accepted.size()))) {
        ADD_FAILURE() << "the filter differs from the move-maker";
        return 0;
    }
    if (!node.WhiteToMove() && node.m_chBlackCheck >= 0 &&
        BlackHasLegalMove(node) != (accepted.empty() ? 0 : 1)) {
        ADD_FAILURE() << "BlackHasLegalMove differs from the move-maker";
        return 0;
    }
    if (depth == 1) return accepted.size();
    uint64_t total = 0;
    for (const TMove& m : accepted) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = m;
        if (node.WhiteToMove())
            MakeWhiteMove<false>(child, move);
        else
            MakeBlackMove<false>(child, move);
        total += ReplayPerft(child, depth - 1);
    }
    return total;
}
