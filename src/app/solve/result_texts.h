// The common vocabulary of the solving threads' reports: the key moves with
// their check and mate marks, the elapsed time or the date of a stored
// result, the threats of the key, the "found so far" text that grows while
// the engine works, the boxes of a solve whose problem is no longer shown,
// and the highlight animation of a move played on the board.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "app/solve/threat_finder.h"
#include "chess/board/square_lists.h"

class TChessProblem;
struct TChessboard;

namespace solve {

// ---------------------------------------------------------------- found so far
// The engine's found-so-far callback: a move with its text is added once
// (compared by from, to and promotion kind); no text empties the problem's record.
void OnRefutationsFound(uint32_t move, const char* text, uint32_t problemId, const wchar_t* description);
std::wstring FoundSoFarText(uint32_t problemId);
// "Solutions found so far: " in the current language.
std::wstring SolutionsFoundSoFarHeader();

// ---------------------------------------------------------------- move texts
// "e5:d6": the move as played from `before`, the piece on its from square, a
// capture when its to square is occupied or a pawn changes its file onto an
// empty one (en passant); "-" for no move.
std::string MoveTextFrom(const TChessboard& before, const TMove& move);
// The move text as played on the board: the piece on its from square, the
// capture mark when its to square is occupied.
std::string PlayedMoveText(const TChessboard& board, const TMove& move);
// 0 no mate, 1 mate, 2 model mate, 3 ideal mate after White's move on the board.
uint8_t GetSolutionMateKind(TChessboard& board, const TMove& move);
// "e2-e4+, Qd1:d8x ideal mate": the moves as played on the board (null: no
// board, only the separators), each with its mark (= stalemate, + check,
// ++ double check, x mate) and, with kinds, the mate-kind text.
std::wstring FormatSolutionMoves(TChessboard* board, const TMoveList& moves, const std::vector<uint8_t>* kinds);
// "12.34": the seconds of a solve with the fraction it deserves (three digits
// below a second, two below a minute, one below ten minutes, none after; no
// fraction when it is 0).
std::string ElapsedSecondsText(uint64_t milliseconds);
// moves + " (" + seconds + " sec.)" + threat text.
std::wstring ElapsedTimeText(TChessboard* board, const TMoveList& moves, const std::vector<uint8_t>& kinds,
                             uint64_t milliseconds, const std::wstring& threatText);
// The text of a solve cut short (stopped or out of time): the found-so-far
// header before the elapsed-time text of its keys; without keys "Analysis
// stopped by user" for a stop, else the header and the seconds.
std::wstring CutShortResultText(TChessboard* board, const TMoveList& moves, const std::vector<uint8_t>& kinds,
                                uint64_t milliseconds, const std::wstring& threatText, bool stoppedByUser);
// Appends "; threat: m1, m2 (#2)" for the threat lists, shortest first.
void AppendThreatText(std::wstring& text, const TThreatMap& threats, bool leadingSeparator);
// " (2024-03-05, 07:09, version: 982)": the date of a stored result (date as
// yyyymmdd, time as hhmmss, version); empty for a date of 0. Version 981
// adds no version part.
std::wstring StoredResultText(const int32_t record[4]);
// The result text of a solve answered from a stored result: the program log
// line (unless stopped without a key) and the status text.
void ReportStoredResult(TChessboard* board, const TMoveList& moves, const int32_t record[4],
                        const std::wstring& threatText, bool stopped, const TChessboard& startBoard,
                        bool allSolutions);
// The program log line of a result: "Engine stopped" or "Engine has completed".
void LogSolveResult(const TChessboard& startBoard, bool stopped, const std::wstring& text, bool allSolutions);

// ---------------------------------------------------------------- boxes
// The program is closing: the solves it stops end without a result box.
extern std::atomic<uint8_t> g_bProgramClosing;
// A finished solve of a problem that is no longer shown: the box, and its log line.
// A solve cut short says so before its keys, and shows nothing when it found none.
void ShowSolveCompletedBox(TChessProblem& problem, const TMoveList& moves, const TChessboard* node,
                           bool cutShort = false);
// A failed solve of a problem that is no longer shown.
void ShowSolveErrorBox(TChessProblem& problem, const std::string& error);
// Black, to move on the board (one the window shows), is mated or
// stalemated: a line played on to its end asks no defence of him.
bool IsBlackOutOfMoves(TChessboard& board);
// Whether the window still shows the problem of this id: a thread's report
// goes to the board and the status line only then.
bool IsShownProblem(uint32_t id);
// The end of a failed solve: the status text cleared, then on the problem
// still shown (`shown`) a repaint and a warning with the failure's text,
// otherwise the box that names the problem.
void ShowSolveFailure(TChessProblem& problem, bool shown, const std::string& error);

// ---------------------------------------------------------------- animation
// The squares the board highlights (255 none), the animation flag and the
// count of move animations running.
extern std::atomic<uint8_t> g_nHighlightFrom;
extern std::atomic<uint8_t> g_nHighlightTo;
extern std::atomic<uint8_t> g_bAnimating;
extern std::atomic<int64_t> g_nAnimationCounter;
// The board a thread analysed and a copy of it made when the thread took it.
struct TAnalysedBoard {
    const TChessboard* m_pNode = nullptr;
    const TChessboard* m_pAtStart = nullptr;
};
// The window still shows the analysed board with the position it had then:
// the same node, the same men and plies left (moves taken back and others
// played put a new position on the same node). Call under DisplayLock.
bool IsAnalysedBoardShown(const TAnalysedBoard& analysed);

// The highlight around a move played on the board. Before it: the animation
// flag set, the from square highlighted, a pause, then the to square. After
// it: a pause, and the highlight goes unless another move has taken it over.
void ShowMoveHighlight(const TMove& move, uint32_t delayMs);
void ClearMoveHighlight(const TMove& move, uint32_t delayMs);

// Highlights the move, plays it on the shown board and shows the result;
// `record`'s first byte, when given, is cleared. A thread that analysed a
// board passes it: the move is then played only while the window still shows
// that board (IsAnalysedBoardShown). True when the move was played.
bool AnimateMove(const TMove& move, uint32_t delayMs, std::atomic<uint8_t>* record,
                 const TAnalysedBoard* analysed = nullptr);

// Counts a move animation in g_nAnimationCounter for its scope, so that the
// threads waiting for the board never take it in the middle of one.
class TAnimationCount {
  public:
    TAnimationCount();
    ~TAnimationCount();
    TAnimationCount(const TAnimationCount&) = delete;
    TAnimationCount& operator=(const TAnimationCount&) = delete;
};
// The move animations counted by the calling thread itself: a wait for the
// board that window events reach inside an animation must not wait for that one.
int64_t OwnAnimationCount();
// Waits, yielding, until no move animation is counted: an analysis thread
// takes the shown board only then.
void WaitUntilNoMoveAnimation();

} // namespace solve
