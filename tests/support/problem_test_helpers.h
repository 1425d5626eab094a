// Helpers of the problem tests: process-wide settings put back after a test,
// and positions written square by square.
#pragma once
#include <cstring>
#include <initializer_list>
#include <utility>

#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "problems/problem.h"
#include "services/options.h"
#include "support/board_builder.h"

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

// Empties the board and puts the pieces on it, counted (as PlaceSquares does).
inline void SetPieces(TChessboard& board, std::initializer_list<std::pair<int, uint8_t>> pieces) {
    uint8_t squares[64] = {};
    for (auto [square, code] : pieces) squares[square] = code;
    PlaceSquares(board, squares);
}

// A node one move below `parent` (the move already on the board is not played).
inline TChessboard ChildNode(const TChessboard& parent, TMove move) {
    TChessboard child = parent;
    child.m_pPrev = const_cast<TChessboard*>(&parent);
    child.m_LastMove = move;
    child.m_nPlies = uint16_t(parent.m_nPlies - 1);
    return child;
}
