#include "search/ordering/endgame/endgame_root_probe.h"

#include "chess/board/search_data.h"
#include "search/findmate/findmate_levels.h"

uint8_t FindMateWithinPlies(TChessboard& node, int plies, TMove& move) {
    if (plies < 1 || plies > int(node.m_nPlies) || !(plies & 1) || !node.m_pSearchData) return 0;
    TChessboard probe = node; // the copy's children go below it on the stack, under the node's own
    probe.m_nPlies = uint16_t(plies);
    TSearchData& sd = *node.m_pSearchData;
    const TMove saved = sd.m_MatingMove;
    const bool mate = FindMateLevel<0, false, true>(&probe, true) == 1;
    if (mate) move = sd.m_MatingMove;
    sd.m_MatingMove = saved;
    return mate ? 1 : 0;
}
