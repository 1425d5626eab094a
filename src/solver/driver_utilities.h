// Small services of the solving driver: the progress texts of a running solve
// (the console line and the window's current-line list) and the solve-mode
// text.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "chess/board/board.h"

// "SnglSolution," for solve modes 1 and 5, "AllSolutions," for 2 and 6,
// nothing otherwise, then the thread count as "%2zdthrd(s)".
std::string FormatSolutionModeText(int mode, size_t threads);
// snprintf into a buffer of `size` bytes; -1 and an empty text when the
// text does not fit or cannot be formatted.
int FormatSmallText(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The console progress line of a node: "Pass %d%s, %s%0.1f%% %lld" and blanks, ending in '\r'.
void FormatProgressLine(const TChessboard& node, std::string& out);
// A progress callback for solves without a window: the line to standard
// error, at most four times a second, and only while ConsoleProgressEnabled.
void PrintProgressLine(const TChessboard* node);
// Whether the console progress of a solve without a window (the progress
// lines and the seconds counter, each ended by a carriage return) is written:
// by default only when standard error is a terminal, so that a redirected run
// leaves a clean log.
bool ConsoleProgressEnabled();
// 1 on, 0 off, -1 as standard error is (the default).
void SetConsoleProgress(int mode);

// One move of the line the window shows for a running solve.
struct TCurrentLineItem {
    TMove m_Move;
    std::string m_strText;
    uint16_t m_nPliesBefore; // plies left before the move (of the node it is played from)
    uint16_t m_nDepth;       // root plies minus plies before the move (plies played before it)
    int16_t m_shThreadNo;
    uint8_t m_aBoard[64];       // the board after the move (shown while the line is hovered)
    uint64_t m_nReserved1 = 0;
    uint64_t m_nReserved2 = 0;
    // Where the window's progress strip last drew the move (left, top, right,
    // bottom), for its pointer hit test.
    int32_t m_aRect[4] = {0, 0, 0, 0};
};

// The current-line list the window paints; rebuilt by CollectCurrentLine on
// the progress callback's thread only.
extern std::vector<TCurrentLineItem> g_vCurrentLine;
// While set, a move equal to one already listed is left out.
extern uint8_t g_bCurrentLineUnique;
// Allocation failures that were survived by giving up a list.
extern std::atomic<uint64_t> g_nAllocationFailures;

// Rebuilds g_vCurrentLine from the node's line; the node's heuristics word
// when the node is a root without a parent, else 0.
uint32_t CollectCurrentLine(const TChessboard& node);

// The hint moves of the zugzwang heuristic: White's moves of the node that
// lead towards the positions of the problem's first-move map, in ascending
// order of their 32-bit values, written to `out` (room for 255 moves); their
// number. 0 with at most 13 plies left.
uint8_t CollectHintMoves(TChessboard& node, TMove* out);
