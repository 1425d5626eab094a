// Whether the Black reply that led to a node is one of those the problem's
// first-move map lists for the White first move before it.
#pragma once

struct TChessboard;

// The node: Black's reply just made (White to move); its parent: White's first move.
bool IsKnownFirstMoveReply(const TChessboard& node);
