// The FindMate levels' use of the position stores: the temporary register of
// the solve (probe and the three kinds of store, each behind the may-store
// test and the one-colour marker) and the global register of endgame tables.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

namespace findmate {

// Temporary-register answers of ProbeTemporaryRegister.
enum : int8_t {
    REG_ANSWER_MATE = 1,
    REG_ANSWER_NO_MATE = 0,
    REG_ANSWER_MATE_EXTENDED = 2, // a mate within the extended count, not within the plies
    REG_ANSWER_DOUBTFUL = -1,     // doubtful under this heuristics setting
    REG_ANSWER_UNKNOWN = -2,
};

// Looks the node up at `plies`; with extendedPlies above plies, a mate known
// within extendedPlies answers REG_ANSWER_MATE_EXTENDED. The one-colour marker
// stands on the board meanwhile.
int8_t ProbeTemporaryRegister(TChessboard& node, uint16_t plies, uint16_t extendedPlies);

// A level may store its result: a long enough solve and node, no stop or
// hand-over aimed at this thread, not abandoned by the scheduler, and a board
// that fixes the position.
bool MayStore(const TChessboard& node);
// Each store runs only when MayStore holds. A full register is trimmed once;
// the store is skipped when it is still full.
void StoreNoMate(TChessboard& node);
void StoreMate(TChessboard& node, uint16_t plies);
void StoreDoubtful(TChessboard& node);

// The global-register probe of an attacker node: 1 mate within the plies (or
// within the quicker-mate extension), 0 no mate, -2 no answer (search on).
int8_t ProbeGlobalRegisterAtAttacker(TChessboard& node);
// The node's position type has a loaded global register (claimed and released again).
bool HasGlobalRegister(TChessboard& node);

} // namespace findmate
