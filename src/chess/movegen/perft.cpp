#include "chess/movegen/perft.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"

uint64_t Perft(TChessboard& node, int depth) {
    if (depth == 0) return 1;
    TMove list[248];
    int n = GenerateMovesOfSideToMove(node, list);
    bool white = node.WhiteToMove();
    uint64_t leaves = 0;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        int made = white ? MakeWhiteMove<false>(child, list[i]) : MakeBlackMove<false>(child, list[i]);
        if (made) leaves += depth == 1 ? 1 : Perft(child, depth - 1);
    }
    return leaves;
}
