// The piece stage of a black bishop or knight reply in the ordering of
// Black's replies. A bishop that White wins where it lands is sent back; one
// that reaches the key diagonal, newly sees a white piece or shuts in a white
// knight in a corner is brought forward. A knight is judged by how much it
// centralises (and, in the long-problem mode, how it nears its own king) and
// by the white line pieces it forks.
#pragma once
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/reply_head.h"
#include "search/defence/ordering/sort_defence_moves.h"

// Bishop reply: adds its terms to frame.m_shCoarse / m_shFine. The small
// shapes leave out the hanging-bishop test (so the key-diagonal test always
// applies); the mate searches make it only in the first pass of the root
// (relaxation stage 0), the best-defence analysis in every pass.
template <EDefenceKind Kind, bool bSmall>
void ScoreBishopReply(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);

// Knight reply: the centralisation term (quiet replies and pawn captures that
// give no check, when the knight did not stand en prise) and fine -1 for each
// white bishop, rook or queen it attacks from its new square when White has
// at most two officers and Black at least two.
template <bool bSmall>
void ScoreKnightReply(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);

// The guard squares of a white knight in a corner: the two squares of the
// diagonal that covers both of the knight's exits. False for a knight on any
// other square.
bool CornerKnightGuardSquares(int knight, uint8_t& first, uint8_t& second);

#define BISHOP_REPLY_EXTERN(K, S)                                                                            \
    extern template void ScoreBishopReply<K, S>(TDefenceFrame&, const TDefenceNodeFacts&,                    \
                                                const TDefenceReplyInfo&);
EVERY_DEFENCE_KIND_AND_SHAPE(BISHOP_REPLY_EXTERN)
#undef BISHOP_REPLY_EXTERN
extern template void ScoreKnightReply<false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
extern template void ScoreKnightReply<true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
