// Services the sea-snake generator's board routines call before their owners
// build them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

struct SeaSnakeRecord;

// interim: the position predicates' reply test with the white king on a
// square; the further test of the replies that allow no mate in one is
// missing, so such a reply fails. Black to move: with the white king moved to
// (file, rank), every black reply other than a quiet move of the pendulum
// piece must allow a mate in one; 1 when all do, or at once when a reply
// starts on a square of m_SeaSnakeSquares4. The node is restored.
uint8_t TestBlackRepliesWithWhiteKingOn(TChessboard& node, int file, int rank, const SeaSnakeRecord& record,
                                        uint8_t* work);
