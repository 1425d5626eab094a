// The piece stage of a black pawn reply in the ordering of Black's replies,
// with its closing tail. A pawn advance is judged by how near it brings the
// pawn to promotion within the plies left, whether its road is blocked and
// whether White can stop it (above all on the second rank, with the
// promotion square covered and, under SH_SAVEQUEEN/ROOK, the white pieces
// that could win it); the tail judges a pawn that leaves its king's side,
// the long diagonal in one problem mode, the double step and the position
// after a white king move.
#pragma once
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/reply_head.h"

// Pawn reply: adds its terms to frame.m_shCoarse / m_shFine. The small shapes
// (whose nodes are always of light analysis) leave out the SH_SAVEQUEEN/ROOK
// stopper test, the pawn-list test of the long-problem mode and its -4.
template <bool bSmall>
void ScorePawnReply(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);

extern template void ScorePawnReply<false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
extern template void ScorePawnReply<true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
