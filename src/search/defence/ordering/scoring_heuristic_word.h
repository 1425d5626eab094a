// The heuristic-word stage of the ordering of Black's replies: a black piece
// that leaves the promotion square of its own pawn, and the terms of the
// special heuristics of the node's word that judge a reply by what the
// heuristic assumes of the defence: the figures that must stay blocked (and
// the key square among them), the figures kept with the black king
// surrounded, and the sea snake.
#pragma once
#include "chess/board/board.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/reply_head.h"
#include "search/defence/ordering/sort_defence_moves.h"

// Adds the stage's terms to frame.m_shCoarse / m_shFine, clears
// frame.m_bKingStageDone and sets frame.m_nUnblockScore. The small shapes
// leave out the blocked-figures term; the ForcedMate kind also runs it for a
// node whose word was narrowed from one holding SH_DONTLETFIGUREUNBLOCK.
// Returns false when the node's heuristics word is 0 (no heuristic term ran).
template <EDefenceKind Kind, bool bSmall>
bool ScoreHeuristicWordStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);

extern template bool ScoreHeuristicWordStage<EDefenceKind::FindMate, false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
extern template bool ScoreHeuristicWordStage<EDefenceKind::FindMate, true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
extern template bool ScoreHeuristicWordStage<EDefenceKind::BestDefence, false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
extern template bool ScoreHeuristicWordStage<EDefenceKind::BestDefence, true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
extern template bool ScoreHeuristicWordStage<EDefenceKind::ForcedMate, false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
extern template bool ScoreHeuristicWordStage<EDefenceKind::ForcedMate, true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
