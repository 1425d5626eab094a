// The commands that bring positions in through the clipboard (moves, FEN,
// position id, problem entries, outside database texts, diagram pictures)
// and the transforms of the current problem's start position.
#pragma once
#include <cstdint>
#include <string>

class TChessProblem;

namespace shell {

// Commands 133 (paste) and 134 (paste as mirror) on the current problem.
void PasteFromClipboard(TChessProblem& problem, bool mirror);
// The moves text of a pasted text: the move numbers ("12." or "3 ") dropped.
std::string DropMoveNumbers(const std::string& text);

// Commands 295, 296, 297 and 305: every piece one file left (-1) or right
// (1), one rank up (8) or down (-8).
void ShiftStartPosition(int step);
// Command 139: a quarter turn clockwise.
void RotateStartPosition();
// Command 138: the colours exchanged.
void SwapStartPositionColours();

// The start position of the problem differs from the squares `old` it had:
// the answer and the expected moves the file gives for those go with them
// (an undo step recorded before the change brings them back).
void ForgetAnswerOfChangedPosition(TChessProblem& problem, const uint8_t old[64]);

// Copy commands 131 (full FEN) and 612 (placement only) of the shown board.
void CopyFenToClipboard(bool placementOnly);

} // namespace shell
