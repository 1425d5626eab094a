// The last stages of the ordering of Black's replies:
//  - king edge: under the two edge heuristics, a black piece that leaves a
//    square next to its king one ring nearer the centre opens a way out;
//  - material: a reply that rescues Black's only officer while White was
//    about to win it, or, far from the end of the solution, what the reply
//    leaves White to win and which black pieces it exposes to White's line
//    pieces;
//  - closing terms (deep nodes only): White's forced-mate prospects, a black
//    attack on a white piece next to the white king, a reply White cannot
//    answer deep in the first forced-mate modes, and the replies that the
//    node analysis found to win White's only officer.
#pragma once
#include "chess/board/board.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/reply_head.h"

// SquareEdgeDistance, the edge distance of a square, comes from here.
#include "chess/board/square_tests.h"

// SH_KEEPKINGONTHEEDGE: the king on the edge, the moved piece leaves a square
// next to it with edge distance 1: coarse -1. SH_KEEPKINGWITHINEXTEDGE alone:
// the king on the next ring, the square left has edge distance 2: coarse -1.
void RunKingEdgeStage(TDefenceFrame& frame, const TDefenceReplyInfo& reply);

// Branch A (Black's lone officer en prise in the node, danger 2): the
// officer's rescue, coarse -= its weight or the cheaper weight of an
// exchange. Branch B (otherwise, 34 plies or more, not m_bMinimalAnalysis):
// the capturable black pieces after the reply and the pieces it exposes.
void RunMaterialStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);

// How branch B joins the two material terms: `a` (what White can still win
// after the reply, or minus what the reply protected) and `best` (the best
// black piece the reply exposes, > 0). The change of the coarse score.
int JoinMaterialTerms(int a, int best);

// The closing terms; none under m_bLightAnalysis.
void RunClosingTerms(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);
