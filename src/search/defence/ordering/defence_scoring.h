// The scoring stages of a reply, run by the ordering after the reply's early
// verdicts and before its score is composed. They add to the frame's coarse
// and fine accumulators, may settle the reply's score byte themselves
// (NextReply) or end the call (EndCall with the frame's result).
//
// No stage is written yet: every reply keeps the start values of its
// accumulators, so the list is ordered by the early verdicts alone.
#pragma once
#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/sort_defence_moves.h"

template <EDefenceKind Kind, bool bSmall>
inline EReplyStep RunDefenceScoringStages(TDefenceFrame& /*frame*/, TChessboard& /*child*/, const TMove& /*reply*/) {
    return EReplyStep::GoOn;
}
