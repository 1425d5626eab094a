// White pieces that cannot get out: squares held by black pawns, and the
// shut-in tests of white bishops, rooks, queens and knights, walled in by
// their own fixed pawns or by the black pawns. A fixed white pawn has a black
// piece right in front of it and no black piece to take diagonally. Pieces
// moved or lifted for a test are put back before the call returns.
#pragma once

#include <cstdint>

#include "chess/board/board.h"

// The white piece on (file, rank) can still move: not when a black pawn right
// above it is held by a watched black figure or by a black piece that is
// itself immobile; then the king by its flight squares, any other piece by
// its legal moves.
bool IsWhitePieceMobile(TChessboard& node, int file, int rank);
// A black pawn above or a black bishop right below attacks the square and no
// white pawn, bishop or knight can take there.
bool IsSquareLostToBlackPawnOrBishop(const TChessboard& node, int file, int rank);

// Black pawns hold (file, rank): a white pawn there that can neither advance
// nor take, or else (no black officer on the square, rank below 6, Black with
// pawns) a black pawn diagonally above that can take there without leaving a
// pin line, the a-side one first.
bool IsSquareHeldByBlackPawn(const TChessboard& node, int file, int rank);
// Every knight-jump square of `square` on the board is held by black pawns.
bool AllKnightSquaresHeldByBlackPawns(const TChessboard& node, int square);

// The white bishop on `square` is walled in by fixed white pawns and the
// board's edges: no diagonal leads it to an inner square.
bool IsWhiteBishopShutInByOwnPawns(TChessboard& node, int square);
// No straight direction lets the white rook on `square` out: squares held by
// black pawns, black pieces that cannot be won, and squares covered by black
// pawns close them.
bool IsWhiteRookShutInByBlackPawns(TChessboard& node, int square);
// The same walk, with a fixed white pawn closing a direction in place of the
// squares held by black pawns.
bool IsWhiteRookShutInByOwnPawns(TChessboard& node, int square);
// Every direction of the white queen on `square` is closed by squares held
// by black pawns, stuck white pieces or the board's edges.
bool IsWhiteQueenShutIn(TChessboard& node, int square);
// Another name of the queen's test, by what closes its lines.
inline bool HasLineToSquareHeldByBlackPawn(TChessboard& node, int square) {
    return IsWhiteQueenShutIn(node, square);
}

// White officers walled in by Black's pawn chain: a piece that can never get
// out takes no part in the attack.

// The white bishop on `square` cannot get out: every diagonal is closed by
// squares black pawns hold, stuck white pieces or the edge, also after one
// bounce off an edge square. Pieces moved for the test are put back (board,
// counts and slots as before).
bool IsWhiteBishopShutIn(TChessboard& node, int square);

// The shut-in white bishops, rooks, queens and knights, counted; their
// squares in square order go to `out` (room for 15) when it is given.
uint8_t ListShutInWhitePieces(TChessboard& node, uint8_t* out = nullptr);
