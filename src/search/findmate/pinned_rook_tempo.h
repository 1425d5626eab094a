// The pinned-rook tempo test: the white queen pins a black rook against the
// black king on a diagonal, the rook right next to the king, and Black to
// move would be lost. White then wins by losing a tempo with a queen triangle
// that keeps the pin. The test proves that Black to move is lost within a
// short tempo budget, that White has no direct mate of that length anyway,
// and that the triangle manoeuvre mates within the node's plies.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White to move. True when the triangle manoeuvre was proved to mate within
// the node's plies; the mating move from the node is then written through
// `matingMove` when one is given (the solving search, variant 0, only). The
// node's heuristics word and key are as at entry afterwards; the triangle's
// parameters, the marked square and bit 0x200 of m_nFlags112 stay for the
// search that follows. Variants 1 and 2 are those of the best-defence analysis.
template <int Variant> bool TryPinnedRookTempo(TChessboard* node, TMove* matingMove = nullptr);

extern template bool TryPinnedRookTempo<0>(TChessboard*, TMove*);
extern template bool TryPinnedRookTempo<1>(TChessboard*, TMove*);
extern template bool TryPinnedRookTempo<2>(TChessboard*, TMove*);
