// The left and middle buttons on the main window: a press picks up a piece
// (or a palette piece), a release does what the point means (start and stop,
// navigation, tools, the moves list, variants, a drop on the board in play
// or in set-up mode). Also the change of the move count by the arrows and
// commands 210-213, and the check of a text file's FEN codes (command 218).
#pragma once
#include <cstdint>
#include <string>

#include "problems/variants.h"

class TChessProblem;

namespace shell {

// Left button pressed / left or middle button released, at window pixels.
void BeginBoardDrag(int x, int y);
void HandleButtonUp(int x, int y, bool middle);

// The branch marker under the point: records it as the current marker and
// gives the variants that branch there; false when there is none.
bool HitTestBranchMarker(int x, int y, TVariantSet& variants);
// The first variant of the set not shown yet (then counted as shown); when
// all were shown, the count starts again with the first. Null for an empty set.
const TProblemVariant* PickNextVariant(const TVariantSet& variants);

// The ply of the moves-list cell at a point, and of a cell by row and column.
int MoveCellAtPoint(int x, int y);
int MoveCellIndex(int row, int column);

// Changes the move count by delta moves (1, -1, 10, -10) in the set-up mode
// while nothing is solved; otherwise says why not. True when it changed.
bool ChangeStipulation(int delta);

// The threads per level after a click on the upper (up) or lower half of the
// thread icon: a count is raised only while n + n^2 + ... + n^levels stays
// below 32767; always within 1..32.
uint64_t ThreadCountAfterClick(uint64_t count, int levels, bool up);
// The threads of the problem's solve that the watched thread can be: the
// root threads to the power of the levels, the root share capped per level.
int TotalSolveThreads(const TChessProblem& problem);
// The watched thread after a click on the upper (up) or lower half of its
// place, with `total` threads: -1 ("A"), 1 ... total, round.
int16_t StepWatchedThread(int16_t watched, int total, bool up);
// The promotion a pawn dropped at (x, y) chooses by the quarter of the square
// where it lands: upper left queen, upper right rook, lower left bishop,
// lower right knight.
uint8_t PromotionByDropPoint(int x, int y);

// Command 218: which FEN codes of a text file are missing from the open
// collection; the lines holding them go to the path + ".FENNotFound.txt".
void CheckFenCodesFromFile(const std::string& path);

// A FEN piece-placement field starting at `at` of the line: 8 ranks of 8
// squares, one king of each colour, ending at a blank, a tab, a line end or
// the line's end. The field goes to `field`.
bool ReadFenPlacementAt(const std::string& line, size_t at, std::string& field);


// Affinity item 2000 + index: the processor is added to or taken from the
// process's set when the menu still shows the set the process has; else the
// user is told that it changed outside. True when the set changed.
bool ToggleProcessorAffinity(int index);

// Binds commands 210-213, 218 and the affinity items 2000-2063 to the handling here.
void RegisterPointerCommands();

// The square under a board point (31 <= y <= 430, x <= 400; the board may be
// flipped), 255 off the board.
uint8_t BoardSquareAtPoint(int x, int y);

} // namespace shell
