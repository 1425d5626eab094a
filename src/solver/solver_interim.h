// Services of the solving driver used before it exists.
// interim: stand-ins with the least behaviour their callers rely on.
#pragma once
#include <cstdint>

#include "chess/square_lists.h"

struct TChessboard;

// interim: the single-thread root driver is not built. With prepareOnly it
// leaves the root's heuristics as they are and answers -1; otherwise 0 (no key).
int8_t StartSolving(TChessboard* node, uint16_t plies, TMoveList* keys, uint16_t otherPlies, bool askThreads,
                    bool clearRegister, bool prepareOnly, bool finalCallback, uint8_t startPass);

struct TMove;
// interim: the suggested queen moves of the zugzwang triangle are never found,
// so nothing is moved to the front.
void PutSuggestedMovesFirst(TChessboard* node, int count, TMove* moves);
