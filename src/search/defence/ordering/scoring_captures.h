// The capture stage of the ordering of Black's replies. A capture is a
// natural defence and comes forward by the weight of what it takes; further
// when it removes a white piece that was about to win a black officer, or
// when it leaves White without the material to mate (the last rook or queen,
// with no pawn and at most one minor piece left). A capture after which White
// promotes a pawn at once loses that advantage: the promotion is looked for
// again where it matters (White's material edge is gone, or the node says
// so), and near a surrounded black king a capture that leaves White no
// promotion is pulled forward.
#pragma once
#include <cstdint>

#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/reply_head.h"

// Sets frame.m_nCaptureValue (0 for a reply that takes nothing, else the
// taken piece's weight, a bishop or knight counting 3 with no queen and no
// rook on the board) and adds the capture terms to frame.m_shCoarse /
// m_shFine. A white pawn taken goes on to the pawn-capture terms. The rescue
// term (the capture removes the attacker of a black officer) needs a large
// shape without minimal analysis.
template <bool bSmall>
void ScoreCaptureStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);

extern template void ScoreCaptureStage<false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
extern template void ScoreCaptureStage<true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
