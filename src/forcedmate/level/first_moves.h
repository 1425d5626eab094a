// The first-move lists of the forced-mate roots. A forced-mate run searches
// one chosen first move; the root searches it only when this list holds it.
// The list is the threat mode's own candidate list with two steps put in
// before its closing steps: the moves that leave Black a single defence and
// threaten mate (or box the black king in), and the chosen move itself when,
// played, it threatens mate.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// One member per mode (0-9) and generator family: <true> the first members
// (roots that verify the heuristics), <false> the second; mode 0 is the same
// in both. `moves` has room for 256 records; `flag` the knight-cycle flag
// (read by modes 1 and 2). The node is left as it was; its next stack
// records are scratch.
template <int Mode, bool First>
uint8_t GetFirstMovesFFM(TChessboard& node, TMove* moves, const TMove* chosen, uint8_t flag);

// White's moves not listed yet after which Black has exactly one defence and
// White threatens mate, or which box the black king in.
uint8_t AddSingleDefenceThreatMoves(TChessboard& node, uint8_t count, TMove* moves);
// Black to move on `record`: exactly one black reply is not refuted at once
// (a mate in one, a mate within five plies, or a quiet White move that keeps
// the bind); that reply goes to `defence`.
bool HasSingleDefence(TChessboard& record, TMove& defence);
// The chosen first move is added when not listed and, played, it threatens
// mate: a white king step from farther than two king steps to exactly two
// from the black king by the four-move threat test, every other move by the
// mate in one after a black pass. A move that checks is never added here.
uint8_t AdmitChosenFirstMove(TChessboard& node, uint8_t count, TMove* moves, const TMove& chosen);
