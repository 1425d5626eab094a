// The threads of the forced-mate multithreading level: their record and their
// thread procedure, which runs the forced-mate search instance the record's
// six values name.
#pragma once
#include <cstdint>

#include "search/threads/level_threads.h"

// The record of one thread of the forced-mate multithreading level.
struct TFindForcedMateThreadParams : TLevelThreadRecord {
    int16_t m_shLookForQuickerMateDepth = -9; // a depth no member has, until the level writes its own
    uint8_t m_bUseTempRegister = 1;
    uint8_t m_nFFMMode = 0;                  // threat mode 0-9
    uint8_t m_chVerifyHeuristics = 255;      // 255, 0 or 1
    uint8_t m_bLimitDepthAfterQueenMove = 0;

    void TakeInstanceValues(const TFindForcedMateThreadParams& instance) {
        m_bLogMoves = instance.m_bLogMoves;
        m_shLookForQuickerMateDepth = instance.m_shLookForQuickerMateDepth;
        m_bUseTempRegister = instance.m_bUseTempRegister;
        m_nFFMMode = instance.m_nFFMMode;
        m_chVerifyHeuristics = instance.m_chVerifyHeuristics;
        m_bLimitDepthAfterQueenMove = instance.m_bLimitDepthAfterQueenMove;
    }
};

// The dispatcher of one (threat mode, VerifyHeuristics, moves log): picks a
// forced-mate search instance by the record's other values and runs it on
// m_pThreadBoard.
using FindForcedMateDispatcher = int8_t (*)(TFindForcedMateThreadParams& record);

// Index of a VerifyHeuristics value (255, 0, 1) among the dispatchers; -1 for any other.
int VerifyHeuristicsIndex(uint8_t verifyHeuristics);
// The error of a record whose six values name no search instance.
inline constexpr const char* kNoInstanceForDepthText =
    "Error: no implementation in FindMateMultithreadingLevelThreadProcFFM for m_shLookForQuickerMateDepth";
// Installs the dispatcher of a mode (0-9), VerifyHeuristics index (0-2) and log
// setting. The forced-mate levels install theirs when they are linked in
// (InstallFindForcedMateLevels); tests install small fakes.
void SetFindForcedMateDispatcher(int mode, int verifyIndex, bool logMoves, FindForcedMateDispatcher dispatcher);
// A slot without a dispatcher has no instance for any depth: it throws
// kNoInstanceForDepthText.
FindForcedMateDispatcher GetFindForcedMateDispatcher(int mode, int verifyIndex, bool logMoves);

// Thread procedure of the level's threads; always returns 1. Every exception
// of the search is caught here and publishes the result 0.
uint32_t FindMateMultithreadingLevelThreadProcFFM(void* record);
