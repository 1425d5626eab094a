#include "globalreg/generator/generator_loop.h"

#include <array>
#include <mutex>

#include "chess/board/board.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "globalreg/generator/register_mate_search.h"
#include "globalreg/store/global_register.h"
#include "globalreg/types/position_types.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"

namespace {

std::atomic<uint64_t> g_nGeneratorIndexCount{0};
std::mutex g_csGeneratorErrors;
std::vector<std::string> g_vGeneratorErrors;

// The largest number of moves a one-byte work entry holds: 0x7F is the
// undecided mark.
constexpr uint16_t kLargestByteFormMoves = 0x7E;

template <bool Pawns, bool WhiteToMove, TWorkStorage Storage, bool Slots>
int8_t Generate_MainLoop2(TGeneratorThreadParams& p) {
    constexpr bool kBits = Storage == TWorkStorage::Bits;
    TGlobalRegister& target = *p.m_pTarget;
    TGlobalRegister& working = *p.m_pWorking;
    TChessboard& node = *p.m_pNode;
    const uint16_t h = p.m_nLevel;
    const uint64_t n = g_nGeneratorIndexCount.load();
    try {
        InitForGenerator(node, working.m_sPosType);
        for (uint64_t g = p.m_nOrdinal; g < n; g += p.m_nThreads) {
            for (uint8_t c; (c = p.m_pProblem->m_nControl.load(std::memory_order_relaxed)) != 0;) {
                if (c == 3) return -1;
                // No message pump here: a worker is not the window's thread, and the driver pumps while it waits for the workers.
                platform::SleepMs(100);
            }
            if (p.m_pFailed->load(std::memory_order_relaxed)) return 0;
            const uint8_t entry = ReadWorkEntry(working, Storage, g);
            if constexpr (!kBits) {
                if (h == 255) {
                    // The final pass: undecided becomes no mate, the Black marks go.
                    if ((entry & 0x7F) == 0x7F)
                        WriteWorkByte(working, Storage, g, 0);
                    else if (entry & 0x80)
                        WriteWorkByte(working, Storage, g, entry & 0x7F);
                    continue;
                }
            }
            bool decided;
            if constexpr (kBits)
                decided = (entry & (WhiteToMove ? 1 : 2)) != 0;
            else
                decided = WhiteToMove ? (entry & 0x7F) != 0x7F : (entry & 0x80) != 0;
            if (decided) continue;
            const bool placed = Pawns ? target.SetPositionFromIndexWithPawns(g, node, Slots)
                                      : target.SetPositionFromIndexWithoutPawns(g, node, Slots);
            if (!placed) {
                if constexpr (!kBits) WriteWorkByte(working, Storage, g, 0);
                continue;
            }
            node.m_nPlies = h;
            node.m_nRootPlies = h;
            if (!UpdateCheckStates(node)) {
                if constexpr (!kBits) WriteWorkByte(working, Storage, g, 0);
                continue;
            }
            if (WhiteToMove ? node.m_chBlackCheck != -1 : node.m_chWhiteCheck != -1) continue;
            const bool found = WhiteToMove ? FindMateByGlobalRegister(node, working, h, g)
                                           : FindMateByGlobalRegisterDefence(node, working, h, g, true);
            if (!found) {
                p.m_pAllDecided->store(0, std::memory_order_relaxed);
            } else {
                const uint16_t moves = uint16_t(h / 2 + 1);
                if constexpr (kBits) {
                    SetWorkBits(working, g, WhiteToMove ? 1 : 2);
                    if (WhiteToMove && !working.SetBitData(g, moves)) {
                        AppendGeneratorError(PickText("Błąd w Generate_MainLoop2 w wywołaniu SetBitData()",
                                                      "Error in Generate_MainLoop2 in call to SetBitData()",
                                                      "Error in Generate_MainLoop2 in call to SetBitData()"));
                        return 0;
                    }
                } else if (WhiteToMove) {
                    // One byte holds at most 126 moves; a longer mate would read as undecided.
                    if (moves > kLargestByteFormMoves) {
                        AppendGeneratorError("Mate in " + std::to_string(moves) +
                                             " does not fit the one-byte data of type " + working.m_sPosType);
                        return 0;
                    }
                    WriteWorkByte(working, Storage, g, uint8_t((entry & 0x80) | moves));
                } else {
                    WriteWorkByte(working, Storage, g, uint8_t(entry | 0x80));
                }
                p.m_pDecided->fetch_add(1, std::memory_order_relaxed);
            }
            if (p.m_pProgress && (g & 0x3FF) == 0) {
                const uint64_t now = platform::TickCount64();
                if (now - p.m_pLastProgress->load(std::memory_order_relaxed) >= 1000) {
                    p.m_pLastProgress->store(now, std::memory_order_relaxed);
                    p.m_pProgress(uint16_t((h - 1) / 2 + 1), double(g) * 100.0 / double(n), WhiteToMove ? 0 : 1,
                                  uint16_t(p.m_shMinPlies / 2 + 1));
                }
            }
        }
    } catch (const std::string& text) {
        AppendGeneratorError(text);
        return 0;
    } catch (const std::wstring& text) {
        AppendGeneratorError(platform::WideToUtf8(text));
        return 0;
    } catch (const std::exception& e) {
        AppendGeneratorError(e.what());
        return 0;
    } catch (...) {
        // Anything else thrown must not leave the worker thread, which would end the program.
        AppendGeneratorError("Unknown error in Generate_MainLoop2");
        return 0;
    }
    return 1;
}

using TSliceInstance = int8_t (*)(TGeneratorThreadParams&);

template <bool Pawns, bool WhiteToMove, bool Slots> constexpr std::array<TSliceInstance, 3> StorageRow() {
    return {&Generate_MainLoop2<Pawns, WhiteToMove, TWorkStorage::Bits, Slots>,
            &Generate_MainLoop2<Pawns, WhiteToMove, TWorkStorage::Packed, Slots>,
            &Generate_MainLoop2<Pawns, WhiteToMove, TWorkStorage::Array, Slots>};
}

// [pawn scheme][White to move][slots][storage]
constexpr std::array<std::array<std::array<std::array<TSliceInstance, 3>, 2>, 2>, 2> kSliceInstances = {{
    {{{{StorageRow<false, false, false>(), StorageRow<false, false, true>()}},
      {{StorageRow<false, true, false>(), StorageRow<false, true, true>()}}}},
    {{{{StorageRow<true, false, false>(), StorageRow<true, false, true>()}},
      {{StorageRow<true, true, false>(), StorageRow<true, true, true>()}}}},
}};

} // namespace

