// The special-heuristics position test: whether the line that led to a node
// may go on under the heuristics active in the node's flag word, with the
// test for a checkmated White and the material cut-offs that run beside them.
#pragma once
#include <array>
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Verdicts; a signed reader sees SHTEST_UNDECIDED as -1.
enum : uint8_t {
    SHTEST_PASSED = 0,         // nothing objects
    SHTEST_DOUBTFUL = 1,       // cut as "mate doubtful"; never a refutation
    SHTEST_MATEIMPOSSIBLE = 2, // White cannot mate in the plies left (a proof)
    SHTEST_UNDECIDED = 255,    // nothing cut, but a branch left the verdict open
};

// What one heuristic branch does with the node.
enum class TBranchVerdict : uint8_t { HandOn, Cut, Accept };

// One branch of the test: runs only while one of `bits` is set in the flag
// word. `undecided` is the call's mark, which a branch may set; `reply` is the
// move record that led to the node, or null.
struct TBranchEntry {
    uint32_t bits;
    TBranchVerdict (*run)(TChessboard& node, TMove* reply, bool& undecided);
};
// The branches in their fixed order; a branch whose routine is null hands on.
// Written only at start-up (and by tests), read by every search thread. The
// bits of each entry are fixed (no bit in two entries): only the routines
// may be swapped.
constexpr int kSpecialHeuristicBranchCount = 20;
extern std::array<TBranchEntry, kSpecialHeuristicBranchCount> g_aSpecialHeuristicBranches;
// The branch that runs before the test for a checkmated White; it only cuts.
extern const TBranchEntry g_ThreeMovesToMateBranch;

// The test of one node, as a rule the position after a black reply with
// White to move. `reply` is the caller's move record, which branches may
// mark, or null. The search data's nesting counter is raised for the call
// and is back at its entry value on return.
// The logged form (LogReason true, for the orderings that run with the moves
// log on) gives the same verdicts and, just before each cut or proof other
// than a checkmated White, writes why into the search data's cut reason: the
// bit of the cutting heuristic (SH_REDUCTIONTOGLOBREGPOS for the reduction
// branch, whichever of its bits is on) or the material cut-off's code.
template <bool LogReason = false> uint8_t TestSpecialHeuristics(TChessboard& node, TMove* reply);
extern template uint8_t TestSpecialHeuristics<false>(TChessboard& node, TMove* reply);
extern template uint8_t TestSpecialHeuristics<true>(TChessboard& node, TMove* reply);

// The cut reason a branch's cut writes: its bit, or SH_REDUCTIONTOGLOBREGPOS
// for the branch that either of two bits runs.
int32_t CutReasonOfBranch(uint32_t bits);

// White is in single check and some white man other than the king can take
// the checker (keeping its king covered), block the line, or take it en
// passant. False in double check.
bool CanWhiteCaptureOrBlockChecker(TChessboard& node);

// Black to move: some legal reply ends White's chances on material, is
// judged by the test (any verdict but passed), or lets White mate at once.
// SH_FINDFORCEDMATE is off for the call and put back with its key.
bool HasFlaggedBlackReply(TChessboard& node);
