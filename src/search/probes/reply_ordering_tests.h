// Position tests that the ordering of Black's replies uses: a white pawn's
// check, Black's escape from a short series of checks, and whether a white
// piece's move keeps the black pawns on their second rank from promoting.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// A white pawn can check the black king with its next move (a capture or a
// push onto a square diagonally in front of the king, a double step included)
// without exposing the white king. False with the king on its third rank or lower.
bool CanWhitePawnCheckBlackKing(const TChessboard& node);

// Black survives every line of White checks within `plies`: on Black's ply
// some reply survives (or Black is stalemated), on White's ply every check
// that Black cannot simply take is survived; at White's last ply only White's
// king moves could still succeed. Only child records are written.
bool CanBlackEscapeMate(TChessboard& node, uint8_t plies);

// After the white piece on `from` moves to `to`, every black pawn on its
// second rank that only this piece kept from promoting is still held (covered,
// or Black would be in check). The node is put back as it was.
bool MoveKeepsPromotionGuard(TChessboard& node, int from, int to);
