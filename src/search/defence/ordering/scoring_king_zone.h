// The king-zone and line stage of the ordering of Black's replies: the terms
// of three special heuristics about the black king's room and the lines
// around it. Keeping the king within the extended edge prices a reply by how
// much nearer it brings the king to the open centre (unless White can take
// the moved piece back and undo the gain); a white rook that sweeps the
// king's rank or file pushes back pawn moves and pieces that block the line
// next to the king; a piece that must keep to a diagonal of its king is
// pulled forward when it leaves it.
#pragma once
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/reply_head.h"

// Adds the stage's terms to frame.m_shCoarse and may set
// frame.m_bKingStageDone (the king stage then skips the reply). The room
// term of the edge heuristic needs a large shape without light analysis;
// the line and diagonal terms run in every shape.
template <bool bSmall>
void ScoreKingZoneAndLineStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);

extern template void ScoreKingZoneAndLineStage<false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
extern template void ScoreKingZoneAndLineStage<true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
