// Black's replies to a White try with the refutations of earlier tries
// first: the same few defences tend to refute many tries, and the searches
// that walk the replies this way answer the same whatever their order.
#pragma once
#include "chess/board/board.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/movegen_black.h"
#include "chess/notation/move.h"

// The last distinct refutations, the latest first; one that refutes again
// moves to the front.
struct TKeptRefutations {
    static constexpr int kCount = 8;
    TMove moves[kCount] = {};

    const TMove& Latest() const { return moves[0]; }
    void Note(const TMove& black) {
        int k = 0;
        while (k < kCount - 1 && IsDifferentMove(moves[k], black))
            ++k;
        for (; k > 0; --k)
            moves[k] = moves[k - 1];
        moves[0] = black;
    }
};

// Offers Black's replies in `child` (Black to move) to `refutes` until it
// answers true for one, which `kept` then notes; true when one did. The
// latest kept refutation comes first when Black has it, and out of check the
// earlier ones next, each played from its man's own list (the move-maker
// reads the generator's marks); the rest follow in the generator's order,
// those already offered passed over. `refutes` takes a TMove.
template <class Refutes> bool RefutedWithKeptFirst(const TChessboard& child, TKeptRefutations& kept, Refutes&& refutes) {
    const auto offer = [&](const TMove& black) {
        if (!refutes(black)) return false;
        kept.Note(black);
        return true;
    };
    TBlackReplyStream replies(child, kept.Latest());
    TMove first;
    if (!replies.Next(first)) return false;
    if (offer(first)) return true;
    TMove offered[TKeptRefutations::kCount];
    int offeredCount = 0;
    if (child.m_chBlackCheck < 0) {
        for (int k = 1; k < TKeptRefutations::kCount; ++k) {
            const TMove e = kept.moves[k];
            if (e.IsNull() || e.from >= 64 || !IsDifferentMove(e, first) || !IsBlackPiece(child.m_aBoard[e.from]))
                continue;
            if (IsPlainBlackPieceMove(child, e)) {
                // Its man's list has it with no marks: the list is not needed.
                offered[offeredCount++] = e;
                if (offer(MakeMove4(e.from, e.to))) return true;
                continue;
            }
            TMove own[248];
            const int m = GenerateBlackPieceMoves(child, e.from, own);
            for (int j = 0; j < m; ++j)
                if (IsSameMove(own[j], e)) {
                    offered[offeredCount++] = e;
                    if (offer(own[j])) return true;
                    break;
                }
        }
    }
    const auto passedOver = [&](const TMove& x) {
        for (int k = 0; k < offeredCount; ++k)
            if (IsSameMove(x, offered[k])) return true;
        return false;
    };
    for (TMove black; replies.Next(black);)
        if (!passedOver(black) && offer(black)) return true;
    return false;
}
