// The steps of the forced-mate search level that do not depend on the
// member's six values, compiled once: the register probe and the mate store,
// the heuristics word of the quicker-mate lookups and the choice of lookup,
// the control handling in front of each White move, and the two second
// chances of a reply that the member's own search did not mate (the mode-3
// retry and the plain FindMate re-run), which the forced-mate roots use as
// well.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "search/findmate/level_support.h"

namespace ffm_level {

// Move and reply lists of one level: 256 records, 8-bit counts.
constexpr int kLevelListRoom = 256;
// "Go on with the next step" between the steps of a level.
constexpr int8_t kGoOn = 100;
// The codes of the log-on members' result lines beside mate (1) and no mate
// (0): the forced-mate budget ran out before the plies did; doubtful, with
// the search data's cut reason.
constexpr int kLogEndOfForcedMateDepth = -4;
constexpr int kLogDoubtful = -1;
// The hand-over flag of a list that a root hands to a level to learn about
// those moves alone (a worker's share comes with 2): the level then leaves out
// its exits that answer for the node as a whole.
constexpr uint8_t kHandOverListedMovesOnly = 3;

// The budget of a member entered with n moves: 2n - 1 plies, 16-bit.
constexpr uint16_t Budget(uint16_t n) {
    return uint16_t(2 * n - 1);
}

// The move kind of White's list at a repeated node of threat mode `mode`: two
// modes wider when the node repeats an earlier position, one wider when only
// the position two plies up does (kinds above 9 give the mode-9 list), so a
// repetition makes White's list wider, never narrower.
constexpr uint8_t CandidateKind(uint8_t mode, bool repeated, bool grandparentRepeated) {
    return uint8_t(mode + (repeated ? 2 : grandparentRepeated ? 1 : 0));
}

// Short budgets (plies or budget at most 3): the mate in one, or the mate in
// two on the node (3 plies) or on a 3-ply copy in its child record whose
// parent is the node's own parent.
int8_t ShortBudgetMate(TChessboard& node, uint16_t budget);

// The temporary-register probe at entry: 1 or 0 when the register decides,
// kGoOn otherwise. Made only with a root of more than 9 plies and a board that
// tells the position's rights (a node without a parent is not asked that).
int8_t ProbeAtEntry(TChessboard& node, uint16_t budget, uint32_t entryHeuristics);

// A proven mate of the node within min(plies, bound) plies (plus twice the
// quicker-mate extra moves while they were used) goes into the register,
// unless the solve is short, a stop, hand-over or abandon is aimed at this
// thread, or the board does not tell the rights. Always returns 1.
int8_t StoreMateAndReturn(TChessboard& node, uint16_t bound);

// The engine progress report of the levels with a report (11, 43, 75 ...
// plies left, the deeper ones once 11 plies are played).
void ReportProgress(TChessboard& node);

// The node's heuristics word for the quicker-mate lookups by the member's
// heuristics verification (1 and -1 clear the forced-mate bit, 0 clears
// everything, -1 eases the edge heuristic); the key follows. The caller keeps
// a THeuristicsRestore.
void RelaxForQuickerMateLookups(TChessboard& node, int8_t verify);

// The quicker-mate lookup of a member of depth L (3, 7, 9 or 11): true with
// the bound `depth` of the mate found. `repeated` is either repetition flag.
bool LookForQuickerMateOfDepth(TChessboard& node, uint16_t budget, int16_t depth, bool repeated,
                               uint16_t& found);

// White's previous move took the black queen (not one that came from a black
// pawn, unless at most two plies are played) and "Enable heur.fallback" is on.
bool QueenCaptureFallbackApplies(const TChessboard& node);

// The control handling in front of White move i: Go, or the level's result.
// A stop or abandon returns no mate, a skip below its ply returns at once and
// one at or above it postpones the abandoned move; a pause or a suspend
// sleeps 10 ms at a time.
findmate::TControlOutcome HandleControlBeforeMove(TChessboard& node, TMove* moves, uint8_t count, int& i);
// After a child search: a skip order still pending for this thread or one of
// its subtree, whose ply lies below the node, is taken back.
void ReleaseSkipAfterChild(TChessboard& node);

// The scope of a mode-3 search of the position after Black's reply: the
// search data's mode reads 3 and the position's key is recomputed for it;
// the mode is put back when the scope ends.
class TModeThreeRetry {
  public:
    explicit TModeThreeRetry(TChessboard& afterReply);
    ~TModeThreeRetry();
    TModeThreeRetry(const TModeThreeRetry&) = delete;
    TModeThreeRetry& operator=(const TModeThreeRetry&) = delete;

  private:
    TSearchData& m_Sd;
    uint8_t m_nMode;
};

// The position after Black's reply searched again with threat mode 3 by
// `level` (in a TModeThreeRetry scope).
int8_t RetryInModeThree(TChessboard& afterReply, uint16_t n, int8_t (*level)(TChessboard*, uint16_t));

// A reply the forced-mate search did not mate, searched again by the plain
// FindMate search where the material makes a plain search worth it: White
// has a heavy piece and enough officers, Black at most one officer that
// cannot move, after White's move took the black queen or left Black's
// officers blocked. Tried first without the forced-mate bit, then with the
// confining heuristics traded for the material-keeping ones. True when the
// reply is proven mated.
bool RescueReplyByFindMate(TChessboard& node, TChessboard& afterWhite, TChessboard& afterReply,
                           bool logMoves);

// The node lies in the search data's side block (such nodes are never split).
bool LivesInSideBlock(const TChessboard& node);

} // namespace ffm_level
