// Services of the FindMate levels that later work builds (the searches with
// additional moves, the edge-first and one-colour re-runs, the tempo
// manoeuvre, the analysed-position map, the listed sea-snake and key-figure
// moves), as the attacker and defender levels call them.
// interim: each answers as if its manoeuvre never applied; the levels then
// search the plain way.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

class TChessProblem;

// interim: false (no quicker mate with additional moves is looked for).
bool LookForQuickerMateWithAdditionalMoves(TChessboard* node);
// interim: 0 (the strict edge-first re-run of the attacker level is not built).
template <int Variant, bool LogMoves> int8_t FindMateLevelEdgeFirst(TChessboard*) {
    return 0;
}
// interim: false.
bool IsKingDrivenToEdge(TChessboard* node);
// interim: false (no bishop trial).
template <int Variant, bool LogMoves> bool TestOneColourPlayBishops(TChessboard*) {
    return false;
}
// interim: false (no tempo manoeuvre).
bool TryPinnedRookTempo(TChessboard* node, int mode);
// interim: 0 (the analysed-position map is never consulted).
uint8_t LookupAnalysedPosition(TChessProblem* problem, TChessboard* node, uint32_t heuristics, uint32_t key);
// interim: the listed sea-snake moves are not put in front; returns count.
uint8_t PrependListedSeaSnakeMoves(TChessboard* node, TMove* moves, uint8_t count);
// interim: 0 (no key-figure moves).
uint8_t GenerateKeyWhiteFigureMoves(TChessboard* node, TMove* out);
