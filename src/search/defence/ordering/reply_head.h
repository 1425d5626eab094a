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
#include "search/defence/ordering/reply_reporting.h"
#include "search/defence/ordering/sort_defence_moves.h"
#include "search/heuristics/branches/position_test.h"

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
//
// In line in the ordering's loop: it runs once per reply and its common path
// is short; the rarely taken judgements are routines of their own below.
template <EDefenceKind Kind, bool bSmall, bool bLogMoves>
inline EReplyStep RunReplyHead(TDefenceFrame& frame, TChessboard& child, TMove& slot, TDefenceReplyInfo& reply,
                               bool lightAnalysis);

// The repetition judgement of a reply whose child may repeat an earlier
// position (frame.m_bChildMayRepeat): GoOn when no repetition that counts is
// found, else the head's answer for it.
template <EDefenceKind Kind>
[[gnu::noinline]] EReplyStep JudgeReplyRepetition(TDefenceFrame& frame, TChessboard& child, TMove& slot);

// The checking reply of a deep node: EndCall (frame.m_nResult set) when it
// mates White or nets White's king and that ends the call, else GoOn.
template <EDefenceKind Kind, bool bLogMoves>
[[gnu::noinline]] EReplyStep JudgeCheckingReply(TDefenceFrame& frame, TChessboard& child, TMove& slot,
                                                const TDefenceReplyInfo& reply);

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

template <EDefenceKind Kind, bool bSmall, bool bLogMoves>
inline EReplyStep RunReplyHead(TDefenceFrame& frame, TChessboard& child, TMove& slot, TDefenceReplyInfo& reply,
                               bool lightAnalysis) {
    TChessboard& node = *frame.m_pNode;

    reply.m_pSlot = &slot;
    reply.m_Move = slot;
    reply.m_pChild = frame.m_pChild = &child;
    reply.m_chHeuristicsVerdict = 0;
    const TMove& m = reply.m_Move;
    reply.m_chMovedPiece = node.m_aBoard[m.from];
    reply.m_chCapturedKind = m.from == m.to ? 0 : uint8_t(node.m_aBoard[m.to] & KIND_MASK);

    // Repetitions. In safe mode and in the pass without heuristics shallow
    // nodes are not looked at.
    if (frame.m_bChildMayRepeat) {
        const EReplyStep step = JudgeReplyRepetition<Kind>(frame, child, slot);
        if (step != EReplyStep::GoOn) return step;
    }

    // A check that White cannot meet, or that leaves White's king in a mating net.
    if constexpr (!bSmall) {
        if (child.m_chWhiteCheck != -1 && !lightAnalysis) {
            if (JudgeCheckingReply<Kind, bLogMoves>(frame, child, slot, reply) == EReplyStep::EndCall)
                return EReplyStep::EndCall;
        }
    }

    // The special heuristics, or in the ForcedMate kind the surrounded-king cut.
    uint8_t r = 0;
    if constexpr (Kind == EDefenceKind::ForcedMate) {
        r = uint8_t(RunSurroundedKingCut(frame, child, &slot, bLogMoves));
    } else {
        if (node.m_nRelaxStage < 2) r = TestSpecialHeuristics<bLogMoves>(child, &slot);
    }
    if (r != 0) {
        if (int result = OnHeuristicsVerdict<Kind, bLogMoves>(frame, slot, r)) {
            frame.m_nResult = result;
            return EReplyStep::EndCall;
        }
    }
    if constexpr (Kind != EDefenceKind::ForcedMate) reply.m_chHeuristicsVerdict = r == 255 ? 255 : 0;

    // A repetition deferred by an earlier reply: the rest of the pass is only judged.
    if (frame.m_bRepetitionSeen) return EReplyStep::NextReply;

    reply.m_chFromFile = uint8_t(FileOf(m.from));
    reply.m_chFromRank = uint8_t(RankOf(m.from));
    reply.m_chToFile = uint8_t(FileOf(m.to));
    reply.m_chToRank = uint8_t(RankOf(m.to));
    const int16_t start = reply.m_chHeuristicsVerdict == 255 ? -2 : 0;
    frame.m_shCoarse = start;
    frame.m_shFine = start;
    return EReplyStep::GoOn;
}
