#include "support/hand_moves.h"

#include <cstdlib>

#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/notation/move.h"

namespace {

void Lift(TChessboard& b, int square) {
    uint8_t code = b.m_aBoard[square];
    b.m_aBoard[square] = 0;
    RemoveFromCounts(b, square, code);
}

} // namespace

TChessboard& PlayByHand(TChessboard& node, int from, int to, uint8_t promotion) {
    TChessboard& child = ChildOnNextRecord(node);
    uint8_t moved = child.m_aBoard[from];
    bool enPassant = (moved & 0x1F) == PAWN && (from & 7) != (to & 7) && child.m_aBoard[to] == 0;
    if (from != to) {
        if (child.m_aBoard[to]) Lift(child, to);
        if (enPassant) Lift(child, (from & ~7) | (to & 7));
        Lift(child, from);
        uint8_t placed = moved;
        if ((moved & 0x1F) == PAWN && (to >= 56 || to < 8))
            placed = uint8_t((moved & 0xC0) | (promotion ? promotion : 12));
        PutPiece(child, to, placed);
        if ((moved & 0x1F) == KING && std::abs((to & 7) - (from & 7)) == 2) {
            int rookFrom = (to & 7) == 6 ? from + 3 : from - 4, rookTo = (to & 7) == 6 ? from + 1 : from - 1;
            uint8_t rook = child.m_aBoard[rookFrom];
            Lift(child, rookFrom);
            PutPiece(child, rookTo, rook);
        }
    }
    child.m_LastMove = MakeMove4(from, to, promotion, enPassant ? 1 : 0);
    --child.m_nPlies;
    UpdateCheckStates(child);
    return child;
}

TChessboard& PlayByHand(TChessboard& node, const std::string& text) {
    TMove m{};
    ParseFullMoveDescription(m, text, node.WhiteToMove());
    return PlayByHand(node, m.from, m.to, m.Kind());
}
