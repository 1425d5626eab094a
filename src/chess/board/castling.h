// Castling rights and en-passant possibilities. The record stores neither:
// castling rights follow from the root node of the search and the chain of
// moves from it to the node, en passant from the node's last move.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

enum : uint8_t {
    CASTLE_WHITE_KINGSIDE = 1,  // 'K'
    CASTLE_WHITE_QUEENSIDE = 2, // 'Q'
    CASTLE_BLACK_KINGSIDE = 4,  // 'k'
    CASTLE_BLACK_QUEENSIDE = 8, // 'q'
};

// The root node of the node's search (the search data's root board); a node
// without one counts from the top of its own chain.
const TChessboard* RootNodeOf(const TChessboard& node);

// True when a move of the node's chain ended on `square`: the node's own last
// move and those of its ancestors that still have a parent.
bool ChainMoveEndedOn(const TChessboard& node, int square);

// The castling right of one corner as the root node and the chain allow it:
// the root had the rook in the corner and on the king square the king the
// node has there, and no chain move ended on the corner or the king square.
// The node's own pieces and attacks are the generators' part.
bool CastlingRightKept(const TChessboard& node, int kingSquare, int corner);

// CastlingRightKept for the corners of `wanted` (bit 0 the king's side,
// kingSquare + 3; bit 1 the queen's side, kingSquare - 4) in one walk up the
// chain: the bits of those whose right is kept.
uint8_t CastlingCornersKept(const TChessboard& node, int kingSquare, uint8_t wanted);

// Every right in full: the king and the rook on their squares on the node as
// well. CASTLE_* bits.
uint8_t CastlingRights(const TChessboard& node);

// The square passed over by the pawn of the side that has just moved, when the
// node's last move was that pawn's double step (the node has a parent); 255 otherwise.
uint8_t DoubleStepPassedSquare(const TChessboard& node);

// True when the position can be treated as a bare arrangement of pieces: no
// one-colour play, no castling right of either side, no en-passant capture.
bool HasNoCastlingOrEnPassant(const TChessboard& board);

// Whether a position's board alone tells its en-passant and castling rights
// (the position stores key positions by their 64 squares): false when the side to move can take en passant (a double step just made
// next to one of its pawns, and it is not in check by another piece), or when,
// for a colour whose king stands on its home square with a rook in a corner
// of its first rank, the castling rights that the squares suggest (one per
// such rook) differ from those that the root position and the line of moves
// have kept. The top of a chain (no parent) always is.
bool IsPositionDeterminedByBoard(const TChessboard& node);
