// The late short-mate probe of the large verifying forms of the ordering of
// Black's replies: after the cut, the kept replies after the first are
// probed for a quick verdict (White has no short mate after them, or the
// line is handed over) before the caller spends a full search on them; on
// positions with few officers, or after a recent capture or promotion, a
// second, deeper phase probes the replies that change the material or free
// a figure.
#pragma once
#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/sort_defence_moves.h"

// Runs on the first `kept` replies of the sorted list (kept >= 1). Returns
// `kept` when no probe gives a verdict; otherwise the call's answer: -r for a
// verdict r (with r = 3 the depth mark of the node's plies copied one entry
// up), or -3 without touching the marks when the problem hands this
// thread's line over below the probe's depth. The log-on forms write each
// reply that gives a verdict to the moves log.
template <EDefenceKind Kind, bool bLogMoves>
int RunLateShortMateProbe(TDefenceFrame& frame, const TDefenceNodeFacts& facts, int kept);
