#include "chess/predicates/safe_black_move_interim.h"

#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"

bool HasSafeBlackPieceMove3(TChessboard& node, int square, bool capturesOnly) {
    if (node.m_nPlies == 0) return false; // no move is left to play in this line
    TMove list[32];
    const uint8_t n = GenerateBlackPieceMoves(node, square, list);
    for (uint8_t i = 0; i < n; ++i) {
        TMove move = list[i];
        const bool capture = node.m_aBoard[move.to] ||
                             ((node.m_aBoard[square] & KIND_MASK) == PAWN && ((move.from ^ move.to) & 7));
        if (capturesOnly && !capture) continue;
        TChessboard& child = ChildOnNextRecord(node);
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made == 0) continue;
        if (made < 0) return true;
        if (child.m_chWhiteCheck != -1) continue;
        if (!IsMateInOne(child)) return true;
    }
    return false;
}
