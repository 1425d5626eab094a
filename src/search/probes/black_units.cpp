#include "search/probes/black_units.h"

#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_black.h"

namespace {

// With White to move White passes first; then every black unit whose
// generated moves (a pawn's only with a capture, unless every pawn move
// counts) include a legal one is listed.
template <bool EveryPawnMove> uint8_t ListBlackUnitsWithLegalMove(TChessboard& node, SquareList23& out) {
    out.Clear();
    if (node.WhiteToMove()) {
        if (node.m_nPlies == 0) return 0;
        TChessboard& passed = ChildOnNextRecord(node);
        MakeWhiteNullMove(passed);
        return ListBlackUnitsWithLegalMove<EveryPawnMove>(passed, out);
    }
    TMove moves[32];
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code)) continue;
        uint8_t n = GenerateBlackPieceMoves(node, s, moves);
        if (!EveryPawnMove && (code & KIND_MASK) == PAWN) {
            uint8_t kept = 0;
            for (uint8_t i = 0; i < n; ++i)
                if (FileOf(moves[i].from) != FileOf(moves[i].to)) moves[kept++] = moves[i];
            n = kept;
        }
        if (n && FilterLegalBlackMoves(node, moves, n) && out.Count() < 23) out.Add(uint8_t(s));
    }
    return uint8_t(out.Count());
}

} // namespace

uint8_t ListMobileBlackUnits(TChessboard& node, int, SquareList23& out) {
    return ListBlackUnitsWithLegalMove<false>(node, out);
}

uint8_t ListMovableBlackUnits(TChessboard& node, SquareList23& out) {
    return ListBlackUnitsWithLegalMove<true>(node, out);
}

uint8_t ListMobileBlackUnitsByGeneration(TChessboard& node, SquareList23& out) {
    return ListBlackUnitsWithLegalMove<false>(node, out);
}

uint8_t CountMobileBlackUnits(TChessboard& node) {
    SquareList23 list;
    return ListMobileBlackUnitsByGeneration(node, list);
}
