#include "solver/heuristics_choice/key_figure_rules.h"

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"

namespace {

bool KeyFigureStillAimed(const TChessboard& node, int key) {
    if (unsigned(key) > 63) return false;
    const uint8_t code = node.m_aBoard[key];
    const int king = node.BlackKingSquare();
    if (code == WR) return board_geometry::OnSameRankOrFile(key, king);
    if (code == WB) return board_geometry::OnSameDiagonal(key, king);
    return false;
}

} // namespace

void ApplyKeyFigureRule(TChessboard& node, uint8_t, THeuristicTrialCache*) {
    if (!(node.m_nHeuristics & SH_KEYWHITEFIGURE) || !node.m_pSearchData) return;
    TSearchData& sd = *node.m_pSearchData;
    if (KeyFigureStillAimed(node, sd.m_nKeyWhiteFigureSquare)) return;
    node.m_nHeuristics &= ~uint32_t(SH_KEYWHITEFIGURE);
    sd.m_nKeyWhiteFigureSquare = sd.m_nKeyWhiteFigureSquare2 = NO_SQUARE;
    sd.m_bKeyFigureOnLine = 0;
}

void ApplyLateKeyFigureRule(TChessboard& node) {
    ApplyKeyFigureRule(node, 0, nullptr);
}
