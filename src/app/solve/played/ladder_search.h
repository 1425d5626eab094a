// The depth ladder on the engine: the known-moves sweep asks the problem's
// temporary register which White moves it already proves, the search sweep
// runs the single-thread root driver at each depth, and both hand their
// moves to the ladder's bookkeeping (depth_ladder.h).
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/solve/played/depth_ladder.h"
#include "chess/board/square_lists.h"

class TChessProblem;
struct TChessboard;

namespace solve::played {

// The White moves of `board` (White to move, its plies the depth) after
// which the temporary register proves the mate, with their texts; also on
// the one-colour form of the board when the position qualifies for it.
// Nothing when the board's rights are not shown by its squares.
std::vector<TLadderMove> FindKnownLadderMoves(TChessboard& board);

// Both sweeps over `depths` for the analysed board (its own root, White to
// move; `root` the top of its chain): `knownMovesSwitch` 0 runs the
// known-moves sweep; `askHeuristics` the ask-for-heuristics flag as the
// thread read it; `nodeFlags` the board's node-flags word as the thread left
// it. Fills `found`, `result` and `answer`; the board is left at the last
// depth tried. Throws what SetStartPosition and the engine throw.
void SolveAtIncreasingDepths(TChessProblem& problem, TChessboard& board, TChessboard* root,
                             const std::set<uint16_t>& depths, uint8_t knownMovesSwitch, bool askHeuristics,
                             uint16_t nodeFlags, uint8_t& found, TMoveList& result, std::wstring& answer);

} // namespace solve::played
