// Whether the white king of a sea-snake position can be caught on an island:
// placed on a square, is it attacked there, or can one black pawn push cut it
// off from the approach square of the pendulum? With the pawn hunt and the
// king-step count over a route map that the king-move ordering reads too.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// A piece taken off the board: its square (255 when nothing was lifted) and code.
struct TLiftedPendulum {
    uint8_t m_chSquare;
    uint8_t m_chCode;
};

// A black pawn the white king can go for and the king steps to it; {255, 127}
// when there is none.
struct TCapturablePawn {
    uint8_t m_chSquare;
    uint8_t m_nSteps;
};

// The white king, placed on (file, rank), is caught: Black attacks the square,
// or a black pawn push in that file leaves the king no route to the approach
// square. The square must be empty or hold a black pawn, else a
// ChessException "Error in CanWhiteKingBeCaughtOnAnIsland" is thrown. The
// node is as it was when the routine returns.
bool CanWhiteKingBeCaughtOnAnIsland(TChessboard& node, int file, int rank);

// Under SH_SEASNAKE, takes the black pendulum officer off its pendulum square
// (the second one first), counts kept; the caller puts it back with PutPiece
// when the square is not 255.
TLiftedPendulum LiftPendulumPiece(TChessboard& node);

// The nearest black pawn (rings of king distance 1 to 5 around (file, rank))
// that stands on the king's cached route map, has free or king-held squares
// below it and cannot trap the king, with the king steps to it.
TCapturablePawn FindNearestCapturableBlackPawn(TChessboard& node, int file, int rank);

// The king steps of a depth-first white-king walk from one square to another
// over the squares `map` allows (byte above 0), avoiding white men and the
// squares Black attacks; 255 when no walk is found (or the thread is asked to
// stop). The walk found first counts, not necessarily the shortest.
uint8_t CountKingStepsOnMap(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank,
                            const int8_t* map);
