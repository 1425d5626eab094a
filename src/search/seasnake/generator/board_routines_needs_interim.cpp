#include "search/seasnake/generator/board_routines_needs_interim.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "search/probes/probe_helpers.h"

uint8_t TestBlackRepliesWithWhiteKingOn(TChessboard& node, int file, int rank, const SeaSnakeRecord& record,
                                        uint8_t*) {
    if (!OnBoard(file, rank)) return 0;
    const int target = SquareOf(file, rank);
    probes::TNodeRestore restore(node);
    const int king = node.WhiteKingSquare();
    if (king != target) probes::ShiftMan(node, king, target);
    TMove replies[256];
    const int n = GenerateBlackReplies(node, replies);
    const SquareList23& released = node.m_pSearchData->m_SeaSnakeSquares4;
    for (int i = 0; i < n; ++i)
        if (released.Contains(replies[i].from)) return 1;
    for (int i = 0; i < n; ++i) {
        const TMove& r = replies[i];
        if (node.m_aBoard[r.from] == record.m_chPendulumPiece && node.m_aBoard[r.to] == EMPTY) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = r;
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        if (result < 0 || child.m_nPlies == 0 || !IsMateInOne(child)) return 0;
    }
    return 1;
}