void SetUpIndexPartition(uint64_t indexCount) {
    g_nGeneratorIndexCount.store(indexCount);
}

uint64_t GetIndexPartitionCount() {
    return g_nGeneratorIndexCount.load();
}

int8_t RunGeneratorSlice(TGeneratorThreadParams& p) {
    const TGlobalRegister& working = *p.m_pWorking;
    const TSliceInstance instance =
        kSliceInstances[working.m_bHasPawns ? 1 : 0][p.m_nLevel & 1][p.m_bSlots ? 1 : 0]
                       [size_t(WorkStorageOf(working))];
    return instance(p);
}

uint32_t GeneratorThreadProc(void* arg) {
    TGeneratorThreadParams& p = *static_cast<TGeneratorThreadParams*>(arg);
    const int8_t result = RunGeneratorSlice(p);
    if (result == 0) p.m_pFailed->store(1);
    p.m_chResult.store(result);
    return 0;
}

void ClearGeneratorErrors() {
    std::lock_guard<std::mutex> lock(g_csGeneratorErrors);
    g_vGeneratorErrors.clear();
}

void AppendGeneratorError(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_csGeneratorErrors);
    g_vGeneratorErrors.push_back(text);
}

std::vector<std::string> GetGeneratorErrors() {
    std::lock_guard<std::mutex> lock(g_csGeneratorErrors);
    return g_vGeneratorErrors;
}
