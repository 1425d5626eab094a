// What the board's tests read of the problem a node belongs to, and what the
// set-up of a root board tells it. The problem object sits above the board,
// so these are defined with it (problems/problem_link.cpp) and the board
// needs nothing of its layout. A null problem reads as a free-standing board:
// no repetition bound, not a played position, no control request.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The repetition bound in plies: an earlier position of the line within it
// counts as repeated. 0 without a problem.
uint16_t ProblemRepetitionBound(const TChessProblem* problem);

// The problem continues a played game, so its root position has a history.
bool ProblemFromPlayedPosition(const TChessProblem* problem);

// A request of solve control: `value` 0 run, 1 pause, 2 skip, 3 stop, meant
// for the thread ordinal `threadNo` (-1 every thread).
struct TControlRequest {
    uint8_t value;
    int16_t threadNo;
};

// The request as it stands, read without the lock (the value first).
TControlRequest ReadControlRequest(const TChessProblem* problem);

// The value and its thread ordinal read together under the control lock.
TControlRequest ReadControlRequestLocked(TChessProblem* problem);

// The set-up of a root board: clears the problem's progress and node counts
// and records its start material as counted on `counted` (the black queens
// as on `board`).
void NoteProblemStartPosition(TChessProblem* problem, const TChessboard& counted, const TChessboard& board);
