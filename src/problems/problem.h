// The problem object: stipulation, root board, settings and the shared state
// of its solves.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "chess/board.h"
#include "registers/aggregated_register.h"

// interim: only the fields the chessboard kernel reads and writes; the full
// problem object (options, answer, variants, registers, control protocol,
// thread choice) replaces this.
class TChessProblem {
  public:
    TChessProblem();
    ~TChessProblem();
    TChessProblem(const TChessProblem&) = delete;
    TChessProblem& operator=(const TChessProblem&) = delete;

    uint8_t m_nType = 1;
    uint32_t m_nId = 0;
    uint16_t m_nPlies = 3;
    TChessboard* m_pBoard = nullptr;
    TChessboard* m_pCurrentNode = nullptr;
    uint8_t m_nMultithreadingLevels = 0;
    uint8_t m_nBoardThreads = 1;
    std::wstring m_sDescription;

    std::atomic<float> m_fProgressPercent{0.0f};
    std::atomic<uint8_t> m_chControlLock{0};
    std::atomic<uint8_t> m_nControl{0};
    std::atomic<int16_t> m_shControlThreadNo{-1};
    std::atomic<int16_t> m_shSkipPlyBound{0};
    std::atomic<uint64_t> m_nNodes{0};
    std::atomic<uint64_t> m_nNodes2{0};

    // Material of the start position: officers (kings included), pawns, White's
    // officers, White's pawns, Black's officers, Black's pawns, all men,
    // White's men, Black's men, black queens.
    uint8_t m_aStartMaterial[10] = {};
    uint8_t m_bFromPlayedPosition = 0;
    uint16_t m_nPliesCopy = 3;

    TChessboardRegister<bool> m_ResultRegister;           // results of played positions, solve record
    TAggregatedTemporaryChessboardRegister m_TempRegister; // the position stores of its solves

    std::wstring* GetDescription() { return &m_sDescription; }
    TChessboard* GetStartBoard() { return m_pBoard; }
};

// Indices into m_aStartMaterial.
enum : uint8_t {
    SM_OFFICERS = 0, SM_PAWNS = 1, SM_WHITE_OFFICERS = 2, SM_WHITE_PAWNS = 3, SM_BLACK_OFFICERS = 4,
    SM_BLACK_PAWNS = 5, SM_PIECES = 6, SM_WHITE_PIECES = 7, SM_BLACK_PIECES = 8, SM_BLACK_QUEENS = 9,
};
