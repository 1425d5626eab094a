// The checking-reply stage of the ordering of Black's replies: a black reply
// that checks the white king is usually a strong defence and is pulled
// forward, more or less by the kind of check, a discovered check against a
// thinly defended White, a check that skewers a white piece behind the king
// and the safety of the checker. When Black is materially strong, a line
// piece that moves to pin a white piece against the white king is pulled
// forward as well, checking or not.
#pragma once
#include <cstdint>

#include "chess/board/attacks.h"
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

// A reply that gives no check has no term of the stage but the pin of a
// white piece, which needs the moved piece to stand on a line of its own
// kind with the white king: read first from the line masks, so that most
// quiet replies cost no call (the pin test still makes the test itself).
inline bool PinTermMayApply(const TChessboard& child) {
    const int last = child.m_LastMove.to;
    if (last > 63) return false;
    const uint8_t code = child.m_aBoard[last];
    const uint64_t bit = uint64_t(1) << last;
    const int king = child.WhiteKingSquare();
    return (IsBlackRookOrQueen(code) && (board_geometry::kLineMasks.orthogonal[king] & bit)) ||
           (IsBlackBishopOrQueen(code) && (board_geometry::kLineMasks.diagonal[king] & bit));
}
