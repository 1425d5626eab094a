#include "solver/heuristics_choice/heuristics_choice_needs_interim.h"

bool IsWhiteMaterialFarAhead(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    return n[CNT_WQ] + n[CNT_WR] >= 3 && n[CNT_BQ] + n[CNT_BR] == 0;
}

bool HasPromotedQueenTarget(const TChessboard&) {
    return false;
}

uint8_t CountBlackPawnsBlockingWhiteMinors(const TChessboard&) {
    return 0;
}
