// Races of pawns against the men that would stop them, over squares rather
// than positions: the distances of a black bishop's walk, a black knight
// chasing a white pawn, and whether a black pawn can be stopped on its way to
// promotion. None makes moves on the search stack; a man lifted for a test is
// put back at once.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// Breadth-first walk in bishop moves of the black man on `square` from the
// squares of `frontier` (their map entries 0, all others negative): every
// square reached gets the entry of the square it was reached from plus one.
// The walk passes empty squares and the white king, ends on a white man (a
// capture) and before any other black man, and goes on only from squares
// where White could not take the walker (the walker's own square always).
// The frontier is overwritten with each new front. Always 0.
uint8_t MapBlackBishopDistances(TChessboard& node, int8_t* map, SquareList64& frontier, int square);

// The black knight on `knight` catches the white pawn on (pawnFile,
// pawnRank), which advances one rank per knight move: a depth-first race
// over the knight's jumps (not back to `previous`, never farther from the
// pawn, onto squares White does not hold or Black defends).
bool CanBlackKnightCatchPawn(TChessboard& node, int knight, int pawnFile, int pawnRank, int previous);
// The race from its start: a knight on the pawn's own square, or off the
// board, catches nothing.
bool CanBlackKnightStopPawn(TChessboard& node, int knight, int pawnFile, int pawnRank);

// Results of TestBlackPawnRun.
enum : uint8_t {
    PAWN_RUN_STOPPED = 0,
    PAWN_RUN_FREE = 1,
    PAWN_RUN_TAKEN = 254,    // White (to move) takes it
    PAWN_RUN_WITH_HELP = 255 // it runs only with help, or the answer is uncertain
};
// Can the black pawn on (file, rank) (or a black man capturing onto that
// square) be stopped on its way to promotion? Black to move first looks at
// its captures; White to move at its captures of the pawn; then the walk down
// the file. `blocked` (may be null) is set to 1 when a lone white officer
// that White does not guard blocks the way with nothing around to help.
uint8_t TestBlackPawnRun(TChessboard& node, int file, int rank, uint8_t* blocked);

