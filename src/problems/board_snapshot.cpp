#include "problems/board_snapshot.h"

#include <cstring>

#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/trace.h"

#include "problems/problem.h"

namespace {

// The search-data settings the snapshot carries, copied one way or the
// other by the same list so that save and restore never drift apart.
template <class Snap, class State, class F> void ForEachSetting(Snap& snap, State& sd, F x) {
    x(snap.m_bEdgeStrict, sd.m_bEdgeStrict);
    x(snap.m_bEdgeAlmostStrict, sd.m_bEdgeAlmostStrict);
    x(snap.m_bSurroundedStrict, sd.m_bSurroundedStrict);
    x(snap.m_nNearCornerParam, sd.m_nNearCornerParam);
    x(snap.m_nUnblockReleased, sd.m_nUnblockReleased);
    x(snap.m_bUnblockAtRoot, sd.m_bUnblockAtRoot);
    x(snap.m_nKeyWhiteFigureSquare, sd.m_nKeyWhiteFigureSquare);
    x(snap.m_nWithinEdgeD, sd.m_nWithinEdgeD);
    x(snap.m_nUnblockPlies, sd.m_nUnblockPlies);
    x(snap.m_bUnblockEff, sd.m_bUnblockEff);
    x(snap.m_bWithinEdgeStrict, sd.m_bWithinEdgeStrict);
    x(snap.m_nWithinEdgeC, sd.m_nWithinEdgeC);
    x(snap.m_bWithinEdgeCPlain, sd.m_bWithinEdgeCPlain);
    x(snap.m_bWithinEdgeNoParams, sd.m_bWithinEdgeNoParams);
    x(snap.m_bWithinEdgeA, sd.m_bWithinEdgeA);
    x(snap.m_bSkipDeferCheck, sd.m_bSkipDeferCheck);
    x(snap.m_bEdgeInclCorner, sd.m_bEdgeInclCorner);
    x(snap.m_nDontLoseFiguresMode, sd.m_nDontLoseFiguresMode);
    x(snap.m_bQueenEndangered, sd.m_bQueenEndangered);
    x(snap.m_bLetRelaxHeuristics, sd.m_bLetRelaxHeuristics);
    x(snap.m_bHeuristicFallback, sd.m_bHeuristicFallback);
    x(snap.m_bAllowPass2, sd.m_bAllowPass2);
    x(snap.m_bSaveQueenParam, sd.m_bSaveQueenParam);
    x(snap.m_bPromotedPieceStrict, sd.m_bPromotedPieceStrict);
    x(snap.m_nFFMMode, sd.m_nFFMMode);
    x(snap.m_nFFMRelaxations, sd.m_nFFMRelaxations);
    x(snap.m_nFFMInitialMode, sd.m_nFFMInitialMode);
    x(snap.m_bFFMAddCapturesNearBlackKing, sd.m_bFFMAddCapturesNearBlackKing);
    x(snap.m_nVerifyHeuristics, sd.m_nVerifyHeuristics);
    x(snap.m_bFFMCustom, sd.m_bFFMCustom);
    x(snap.m_bFFMPreliminary, sd.m_bFFMPreliminary);
    x(snap.m_nFFMSavedHeuristics, sd.m_nFFMSavedHeuristics);
    x(snap.m_nFFMCustomRelaxations, sd.m_nFFMCustomRelaxations);
    x(snap.m_nMainDiagonalSquare, sd.m_nMainDiagonalSquare);
    x(snap.m_nKeyWhiteFigureSquare2, sd.m_nKeyWhiteFigureSquare2);
    x(snap.m_bAutoDynRelax, sd.m_bAutoDynRelax);
}

} // namespace

void SaveBoardSnapshot(TBoardSnapshot& snap, const TChessboard* node, uint8_t fromPlayedPosition) {
    std::memset(&snap, 0, sizeof snap);
    snap.m_chSide = fromPlayedPosition ? -1 : 1;
    const TChessProblem* problem = node->m_pProblem;
    snap.m_bSafeMode = problem ? problem->m_bSafeMode.load(std::memory_order_relaxed) : 0;
    std::memcpy(snap.m_aBoard, node->m_aBoard, 64);
    snap.m_nHeuristics = node->m_nHeuristics;
    snap.m_nSubproblemKey = node->m_nSubproblemKey;
    snap.m_chKeyLineFile = problem ? problem->m_chKeyLineFile : -1;
    snap.m_shKeyDiagonal = problem ? problem->m_shKeyDiagonal : -1;
    std::memset(snap.m_aFigureSquares, 0xFF, 8);
    std::memset(snap.m_aFigureCodes, 0xFF, 8);
    const TSearchData* sd = node->m_pSearchData;
    if (!sd) return;
    ForEachSetting(snap, *sd, [](auto& s, const auto& d) { s = d; });
    snap.m_nFigureCount = sd->m_nUnblockFigures < 8 ? sd->m_nUnblockFigures : 8;
    const TChessboard* root = sd->m_pRootBoard ? sd->m_pRootBoard : node;
    for (int i = 0; i < snap.m_nFigureCount; ++i) {
        uint8_t sq = sd->m_aUnblockOrigins[i];
        snap.m_aFigureSquares[i] = sq;
        snap.m_aFigureCodes[i] = sq < 64 ? root->m_aBoard[sq] : 0xFF;
    }
}

bool RestoreBoardSnapshot(const TBoardSnapshot& snap, TChessboard* node) {
    if (snap.m_chSide == 0) return false;
    TChessProblem* problem = node->m_pProblem;
    if (problem) {
        problem->m_bSafeMode.store(snap.m_bSafeMode, std::memory_order_relaxed);
        if (!problem->m_pBoard || std::memcmp(problem->m_pBoard->m_aBoard, snap.m_aBoard, 64) != 0)
            return false;
    }
    node->m_nHeuristics = snap.m_nHeuristics;
    node->m_nSubproblemKey = snap.m_nSubproblemKey;
    if (problem) {
        problem->m_chKeyLineFile = snap.m_chKeyLineFile;
        problem->m_shKeyDiagonal = snap.m_shKeyDiagonal;
    }
    TSearchData* sd = node->m_pSearchData;
    if (!sd) return true;
    ForEachSetting(snap, *sd, [](const auto& s, auto& d) { d = s; });
    sd->m_nUnblockFigures = snap.m_nFigureCount;
    for (int i = 0; i < 8; ++i) {
        uint8_t sq = snap.m_aFigureSquares[i];
        sd->m_aUnblockOrigins[i] = sq;
        node->m_aFigureSquares[i] = sq < 64 ? TraceRootPieceSquare(*node, sq) : NO_SQUARE;
    }
    if (snap.m_nHeuristics & SH_KEYWHITEFIGURE) {
        uint8_t sq = snap.m_nKeyWhiteFigureSquare;
        sd->m_bKeyFigureOnLine = (sq < 64 && node->m_aBoard[sq] == WR) ? 1 : 0;
    }
    return true;
}
