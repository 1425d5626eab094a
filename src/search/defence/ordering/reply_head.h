// The head of the per-reply loop of the ordering of Black's replies: once the
// frame has made the reply on the node's child record, the facts the scoring
// stages read are taken, and the reply is judged before any score is given: a
// repetition of an earlier position of the line, a check that mates White or
// leaves White in a mating net, and the special heuristics (the
// surrounded-king cut in the ForcedMate kind). Each judgement can settle the
// reply's score, leave it unscored, or end the whole call.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/sort_defence_moves.h"

struct TDefenceReplyInfo {
    TMove m_Move{};                  // a copy of the reply
    TMove* m_pSlot = nullptr;        // the reply's record in the caller's list
    TChessboard* m_pChild = nullptr; // the child record with the reply made
    uint8_t m_chMovedPiece = 0;      // the node's piece on the from-square
    uint8_t m_chCapturedKind = 0;    // kind on the to-square in the node; 0 empty or null move
    uint8_t m_chFromFile = 0, m_chFromRank = 0, m_chToFile = 0, m_chToRank = 0;
    // The special-heuristics answer that let the reply go on: 0 (also when
    // not asked) or 255 (undecided: both scores start at -2).
    uint8_t m_chHeuristicsVerdict = 0;
};

// The head of a reply that the frame has made on `child` (MakeBlackMove
// answered positive); `slot` is its record in the frame's list, and
// `lightAnalysis` the node's flag of at most 13 plies left or a nested search
// (the check tests need a deep node). Answers:
//   GoOn       score the reply: the frame's accumulators hold their start
//              values (-2 each after an undecided heuristics answer, else 0);
//   NextReply  the reply is given -128 (a repetition five or more plies back
//              in safe mode), or left unscored (a repetition deferred to the
//              end of the pass, or one deferred earlier);
//   EndCall    frame.m_nResult holds the call's answer: -3 (a repetition in
//              quick mode, the depth mark raised), -2 (the reply mates White
//              or nets White's king), -1 or -2 (the special heuristics; -1
//              from the surrounded-king cut).
// BestDefence reports decisive replies and goes on.
template <EDefenceKind Kind, bool bSmall, bool bLogMoves>
EReplyStep RunReplyHead(TDefenceFrame& frame, TChessboard& child, TMove& slot, TDefenceReplyInfo& reply,
                        bool lightAnalysis);

// The earlier position of the line that the child repeats and that counts
// for the ordering: the nearest equal position four or more plies up through
// reversible moves, when its ply count is not 0, not above the problem's
// plies and of the child's parity. Null when none.
const TChessboard* FindRepeatedAncestor(const TChessboard& child);

// The node of the line with `plies` plies left, as the third-occurrence test
// finds it from `node`: the stack record plies + 1 when it exists and holds
// such a node (only from 14 plies on), else the first ancestor of `node`
// with that count. Null when none.
const TChessboard* FindLineNodeWithPlies(const TChessboard& node, uint16_t plies);
