#include "search/heuristics/relaxation_services_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"

uint16_t SuggestFindForcedMateMode(TChessboard&, int16_t, int16_t, uint8_t) {
    return 0;
}

void ApplyFindForcedMateMode(TChessboard& node, uint16_t suggestion) {
    TSearchData& d = *node.m_pSearchData;
    d.m_nFFMMode = uint8_t(d.m_nFFMMode + (suggestion >> 8));
    d.m_nFFMInitialMode = d.m_nFFMMode;
    d.m_nFFMRelaxations = uint8_t(suggestion & 0xFF);
    d.m_nVerifyHeuristics = -1;
}
