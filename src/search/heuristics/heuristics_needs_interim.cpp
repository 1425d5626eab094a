#include "search/heuristics/heuristics_needs_interim.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"

// interim: see the header.
int8_t AreAllBlackRepliesKnownMates(TChessboard& node) {
    TMove replies[256];
    const int n = GenerateBlackReplies(node, replies);
    bool legal = false;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = replies[i];
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        if (result < 0) return 0;
        legal = true;
    }
    if (!legal) return node.m_chBlackCheck != -1 ? 1 : 0;
    return -1;
}
