// The white-pawn stages of the ordering of Black's replies. When White is
// down to pawns and at most one minor piece (bit 0x8 of m_nFlags112), the
// node's most advanced free white pawn is followed: a reply that takes it,
// attacks it, covers the square in front of it or brings the black king or
// a knight nearer is pulled forward, one that gives such control up is
// pushed back. When White threatened to promote a seventh-rank pawn, a
// reply after which no such pawn promotes any more is pulled far forward.
#pragma once
#include "chess/board/board.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/reply_head.h"

// The free-pawn terms; nothing unless bit 0x8 of the node's m_nFlags112 is
// set and the pass found a free white pawn.
void ScoreFreeWhitePawnStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);

// The lost-promotion terms; nothing unless the node had a white pawn that
// promotes safely (facts.m_bWhitePawnPromotes) and the child has none.
void ScoreLostPromotionStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);
