// Helpers of the problem tests: process-wide settings put back after a test,
// and positions written square by square.
#pragma once
#include <cstring>
#include <initializer_list>
#include <utility>

#include "chess/board.h"
#include "chess/texts.h"
#include "problems/problem.h"
#include "solver/options.h"

// Pins the processor count and the default thread count for one test.
class ThreadSettingsScope {
  public:
    ThreadSettingsScope(unsigned processors, uint64_t defaultThreads)
        : m_nSavedDefault(EngineThreadCount.load()), m_nSavedLanguage(LanguageId()) {
        OverrideProblemProcessorCount(processors);
        EngineThreadCount.store(defaultThreads);
    }
    ~ThreadSettingsScope() {
        OverrideProblemProcessorCount(0);
        EngineThreadCount.store(m_nSavedDefault);
        SetLanguageId(m_nSavedLanguage);
    }

  private:
    uint64_t m_nSavedDefault;
    int m_nSavedLanguage;
};

// Empties the board and puts the pieces on it, counted.
inline void SetPieces(TChessboard& board, std::initializer_list<std::pair<int, uint8_t>> pieces) {
    std::memset(board.m_aBoard, 0, 64);
    std::memset(board.m_aPieceCounts, 0, sizeof board.m_aPieceCounts);
    std::memset(board.m_aWhitePieceSquares, 0xFF, sizeof board.m_aWhitePieceSquares);
    board.m_bSlotsComplete = 1;
    board.m_chWhiteKingFile = board.m_chWhiteKingRank = board.m_chBlackKingFile = board.m_chBlackKingRank =
        -1;
    for (auto [square, code] : pieces)
        PutPiece(board, square, code);
    board.m_chWhiteCheck = board.m_chBlackCheck = -1;
}

// A node one move below `parent` (the move already on the board is not played).
inline TChessboard ChildNode(const TChessboard& parent, TMove move) {
    TChessboard child = parent;
    child.m_pPrev = const_cast<TChessboard*>(&parent);
    child.m_LastMove = move;
    child.m_nPlies = uint16_t(parent.m_nPlies - 1);
    return child;
}
