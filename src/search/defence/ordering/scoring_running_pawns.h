// The running-pawns stage of the ordering of Black's replies, which every
// reply passes: when the node's black pawns were classified by the race test
// (White with few officers), each running pawn is judged after the reply by
// whether White can take it, against what the node analysis found before
// the reply, and a reply that blocks or clears the square in front of it is
// pushed back or brought forward. A piece that steps directly in front of a
// running pawn is charged a point. The piece stages follow.
#pragma once
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/reply_head.h"

// Adds the stage's terms to frame.m_shFine. The small shapes have no
// classified pawns, so only the blocking term can apply there (and never fires).
void ScoreRunningPawnsStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);
