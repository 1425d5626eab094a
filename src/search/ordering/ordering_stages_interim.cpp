#include "search/ordering/ordering_stages_interim.h"

#include "chess/board/search_data.h"
#include "problems/problem.h"

TWhiteMoveScorer SetUpWhiteMoveSort(TChessboard& node, WhiteMoveSortFacts& facts, bool, uint8_t*) {
    const uint8_t* n = node.m_aPieceCounts;
    facts.bSafeMode =
        node.m_nRelaxStage >= 2 || (node.m_pProblem && node.m_pProblem->m_bSafeMode.load() != 0);
    facts.nMoveNumber = int16_t((int(node.m_nRootPlies) - int(node.m_nPlies)) / 2 + 1);
    facts.nWhitePieces = uint8_t(n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN]);
    facts.nBlackPieces = uint8_t(n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN]);
    return TWhiteMoveScorer::General;
}

int ScoreWhiteMovesGeneral(TChessboard&, int count, TMove*, WhiteMoveSortFacts&, uint8_t&,
                           bool& endgameHandOver) {
    endgameHandOver = false;
    return count;
}

void CollectEndgameFacts(TChessboard&, WhiteMoveSortFacts&) {}

int ScoreWhiteMovesEndgame(TChessboard&, int count, TMove* moves, WhiteMoveSortFacts&) {
    for (int i = 0; i < count; ++i)
        moves[i].score = 0;
    return count;
}
