// The checking-reply stage of the ordering of Black's replies: a black reply
// that checks the white king is usually a strong defence and is pulled
// forward, more or less by the kind of check, a discovered check against a
// thinly defended White, a check that skewers a white piece behind the king
// and the safety of the checker. When Black is materially strong, a line
// piece that moves to pin a white piece against the white king is pulled
// forward as well, checking or not.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/officer_counts.h"
#include "search/defence/material_counters.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/reply_head.h"

// Adds the stage's terms to frame.m_shCoarse / m_shFine and sets
// frame.m_bDiscoveredCheck. The skewer and attack terms need a node without
// m_bMinimalAnalysis (the small shapes always have it set).
void ScoreCheckingReply(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);
