// The depth ladder of a solve from a played position: the plies values tried
// in ascending order (short mates first), the answer text with the key moves
// grouped by the depth at which they mate, and the two sweeps (moves the
// temporary register already knows, then the searched ones) that fill them.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chess/board/square_lists.h"

namespace solve::played {

// The depths tried for a position with `plies` left (odd): the plies
// themselves, 1, the shortest known mate `shortestKnown` when it is shorter,
// and the short odd depths the plies leave room for; `withThirteen` adds 13.
std::set<uint16_t> BuildDepthSet(uint16_t plies, int shortestKnown, bool withThirteen);

// Orders moves by from-square, to-square, then promotion kind (marks ignored).
struct TMoveByKind {
    bool operator()(const TMove& a, const TMove& b) const {
        if (a.from != b.from) return a.from < b.from;
        if (a.to != b.to) return a.to < b.to;
        return a.Kind() < b.Kind();
    }
};
using TDepthMap = std::map<TMove, uint16_t, TMoveByKind>;
using TDepthTexts = std::map<uint16_t, std::vector<std::wstring>>;

// "a, b (#2)  | c": the texts depth by depth; every group but the last gets
// the label of its mate length in moves unless `noLabels` is set.
std::wstring BuildDepthLadderText(const TDepthTexts& texts, bool noLabels);
// The text cut before its first "+", else its first "x", else its first "=".
std::wstring StripMoveMarks(const std::wstring& text);
// Removes the first text of `depth` equal to `text` once their marks are cut.
void RemoveMoveText(TDepthTexts& texts, const std::wstring& text, uint16_t depth);
// Refills `moves` depth by depth in ascending order (move order within a depth).
void OrderMovesByMateLength(TMoveList& moves, const TDepthMap& depths);

// A key move with the text the answer shows for it.
struct TLadderMove {
    TMove m_Move;
    std::wstring m_sText;
};

// The bookkeeping of one ladder call: the result list R, the answer text A
// and the found flag, with the depth each move was found at.
class TDepthLadder {
  public:
    TDepthLadder(TMoveList& result, std::wstring& answer, uint8_t& found);

    // A move the temporary register knows as a mate within `depth` plies.
    // Returns false when the move was already listed.
    bool AddKnownMove(const TMove& move, uint16_t depth, const std::wstring& text);
    // A key move the search found at `depth`: a shorter depth than before
    // moves it to its new group; a longer one is ignored.
    void AddSearchedMove(const TMove& move, uint16_t depth, const std::wstring& text);

    const TDepthMap& Depths() const { return m_mapDepths; }

  private:
    TMoveList& m_rResult;
    std::wstring& m_rAnswer;
    uint8_t& m_rFound;
    TDepthMap m_mapDepths;
    TDepthTexts m_mapTexts;
    int16_t m_nLastKnownDepth = -1;
    bool m_bKnownMovesShown = false;
};

// What a ladder run needs of the problem and the engine, so that the sweeps
// run the same with a real search or a test's table.
struct TLadderHooks {
    std::function<bool()> m_fnAllSolutions;
    // The problem's control value: 0 runs, 1 pause, 2 skip, 3 stop.
    std::function<int()> m_fnControl;
    // Prepares the board for depth d (may throw).
    std::function<void(uint16_t)> m_fnSetDepth;
    // The moves the temporary register knows as mates within d plies.
    std::function<std::vector<TLadderMove>(uint16_t)> m_fnKnownMoves;
    // Searches depth d; returns the key moves found and sets `found` when
    // the engine reported a solution.
    std::function<std::vector<TLadderMove>(uint16_t, bool& found)> m_fnSearch;
    // Called for each known move shown in all-solutions mode.
    std::function<void(const TLadderMove&)> m_fnFoundSoFar;
    // Sleeps one pause step (100 ms in the program).
    std::function<void()> m_fnPauseStep;
};

// The two sweeps over the depths in ascending order: the known-moves sweep
// (skipped when `skipKnownMoves` is set; never at depth 1) and the search
// sweep. A sweep ends once a mate is found unless all solutions are wanted,
// and on a skip or stop; a pause holds it between two depths.
void RunDepthLadder(const std::set<uint16_t>& depths, bool skipKnownMoves, const TLadderHooks& hooks,
                    uint8_t& found, TMoveList& result, std::wstring& answer);

} // namespace solve::played
