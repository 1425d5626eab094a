// The pieces of one colour that cover a square: they attack it along their
// own lines, so that they could take an enemy piece there or guard one of
// their own; what stands on the square is never looked at. The black finders
// report a piece pinned against its own king with +64 (FOUND_PINNED), the
// white finders leave such pieces out; the white battery list marks the pieces
// standing behind another of the same line with +128 (FOUND_XRAY). A list
// holds at most 16 entries; nothing is written after the last one.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The pin rule of the finders and the cover tests: the piece of the side
// (white or black) on `piece` may move to `target` without exposing its king.
// For Black the king's edge distance comes from m_nFlags114.
bool PinAllowsMove(const TChessboard& node, bool white, int piece, int target);

// The first black piece (the king first when on or next to the square), pinned
// ones included with +64; 0 when none.
uint8_t FindBlackPieceCoveringSquare(const TChessboard& node, int file, int rank, uint8_t& out);
// Every black piece, the king first, pinned ones with +64.
uint8_t ListBlackPiecesCoveringSquare(const TChessboard& node, int file, int rank, uint8_t* out);
// The same without the king.
uint8_t ListBlackNonKingPiecesCoveringSquare(const TChessboard& node, int file, int rank, uint8_t* out);
// The first white piece (the king first when on or next to the square) that is
// not pinned; 0 when none.
uint8_t FindWhitePieceCoveringSquare(const TChessboard& node, int file, int rank, uint8_t& out);
