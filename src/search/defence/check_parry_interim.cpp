#include "search/defence/check_parry_interim.h"

#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"

uint8_t CanWhiteParryCheck(TChessboard& node) {
    if (node.m_chWhiteCheck < 0) return 1;
    TMove evasions[248];
    const uint8_t n = GenerateWhiteEvasions(node, evasions);
    return FilterLegalWhiteMoves(node, evasions, n) ? 1 : 0;
}
