// The record a problem's result register keeps of its last solves (date,
// time, duration, first move or every key move), saved in its result file;
// and the comparison of two move lists.
#pragma once
#include <cstdint>

#include "chess/board/square_lists.h"
#include "platform/system.h"
#include "registers/chessboard_register.h"

// A single-solution solve: its first move, or null when none was found.
// The same first move as stored changes nothing and writes nothing.
// `now` replaces the local clock (for tests).
void RecordSingleSolution(TChessboardRegister<bool>& reg, const TMove* firstMove, uint16_t plies,
                          uint64_t milliseconds, const platform::LocalTime* now = nullptr);
// An all-solutions solve with every key move found; true when the result
// file was written.
bool RecordAllSolutions(TChessboardRegister<bool>& reg, const TMoveList& keys, uint16_t plies, uint64_t milliseconds,
                        const platform::LocalTime* now = nullptr);

// Every move of each list is in the other (from, to and the promotion kind;
// repeated moves are not counted apart, so the lists may differ in length).
bool IsSameMoveSet(const TMoveList& a, const TMoveList& b);
