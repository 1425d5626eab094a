#include "solver/heuristics_choice/root_rules_state.h"

void FillRootRulesCounts(const TChessboard& node, bool queenEndangered, TRootRulesState& state) {
    const uint8_t* n = node.m_aPieceCounts;
    state.wQ = n[CNT_WQ], state.wR = n[CNT_WR], state.wB = n[CNT_WB], state.wN = n[CNT_WN], state.wP = n[CNT_WP];
    state.bQ = n[CNT_BQ], state.bR = n[CNT_BR], state.bB = n[CNT_BB], state.bN = n[CNT_BN], state.bP = n[CNT_BP];
    state.nO = uint8_t(state.wQ + state.wR + state.wB + state.wN);
    state.nQc = state.wQ;
    state.nMc = uint8_t(state.wQ + state.wR);
    if (queenEndangered) {
        // A queen about to be lost is not counted; the counts never wrap.
        if (state.nO) --state.nO;
        if (state.nQc) --state.nQc;
        if (state.nMc) --state.nMc;
    }
    state.nE = uint8_t((node.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT);
    state.nD = uint8_t(KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()));
    state.nWm = uint16_t(3 * state.wB + 3 * state.wN + 5 * state.wR + state.wP + 9 * state.wQ);
    state.nBm = uint16_t(3 * state.bB + 3 * state.bN + 5 * state.bR + state.bP + 9 * state.bQ);
    state.nP = node.m_nPlies;
}
