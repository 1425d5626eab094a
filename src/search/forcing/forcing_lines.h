// A narrow depth-limited search that tries to prove that White wins against
// every Black reply, used by the white-move analysers while the search data
// holds a marked square. Black replies too dangerous for a quick proof end
// the attempt for a White move. The marked form also treats a reply from the
// second marked square as refuting.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White to move: true when White wins by force within `depth` moves by these
// rules. False at once without a marked square, or while a control request
// is aimed at this thread (or all threads).
bool TryForcingLine(TChessboard& node, uint16_t depth);
bool TryForcingLineMarked(TChessboard& node, uint16_t depth);
// Black to move: scores the replies (byte 3: minus the value taken, minus one
// for a parried check and for a promotion, -128 for a check White cannot
// parry, 127 for an illegal reply; king moves towards the edge and officers
// White can take score higher), sorts them lowest first and returns the
// number of legal ones; 255 as soon as a reply refutes the attempt.
uint8_t ScoreForcingReplies(TChessboard& node, uint8_t count, TMove* replies);
uint8_t ScoreForcingRepliesMarked(TChessboard& node, uint8_t count, TMove* replies);
// After a Black reply (White to move): the reply refutes the attempt.
bool IsRefutingReply(TChessboard& node);
bool IsRefutingReplyMarked(TChessboard& node);
