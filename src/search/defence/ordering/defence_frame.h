// The state that one call of SortDefenceMoves keeps while it orders a
// defender node's replies, and the small helpers of its frame that the node
// analysis, the reply head and the scoring stages share. One TDefenceFrame
// lives on the call's own stack; nothing here allocates or locks.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/notation/move.h"
#include "search/findmate/repetition.h"

// The score byte of a dropped reply.
constexpr int8_t kDroppedReplyScore = 127;
// The highest and lowest score of a scored reply.
constexpr int kHighestReplyScore = 126;
constexpr int kLowestReplyScore = -128;
// The deferred repetition depth of a pass that has seen no repetition.
constexpr uint16_t kNoRepetitionDepth = 599;

// What a step of a reply (its head, its early verdicts, a scoring stage)
// tells the frame.
enum class EReplyStep : uint8_t {
    GoOn,      // the reply goes on to the next step
    NextReply, // the reply's score byte is settled (or left as it is): next reply
    EndCall,   // the call ends with TDefenceFrame::m_nResult
};

struct TDefenceFrame {
    TChessboard* m_pNode = nullptr; // the defender node, Black to move
    TSearchData* m_pSearchData = nullptr;
    TMove* m_pMoves = nullptr; // the caller's reply list
    int m_nCount = 0;          // replies in the list
    TChessboard* m_pChild = nullptr; // the node's child record, rebuilt for every reply

    // The thread's short-mate nesting when the call began (the escape probe
    // runs only outside a short-mate search).
    uint8_t m_nShortMateNestingAtEntry = 0;
    // The line above the node runs through reversible moves far enough for a
    // child to repeat an earlier position; without that no reply can.
    uint8_t m_bChildMayRepeat = 1;
    // The positions above the node that a reply may repeat, listed by the
    // first reply that asks.
    TEarlierPositions m_EarlierPositions;

    // Loop state: reset at the start of every pass.
    int m_nReplyIndex = 0;
    uint8_t m_bSecondPass = 0;
    uint8_t m_bRepetitionSeen = 0;                   // a repetition was deferred to the end of the pass
    uint16_t m_nRepetitionDepth = kNoRepetitionDepth; // the smallest deferred repetition depth
    uint8_t m_nKingReplies = 0;                      // king replies that reached the king stage
    uint8_t m_bKingLinePenaltyGiven = 0;             // set by a stage: no escape probe after the loop
    uint8_t m_chCachedFromSquare = 255;              // one-entry cache of a stage: from-square ...
    uint8_t m_bCachedPieceLost = 0;                  // ... and whether its piece stood en prise

    // The accumulators of the reply being scored: score = 4 x coarse + fine.
    int16_t m_shCoarse = 0;
    int16_t m_shFine = 0;
    // Marks of the reply being scored that later stages read: the reply
    // checks by discovery (the moved piece cannot simply be taken by the
    // king), the king stage has run, and the blocked-figures term (signed).
    uint8_t m_bDiscoveredCheck = 0;
    uint8_t m_bKingStageDone = 0;
    int8_t m_nUnblockScore = 0;
    // The value the capture stage gave the piece the reply takes (0: the
    // reply takes nothing); the capture terms after that stage read it.
    uint8_t m_nCaptureValue = 0;

    // The result of the call once a step answered EReplyStep::EndCall.
    int m_nResult = 0;

    // ForcedMate kind: the node's heuristics word and key on entry.
    uint32_t m_nSavedHeuristics = 0;
    uint32_t m_nSavedSubproblemKey = 0;
};

// Adds to the coarse or fine accumulator of the reply being scored.
inline void AddCoarse(TDefenceFrame& f, int v) { f.m_shCoarse = int16_t(f.m_shCoarse + v); }
inline void AddFine(TDefenceFrame& f, int v) { f.m_shFine = int16_t(f.m_shFine + v); }

// 4 x coarse + fine in 16-bit arithmetic, clamped to the scores a scored
// reply may carry (126 .. -128): 127 stays the mark of a dropped reply.
// Once per scored reply: in line.
inline int8_t ComposeReplyScore(int16_t coarse, int16_t fine) {
    const int16_t s = int16_t(4 * coarse + fine);
    if (s > kHighestReplyScore) return int8_t(kHighestReplyScore);
    if (s < kLowestReplyScore) return int8_t(kLowestReplyScore);
    return int8_t(s);
}

// Raises the repetition depth mark of `plies` to `depth` (never lowers it).
void RaiseRepetitionDepth(TSearchData& sd, uint16_t plies, uint16_t depth);

// A repetition found for the current reply at an ancestor with `depth` plies
// left. Outside a heuristic context (relaxation stage below 2, no safe mode)
// the node answers at once: the depth mark of its plies is raised to `depth`
// and m_nResult becomes -3 (EndCall). Otherwise the repetition is deferred to
// the end of the pass (m_bRepetitionSeen, the smallest depth kept) and the
// reply goes no further (NextReply).
EReplyStep NoteRepetition(TDefenceFrame& frame, uint16_t depth);

// A verdict of a reply or a probe (r = 1, 2 or 3): with r = 3 the depth mark
// of the node's plies is copied one entry up. Returns -r, the node's result.
int VerdictResult(TDefenceFrame& frame, int r);

// The surrounded-king cut that the ForcedMate kind puts where the other
// kinds ask the special-heuristics test about the position after a reply.
// It runs while the node's relaxation stage is 0 or 1, the narrowed word has
// SH_FINDFORCEDMATE, VerifyHeuristics is "partially" and the search is not a
// custom one. The child holds the entry heuristics (and the moved figure's
// new square) only while the test runs. Returns 1 when the reply is cut (the
// node answers -1), else 0; with the moves log on the cut leaves its reason
// for the log.
int8_t RunSurroundedKingCut(const TDefenceFrame& frame, TChessboard& child, const TMove* slot, bool logMoves);
