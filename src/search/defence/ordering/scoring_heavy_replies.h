// The piece stage of a black rook or queen reply in the ordering of Black's
// replies. Both pieces are first tested for landing where White wins them
// (sent back); a piece that stays safe is judged by its room to move and by
// how many squares next to the kings its lines reach, the rook also by the
// key line, by the white king's lines and, in the long-problem mode, by its
// distance to its own king.
#pragma once
#include <cstdint>

#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/reply_head.h"
#include "search/defence/ordering/sort_defence_moves.h"

// Rook reply: adds its terms to frame.m_shCoarse / m_shFine. The small shapes
// leave out the loss test; the mate searches make it only in the quick first
// pass of the root, the best-defence analysis in every pass.
template <EDefenceKind Kind, bool bSmall>
void ScoreRookReply(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);

// Queen reply: adds its terms to frame.m_shCoarse / m_shFine. The small
// shapes leave out the loss test. A capture that keeps the queen gets no
// mobility or king-line term: it is judged by what it took.
template <bool bSmall>
void ScoreQueenReply(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);

// The lines of the moved rook or queen near the kings: the squares next to
// the white king (and, with three or more white line pieces, next to the
// black king) that the piece's lines reach from its from-square in the node
// (cached per from-square for the pass in the facts) less those it reaches
// from its to-square in the child (whose occupied squares `occupied` holds).
// Positive when the piece sees fewer. `Piece` is the moved piece, BR or BQ.
template <uint8_t Piece>
int KingLineSquaresTerm(const TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply,
                        uint64_t occupied);

#define ROOK_REPLY_EXTERN(K, S)                                                                              \
    extern template void ScoreRookReply<K, S>(TDefenceFrame&, const TDefenceNodeFacts&,                      \
                                              const TDefenceReplyInfo&);
EVERY_DEFENCE_KIND_AND_SHAPE(ROOK_REPLY_EXTERN)
#undef ROOK_REPLY_EXTERN
extern template int KingLineSquaresTerm<BR>(const TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&,
                                           uint64_t);
extern template int KingLineSquaresTerm<BQ>(const TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&,
                                           uint64_t);
extern template void ScoreQueenReply<false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
extern template void ScoreQueenReply<true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
