#include "search/probes/black_units.h"

#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_black.h"

namespace {

// With White to move White passes first; then every black unit whose
// generated moves include a legal one is listed.
uint8_t ListBlackUnitsWithLegalMove(TChessboard& node, SquareList23& out) {
    out.Clear();
    if (node.WhiteToMove()) {
        if (node.m_nPlies == 0) return 0;
        TChessboard& passed = ChildOnNextRecord(node);
        MakeWhiteNullMove(passed);
        return ListBlackUnitsWithLegalMove(passed, out);
    }
    TMove moves[32];
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code)) continue;
        const uint8_t n = GenerateBlackPieceMoves(node, s, moves);
        if (n && FilterLegalBlackMoves(node, moves, n) && out.Count() < 23) out.Add(uint8_t(s));
    }
    return uint8_t(out.Count());
}

} // namespace

uint8_t ListMovableBlackUnits(TChessboard& node, SquareList23& out) {
    return ListBlackUnitsWithLegalMove(node, out);
}
