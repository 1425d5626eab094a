// The head of the per-reply loop of the ordering of Black's replies: the
// reply is made on the node's child record, the facts the scoring stages
// read are taken, and the reply is judged before any score is given: a
// repetition of an earlier position of the line, a check that mates White or
// leaves White in a mating net, and the special heuristics (the
// surrounded-king cut in the ForcedMate kind). Each judgement can drop the
// reply, leave it unscored, or end the whole call.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/sort_defence_moves.h"

struct TDefenceReplyInfo {
    TMove m_Move{};               // a copy of the reply
    TMove* m_pSlot = nullptr;     // the reply's record in the caller's list
    TChessboard* m_pChild = nullptr; // the child record with the reply made
    uint8_t m_chMovedPiece = 0;   // the node's piece on the from-square
    uint8_t m_chCapturedKind = 0; // kind on the to-square in the node; 0 empty or null move
    uint8_t m_chFromFile = 0, m_chFromRank = 0, m_chToFile = 0, m_chToRank = 0;
    // The special-heuristics answer that let the reply go on: 0 (also when
    // not asked) or 255 (undecided: both scores start at -2).
    uint8_t m_chHeuristicsVerdict = 0;
};

// What the frame does after the head of a reply.
enum class EReplyHead : uint8_t {
    Score, // score the reply; the frame's accumulators hold their start values
    Next,  // go on with the next reply (dropped, given a final score, or not scored)
    End,   // end the call with `result`
};

// The head of reply `i` of the frame's list. On End, `result` is the call's
// answer: 1 (the reply was copied over the first record: White can no
// longer win after it), -1 or -2 (a verdict of the special heuristics or of
// the check tests), -3 (a repetition in quick mode; the depth mark of the
// node's plies raised). A repetition in safe mode (or in the pass without
// heuristics) is noted in the frame and answered -3 by the frame after the
// loop, or, at a distance of five plies or more, gives the reply the score
// -128. BestDefence reports decisive replies and goes on.
template <EDefenceKind Kind, bool bSmall, bool bLogMoves>
EReplyHead RunReplyHead(TDefenceFrame& frame, const TDefenceNodeFacts& facts, TDefenceReplyInfo& reply, int i,
                        int& result);

// The earlier position of the line that the child repeats and that counts
// for the ordering: the nearest equal position four or more plies up through
// reversible moves, when its ply count is not 0, not above the problem's
// plies and of the child's parity. In the safe contexts the caller also asks
// for the third occurrence. Null when none.
const TChessboard* FindRepeatedAncestor(const TChessboard& child);

// The node of the line with `plies` plies left, as the third-occurrence test
// finds it from `node`: the stack record plies + 1 when it holds such a node
// (only from 14 plies on, and only inside the stack), else the first
// ancestor with that count. Null when none.
const TChessboard* FindLineNodeWithPlies(const TChessboard& node, uint16_t plies);
