// The white-pawn capture terms of the ordering of Black's replies: a reply
// that takes a white pawn is judged by the pawn that disappears (a seventh-
// rank pawn about to promote safely is worth taking at once; a pawn lower
// down is worth a little less than a quiet move) and, when White is down to
// king and pawns, by whether White can take the capturing piece back.
#pragma once
#include "chess/board/board.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/reply_head.h"

// The reply takes a white pawn (the capture stage has already subtracted its
// value). Adds the pawn-capture terms to frame.m_shCoarse / m_shFine:
//   a seventh-rank pawn whose promotion was secure in the node: fine -10
//   when the child has no white rook or queen, else -6 when the node has no
//   white queen; a pawn on a lower rank: fine +3 (not in long-problem mode,
//   bit 0x2 of m_nFlags112); White without officers and unable to take back
//   (not asked under m_bMinimalAnalysis, nor when the taken pawn was White's
//   only one): -1, coarse on the free white pawn's rank, else fine.
void ScoreWhitePawnCapture(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);
