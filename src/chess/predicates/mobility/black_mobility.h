// Black's room to move: the black king's flight squares, small tests on the
// squares next to it, and whether a black pawn can still move. Cheap tests
// asked at many nodes. A flight square is a square next to the black king
// that is on the board, holds no black man and that White does not attack;
// neighbours are visited file offset -1, 0, 1 outermost, rank offset within.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Squares next to the black king that are on the board, hold no black man
// and that White does not attack. The king stays on its square, so a line
// through it counts as blocked; callers that want the king's shadow to count
// lift the king first.
uint8_t CountBlackKingFlightSquares(const TChessboard& node);
// The flights with the black king taken off the board (the board itself is
// not touched), so a line through the king's square reaches beyond it.
uint8_t FlightsWithKingLifted(const TChessboard& node);
// The same: for the king, emptying its square in the board array alone lifts it.
inline uint8_t FlightsWithKingSquareEmptied(const TChessboard& node) {
    return FlightsWithKingLifted(node);
}
// The same squares, written in visiting order to the search data's
// m_aBlackKingFlights; returns their number.
uint8_t ListBlackKingFlightSquares(const TChessboard& node);
// The flight squares after the move, played on the next stack record (the
// side to move by the node's plies), counted with the black king lifted so
// that a checking line runs through its square; 8 when the move-maker refuses
// the move or answers that White can no longer win.
uint8_t CountBlackKingFlightsAfterMove(TChessboard& node, const TMove& move);
// The neighbours of (file, rank) on the board that White attacks, whatever
// stands on them.
uint8_t CountWhiteAttackedNeighbours(const TChessboard& node, int file, int rank);
// A white pawn stands next to the black king.
bool IsWhitePawnNextToBlackKing(const TChessboard& node);
// The safe neighbours of (file, rank) for the black king (king lifted) while
// the piece on `square` is lifted too; both are put back.
uint8_t TestSquareWithPieceLifted(TChessboard& node, int file, int rank, int square);
// Some neighbour of (file, rank), visited in the king-step order, that no
// black piece attacks is attacked by two or more white pieces, the white
// queen directly among them.
bool IsBlackKingAreaCoveredByWhiteQueen(const TChessboard& node, int file, int rank);
// With the white queen moved to `square` for the test (a square without a
// white piece), the black king has a flight square.
bool HasBlackKingFlightWithQueenOn(TChessboard& node, int square);

// Some black pawn on the 2nd to 7th rank can push onto an empty square or
// take a white man diagonally in front of it (pins are not looked at).
bool CanSomeBlackPawnMove(const TChessboard& node);

// ---------------------------------------------------------------- the king's room
