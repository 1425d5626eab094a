// A node's board together with every special-heuristics setting of its
// search, saved at a key move and restored when a solve goes on from there.
#pragma once
#include <cstdint>

struct TChessboard;

struct TBoardSnapshot {
    uint8_t m_aBoard[64];
    int8_t m_chSide; // 1 full solve, -1 played position, 0 empty
    uint32_t m_nHeuristics;
    uint32_t m_nSubproblemKey;
    uint8_t m_bEdgeStrict, m_bEdgeAlmostStrict;
    uint8_t m_bSurroundedStrict;
    int8_t m_nNearCornerParam;
    uint8_t m_nFigureCount;
    uint8_t m_aFigureSquares[8]; // root-board squares, 255 beyond the count
    uint8_t m_aFigureCodes[8];   // their piece codes, 255 beyond the count
    uint8_t m_nUnblockReleased, m_bUnblockAtRoot;
    uint8_t m_nKeyWhiteFigureSquare;
    int8_t m_chKeyLineFile;
    int16_t m_shKeyDiagonal;
    uint16_t m_nWithinEdgeD, m_nUnblockPlies;
    uint8_t m_bUnblockEff;
    uint8_t m_bWithinEdgeStrict, m_nWithinEdgeC, m_bWithinEdgeCPlain, m_bWithinEdgeNoParams, m_bWithinEdgeA,
        m_bSkipDeferCheck;
    uint8_t m_bEdgeInclCorner, m_nDontLoseFiguresMode, m_bQueenEndangered;
    uint8_t m_bLetRelaxHeuristics, m_bHeuristicFallback, m_bAllowPass2;
    uint8_t m_bSaveQueenParam;
    uint8_t m_bPromotedPieceStrict, m_nFFMMode, m_nFFMRelaxations, m_nFFMInitialMode,
        m_bFFMAddCapturesNearBlackKing;
    int8_t m_nVerifyHeuristics;
    uint8_t m_bFFMCustom, m_bFFMPreliminary;
    uint32_t m_nFFMSavedHeuristics;
    uint8_t m_nFFMCustomRelaxations, m_nMainDiagonalSquare, m_nKeyWhiteFigureSquare2;
    uint8_t m_bAutoDynRelax;
    uint8_t m_bSafeMode;
};

// Saves the node (side 1 when fromPlayedPosition is 0, else -1).
void SaveBoardSnapshot(TBoardSnapshot& snapshot, const TChessboard* node, uint8_t fromPlayedPosition);
// Restores the settings into the node and its search data. False for an empty
// snapshot, or when the problem's root board no longer holds the saved board
// (then only the problem's safe-mode byte has been set).
bool RestoreBoardSnapshot(const TBoardSnapshot& snapshot, TChessboard* node);
