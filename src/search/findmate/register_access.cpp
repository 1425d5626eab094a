#include "search/findmate/register_access.h"

#include "chess/board/castling.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "registers/aggregated_register.h"
#include "search/findmate/level_support.h"

namespace findmate {

namespace {

// Among the node and up to 13 ancestors that have a parent, a last move that
// promoted or took a bishop, rook, queen or knight.
bool HasRecentMaterialChange(const TChessboard& node) {
    int walked = 0;
    for (const TChessboard* n = &node; n->m_pPrev && walked < 13; n = n->m_pPrev, ++walked) {
        const TMove& m = n->m_LastMove;
        if (m.promo & PROMO_KIND_MASK) return true;
        uint8_t taken = n->m_pPrev->m_aBoard[m.to] & KIND_MASK;
        if (taken == BISHOP || taken == ROOK || taken == QUEEN || taken == KNIGHT) return true;
    }
    return false;
}

} // namespace

int8_t ProbeTemporaryRegister(TChessboard& node, uint16_t plies, uint16_t extendedPlies) {
    TOneColourMarker marker(node);
    TAggregatedTemporaryChessboardRegister& reg = node.m_pProblem->m_TempRegister;
    const uint8_t r =
        extendedPlies > plies
            ? reg.FindBounded(plies, extendedPlies, node.m_aBoard, node.m_nHeuristics, node.m_nSubproblemKey)
            : reg.Find(plies, node.m_aBoard, node.m_nHeuristics, node.m_nSubproblemKey);
    switch (r) {
    case REG_MATE:
        return REG_ANSWER_MATE;
    case REG_NO_MATE:
        return REG_ANSWER_NO_MATE;
    case REG_MATE_LONGER:
        return REG_ANSWER_MATE_EXTENDED;
    case REG_DOUBTFUL:
        return REG_ANSWER_DOUBTFUL;
    default:
        return REG_ANSWER_UNKNOWN;
    }
}

bool MayStore(const TChessboard& node) {
    if (node.m_nRootPlies <= 9 || node.m_nPlies <= 2) return false;
    TChessProblem* p = node.m_pProblem;
    const TSearchData& sd = *node.m_pSearchData;
    if (p->m_nControl.load(std::memory_order_relaxed) >= 2) {
        TControlReading c = ReadControl(p);
        if (c.value >= 2 && AimsAt(c.target, sd.m_shThreadNo)) return false;
    }
    if (Abandoned(sd) || sd.m_nAbandonCount.load(std::memory_order_relaxed) != 0) return false;
    return IsPositionDeterminedByBoard(node);
}

void StoreNoMate(TChessboard& node) {
    TOneColourMarker marker(node);
    node.m_pProblem->m_TempRegister.Add(node.m_nPlies, node, false);
}

void StoreMate(TChessboard& node, uint16_t plies) {
    TOneColourMarker marker(node);
    node.m_pProblem->m_TempRegister.Add(plies, node, true);
}

void StoreDoubtful(TChessboard& node) {
    TOneColourMarker marker(node);
    node.m_pProblem->m_TempRegister.AddToSubregister(node.m_nPlies, node.m_aBoard, node.m_nHeuristics,
                                                     node.m_nSubproblemKey);
}

int8_t ProbeGlobalRegisterAtAttacker(TChessboard& node) {
    TGlobalRegister* reg = GetGlobalRegisterForPosition(node);
    if (!reg) return -2;
    TGlobalRegisterList& list = GlobalRegisterList();
    const TSearchData& sd = *node.m_pSearchData;
    bool probe = sd.m_nQuickerMateNesting == 0 || !reg->IsPacked() ||
                 int(node.m_nRootPlies) - int(sd.m_nQuickerMateRootPlies) < 14;
    if (!probe) {
        // Deep inside a quicker-mate search a compressed register is read only
        // when the material changed lately.
        const uint8_t* n = node.m_aPieceCounts;
        int pieces =
            n[CNT_WQ] + n[CNT_BQ] + n[CNT_WR] + n[CNT_BR] + n[CNT_WB] + n[CNT_BB] + n[CNT_WN] + n[CNT_BN];
        probe = sd.m_shAdditionalMoves > 4 && pieces <= 1 && HasRecentMaterialChange(node);
    }
    if (!probe) {
        list.TouchPosType(reg);
        return -2;
    }
    uint16_t v = reg->IsMateByIndex(node);
    list.TouchPosType(reg);
    const uint16_t plies = node.m_nPlies;
    if (v == 0) return 0;
    if (v == 0xFFFF) return -2;
    if (v > plies) {
        TSearchData& data = *node.m_pSearchData;
        if (data.m_nQuickerMateNesting > 0 && data.m_shAdditionalMoves != 0 &&
            int(v) <= int(plies) + 2 * data.m_shAdditionalMoves) {
            data.m_bAdditionalMovesUsed = 1;
            return 1;
        }
        return 0;
    }
    return 1;
}

bool HasGlobalRegister(TChessboard& node) {
    TGlobalRegister* reg = GetGlobalRegisterForPosition(node);
    if (!reg) return false;
    GlobalRegisterList().TouchPosType(reg);
    return true;
}

} // namespace findmate
