// One level of a global-register generation on T worker threads: each
// worker walks the indexes k, k + T, k + 2T, ... of the type, decides every
// placement still undecided at the level with the mate search through the
// register, and records the result in the working register's work form.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class TGlobalRegister;
class TChessProblem;
struct TChessboard;

// (move number searched, share of the level done in percent, 1 when Black is
// to move at the level, the "at least" move number); called from any worker.
using GeneratorProgressCallback = void (*)(uint16_t move, double percent, uint8_t blackToMove,
                                           uint16_t atLeast);

// What one worker of one level works with; the driver owns it for the level.
struct TGeneratorThreadParams {
    TGlobalRegister* m_pTarget = nullptr;  // its index scheme builds the positions
    TGlobalRegister* m_pWorking = nullptr; // its table is read and written
    TChessProblem* m_pProblem = nullptr;   // control state
    TChessboard* m_pNode = nullptr;        // the worker's own node, with its own search data
    uint16_t m_nLevel = 0;
    int16_t m_shMinPlies = -1; // 2v - 1 for the longest mate v of the promotion types
    uint8_t m_bSlots = 0;      // the builder records White's piece slots
    GeneratorProgressCallback m_pProgress = nullptr;
    std::atomic<uint64_t>* m_pLastProgress = nullptr; // milliseconds, shared
    std::atomic<uint8_t>* m_pAllDecided = nullptr;    // cleared by a search that found nothing
    std::atomic<uint64_t>* m_pDecided = nullptr;      // decisions of the level
    uint64_t m_nThreads = 1;
    uint64_t m_nOrdinal = 0;
    std::atomic<int8_t> m_chResult{-2}; // -2 running, 1 done, 0 error, -1 stopped
    std::atomic<uint8_t>* m_pFailed = nullptr; // set by a failing worker, stops the others
};

// The index count that bounds every worker's loop for the coming level.
void SetUpIndexPartition(uint64_t indexCount);
uint64_t GetIndexPartitionCount();

// The worker's slice of the level: 1 done, 0 error (its text is in the
// error list), -1 stopped by the problem's control state.
int8_t RunGeneratorSlice(TGeneratorThreadParams& params);
// Thread procedure: RunGeneratorSlice, its result stored, the failure flag set on 0.
uint32_t GeneratorThreadProc(void* params);

// The texts of the failures of a generation, filled by the workers.
void ClearGeneratorErrors();
void AppendGeneratorError(const std::string& text);
std::vector<std::string> GetGeneratorErrors();
