// Services of the FindMate levels that later work builds (the mobile black
// pawn, the edge-first and one-colour re-runs, the tempo
// manoeuvre's mating-move report, the analysed-position map, the listed sea-snake and key-figure
// moves), as the attacker and defender levels call them.
// interim: each answers as if its manoeuvre never applied; the levels then
// search the plain way.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/notation/move.h"
#include "search/findmate/findmate_levels.h"

class TChessProblem;

// The square of a black pawn on the first four ranks that can advance or
// capture without exposing its king; 255 when there is none.
// interim: built on the pawn's own legal-move test, lowest square first.
uint8_t FindMobileBlackPawn(const TChessboard& node);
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
// The attacker level that also reports the move that mates from the node in
// the search data's m_MatingMove.
// interim: the ordinary attacker level without its register probe; the mating
// move is not reported (m_MatingMove is cleared to a null move first).
template <int Variant> int8_t FindMateLevelReportingMove(TChessboard* node, bool) {
    node->m_pSearchData->m_MatingMove = TMove{};
    return FindMateLevel<Variant, false>(node, false);
}
// interim: 0 (the analysed-position map is never consulted).
uint8_t LookupAnalysedPosition(TChessProblem* problem, TChessboard* node, uint32_t heuristics, uint32_t key);
// interim: the listed sea-snake moves are not put in front; returns count.
uint8_t PrependListedSeaSnakeMoves(TChessboard* node, TMove* moves, uint8_t count);
// interim: 0 (no key-figure moves).
uint8_t GenerateKeyWhiteFigureMoves(TChessboard* node, TMove* out);
