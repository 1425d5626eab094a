#include "chess/predicates/forcing/queen_rook_reference.h"

#include "chess/board/search_data.h"

namespace {

// One board holds `piece` on the square and the other has it empty.
bool PieceAgainstEmpty(uint8_t a, uint8_t b, uint8_t piece) {
    return (a == piece && b == EMPTY) || (a == EMPTY && b == piece);
}

} // namespace

bool IsSameAsReferenceExceptPawns(const TChessboard& node, const TSearchState& reference) {
    if (node.m_aPieceCounts[CNT_WQ] != 1 || node.m_aPieceCounts[CNT_BR] == 0) return false;
    const uint8_t* listed = reference.m_aZugzwangTriangle; // 0-3 queen squares, 4-6 rook squares
    for (int s = 0; s < 64; ++s) {
        uint8_t a = node.m_aBoard[s], b = reference.m_aZugzwangReferenceBoard[s];
        if (a == b) continue;
        // A black pawn on either side does not count, except against the
        // white queen of the node.
        if (IsBlackPawnCode(a) || (IsBlackPawnCode(b) && a != WQ)) continue;
        bool queenSquare = false, rookSquare = false;
        for (int k = 0; k < 4; ++k)
            queenSquare |= listed[k] == s;
        for (int k = 4; k < 7; ++k)
            rookSquare |= listed[k] == s;
        if (queenSquare && PieceAgainstEmpty(a, b, WQ)) continue;
        if (rookSquare && PieceAgainstEmpty(a, b, BR)) continue;
        return false;
    }
    return true;
}
