// Walking along the moves played on the board (take back, replay, back to
// the start), a new game, the position information line and the token
// reader of the heuristics dialog.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct TChessboard;
class TChessProblem;

namespace shell {

// Command 150: one move back, its move kept on the redo list. Taking back
// the first move leaves the set-up mode. noLookup spares the online lookup
// of a position that a further step will leave at once.
void TakeBackMove(bool clearStatus, bool noLookup);
// Command 151: the newest move of the redo list played again; the status
// line tells the threats, the mate or the move.
void RedoMove(bool noLookup);
// Every played move taken back (the redo list emptied when asked).
void ReturnToStartPosition(bool emptyRedo, bool clearStatus);
// Command 166: a new game problem from the initial position, in set-up mode.
void StartNewGameProblem();
// The status line of a position: the numbers of white and black men and,
// where the precalculated register knows the position, its value.
void ShowPositionInfo(TChessboard& board);
// Whether that line asks the register: up to five men beside the kings, and
// beyond them a single-queen position whose last move (a capture or a
// promotion, unless the single-queen heuristic is on) kept the white queen
// and broke no blockade the search data lists.
bool PositionInfoLooksUpRegister(TChessboard& board);
// White's mating moves after a Black pass, of one length.
struct TThreatGroup {
    int m_nPlies = 1;
    std::vector<std::wstring> m_vMoves;
};
// The status text of the threats, shortest first: "threat: m1, m2 (#1)m3 (#2)".
std::wstring FormatThreatText(const std::vector<TThreatGroup>& groups);
// The threat search of a replayed White move (Black passes; White's mates
// within the ply limit, grouped by length, shortest first); true when any.
// Solve control installs it; without one a replayed move shows the mate or
// the last-move text only.
using TThreatFinder = bool (*)(TChessboard& node, int plyLimit, std::vector<TThreatGroup>& groups);
// Gives back the finder it replaces.
TThreatFinder SetThreatFinder(TThreatFinder finder);
// The status text of a White move just made on `child`: in a directmate the
// stalemate or the threats (looked for with `child`'s heuristics cleared and
// its key recomputed); else the mate kind, or the move when it does not mate.
std::wstring DescribeWhiteMove(const TChessProblem& problem, TChessboard& child);

// The space-separated tokens of a text one per call (the cursor starts at
// npos); an empty token marks the end.
std::string NextSpaceToken(const std::string& text, size_t& cursor);

} // namespace shell
