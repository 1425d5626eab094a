// What the window's global-register commands show: the memory status of the
// loaded registers, the stored mate and index of the shown position,
// stepping through the positions of its type in index order, the position of
// a given index, and the walk through the positions of the type's longest
// mate. The window wires the commands; these work on the shown board.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "chess/board/board.h"

class TChessProblem;

// The text of the status command (memory of the loaded registers, the loads
// pending, one line per loaded part).
std::string GlobalRegisterStatusText();
void ShowGlobalRegisterStatus();
// The status line for the shown position: "#n", no mate or no data, and its
// index; false (after a message box) when there is nothing to tell.
bool ShowRegisterPositionInfo(TChessboard& shown);
// The next (+1) or previous (-1) legal position of the shown position's type
// in index order; the position stays when there is none.
bool StepPositionOfType(TChessboard& shown, int step);
// The position of a decimal index given as text; false for a text that is
// not a number (after "Expected a integer number") or without a register.
bool PastePositionOfTypeByIndex(TChessboard& shown, const std::string& text);
// The next (or previous) position holding the type's longest mate; the
// status line gets "#mate (shown/listed)". Before a position is shown the
// window's `returnToStart` takes back the moves played and empties the moves
// to redo, which belong to the position replaced.
void ShowMaxMatePosition(TChessProblem& problem, TChessboard& shown, bool backward,
                         const std::function<void()>& returnToStart = {});
