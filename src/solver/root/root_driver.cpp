#include "solver/root/root_driver.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/forcing/queen_rook_reference.h"
#include "chess/predicates/heuristic_tests/one_colour_play.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/move_lists/move_list_services.h"
#include "search/defence/move_list_scoring.h"
#include "globalreg/engine_progress.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "problems/solving_control.h"
#include "search/findmate/cut_rules.h"
#include "search/findmate/findmate_levels.h"
#include "search/findmate/pinned_rook_tempo.h"
#include "search/heuristics/mobility/single_queen_root.h"
#include "search/heuristics/relaxation_predicates.h"
#include "search/ordering/sort_white_moves.h"
#include "search/seasnake/first_move_detection.h"
#include "services/moves_log.h"
#include "services/options.h"
#include "solver/relaxation/relaxation.h"
#include "solver/root/global_root_probe.h"
#include "solver/root/one_colour.h"
#include "solver/root/preanalysis.h"
#include "solver/root/root_moves.h"
// The forced-mate pass is entered here: its roots sit above the driver.
#include "forcedmate/roots/root_selectors.h"
#include "search/findmate/suggested_moves.h"
#include "solver/root/white_move_screening.h"

namespace {

constexpr uint8_t kStageQuick = 0, kStageHeuristics = 1, kStagePlain = 2;

std::string KeyMoveText(const TChessboard& node, const TMove& move) {
    const uint8_t piece = move.from < 64 ? node.m_aBoard[move.from] : 0;
    const bool capture = move.to < 64 && node.m_aBoard[move.to] != EMPTY;
    return MoveToString(move, piece, capture);
}

bool AimsAtThread(int16_t target, int16_t threadNo) { return target == -1 || target == threadNo; }

// Closes the moves-log file this search data opened itself, on every way out.
struct TMovesLogClose {
    TSearchData& m_Data;
    ~TMovesLogClose() {
        if (m_Data.m_pMovesLog && m_Data.m_bOwnsMovesLog) {
            std::fclose(m_Data.m_pMovesLog);
            m_Data.m_pMovesLog = nullptr;
            m_Data.m_bOwnsMovesLog = false;
        }
    }
};

template <bool LogMoves> class TRootDriver {
  public:
    TRootDriver(TChessboard* node, TMoveList* keys)
        : m_pNode(node), m_pProblem(node->m_pProblem), m_Data(*node->m_pSearchData), m_pKeys(keys ? keys : &m_OwnKeys),
          m_bKeysGiven(keys != nullptr), m_LogClose{m_Data} {}
    ~TRootDriver() { RestoreBeforeOneColourPlay(); }

    int8_t Run(uint16_t plies, uint16_t stopBeforePlainPass, bool allowThreadRequest, bool topLevel,
               bool preAnalysisOnly, bool reportEnd, uint8_t startStage);

  private:
    enum class TControl : uint8_t { Go, Stop };
    enum class TKey : uint8_t { GoOn, Return };

    void SizeRegister() {
        const TChessboard* root = m_Data.m_pRootBoard ? m_Data.m_pRootBoard : m_pNode;
        m_pProblem->m_TempRegister.SetCapacity(TemporaryRegisterCapacity(root->m_nRootPlies), true);
    }
    bool Played() const { return m_pProblem->m_bFromPlayedPosition != 0; }
    bool SingleSolution() const { return (m_pProblem->m_nSolveMode & 1) != 0; }
    void ReportKey(const TMove& move, bool withDescription) {
        if (!m_pProblem->m_pfnOnFoundSoFar) return;
        const std::string text = KeyMoveText(*m_pNode, move);
        m_pProblem->m_pfnOnFoundSoFar(move.AsU32(), text.c_str(), m_pProblem->m_nId,
                                      withDescription ? m_pProblem->m_sDescription.c_str() : nullptr);
    }
    // The root's ply entry names m_aList from the passes on, and what it named
    // before comes back when the driver ends.
    void PublishRootList() {
        if (!m_Published) m_Published.emplace(m_Data, m_pNode->m_nPlies);
        m_Published->Publish(m_nCount, m_aList);
    }
    // The root one-colour transform ends: the node comes back whole as it was
    // when the passes were set up (the black bishop, the colour mode, and the
    // word, key and stage of that moment); nothing when it is not in force.
    void RestoreBeforeOneColourPlay() {
        if (!m_bOneColour) return;
        *m_pNode = m_BeforeOneColour;
        m_bOneColour = false;
    }
    TControl HandleControl(int& k);
    TKey OnKeyMove(const TMove& move);
    bool StartOfPass(uint8_t& stage, uint8_t startStage, uint16_t stopBeforePlainPass);

    TChessboard* m_pNode;
    TChessProblem* m_pProblem;
    TSearchData& m_Data;
    TMoveList m_OwnKeys;
    TMoveList* m_pKeys;
    bool m_bKeysGiven;
    TMovesLogClose m_LogClose;
    TChessboard m_BeforeOneColour;
    bool m_bOneColour = false;
    TMove m_aList[kRootGenerationRoom];
    std::optional<TPlyMovesLoan> m_Published;
    int8_t m_aResults[kRootListRoom];
    uint8_t m_nCount = 0;
    uint8_t m_nMovesLeft = 0;
    bool m_bStopped = false;
    // A key was proved in this solve, also one the preparation knew before
    // the passes (such keys leave the list, so no pass finds them again).
    bool m_bKeyFound = false;
};

// The problem's control in front of first move k: a skip order moves the
// abandoned move k - 1 (with its result) and steps back; a stop ends the
// pass; a pause sleeps until it is lifted.
template <bool LogMoves> typename TRootDriver<LogMoves>::TControl TRootDriver<LogMoves>::HandleControl(int& k) {
    TChessProblem* p = m_pProblem;
    const int16_t self = m_Data.m_shThreadNo;
    const uint8_t value = p->m_nControl.load(std::memory_order_relaxed);
    if (value == 0 || !AimsAtThread(p->m_shControlThreadNo.load(std::memory_order_relaxed), self)) return TControl::Go;
    if (value == 2) {
        TControlLockGuard lock(p);
        if (p->m_nControl.load(std::memory_order_relaxed) == 2 &&
            AimsAtThread(p->m_shControlThreadNo.load(std::memory_order_relaxed), self)) {
            const uint8_t kind = p->m_nSkipParam.load(std::memory_order_relaxed);
            if (kind != 0 && k > 0) {
                ReorderAbandonedRootMove(m_aList, m_aResults, m_nCount, k, kind);
                --k;
                PublishRootList();
            }
            p->m_nControl.store(0, std::memory_order_relaxed);
            return TControl::Go;
        }
    }
    auto stopApplies = [&] {
        TControlLockGuard lock(p);
        return p->m_nControl.load(std::memory_order_relaxed) >= 3 &&
               AimsAtThread(p->m_shControlThreadNo.load(std::memory_order_relaxed), self);
    };
    if (stopApplies()) return TControl::Stop;
    while (p->m_nControl.load(std::memory_order_relaxed) == 1 &&
           AimsAtThread(p->m_shControlThreadNo.load(std::memory_order_relaxed), self))
        platform::SleepMs(100);
    return stopApplies() ? TControl::Stop : TControl::Go;
}

template <bool LogMoves> typename TRootDriver<LogMoves>::TKey TRootDriver<LogMoves>::OnKeyMove(const TMove& move) {
    if (m_pNode->m_nRelaxStage > kStageQuick && m_pNode->m_nPlies == m_pNode->m_nRootPlies)
        m_pProblem->UpdateDeepestPosition(m_pNode);
    if (MoveVectorContains(m_pKeys->m_vMoves, move.from, move.to, move.promo)) return TKey::GoOn;
    AddMoveIfMissing(*m_pKeys, move);
    if (SingleSolution()) return TKey::Return;
    if (m_pProblem->m_bStopRelaxOnFirstSolution) m_pProblem->m_bStopRelaxing.store(1, std::memory_order_relaxed);
    ReportKey(move, true);
    return StopRuleHolds(*m_pProblem, m_pKeys->size()) ? TKey::Return : TKey::GoOn;
}

// The head of a pass (at stage 2 the relaxation may send the driver back to
// stage 1); false when the passes end.
template <bool LogMoves>
bool TRootDriver<LogMoves>::StartOfPass(uint8_t& stage, uint8_t startStage, uint16_t stopBeforePlainPass) {
    TChessboard* node = m_pNode;
    if (startStage == kStagePlain && stage == kStageHeuristics) stage = kStagePlain;
    node->m_nRelaxStage = stage;
    if (stage == kStagePlain) {
        if (stopBeforePlainPass && !(node->m_nHeuristics & (SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED)))
            return false;
        if (m_bOneColour) {
            // What the reduced position left open is open on the whole board,
            // which the passes from the start stage on search again; the moves
            // the one-colour play refused may be legal there, so they count as
            // open too (else a pass in which one-colour play refused every move
            // would end the passes before the whole board is searched).
            RestoreBeforeOneColourPlay();
            stage = startStage;
            m_nMovesLeft =
                uint8_t(std::count_if(m_aResults, m_aResults + m_nCount, [](int8_t r) { return r < 0; }));
            return StartOfPass(stage, startStage, stopBeforePlainPass);
        }
        if (node->m_nHeuristics != 0) {
            m_pProblem->m_TempRegister.RemoveDoubtful(node->m_nHeuristics, node->m_nSubproblemKey);
            if (node->m_nPlies > 1 && ((m_pProblem->m_nSolveMode & 2) || m_pKeys->empty())) {
                const int relaxed = TryRelaxSpecialHeuristics(node);
                if (relaxed != 0) {
                    if (relaxed < 0) m_pProblem->RecordRelaxedHeuristicSetting(node->m_nHeuristics, node->m_nSubproblemKey);
                    m_Data.m_nPassHeuristics = node->m_nHeuristics;
                    stage = kStageHeuristics;
                    node->m_nRelaxStage = stage;
                }
            } else {
                node->m_nHeuristics = 0;
                node->m_nSubproblemKey = 0;
            }
        }
        if (stage == kStagePlain && !m_Data.m_bAllowPass2) return false;
    }
    if (node->m_nHeuristics != 0)
        m_pProblem->m_TempRegister.AddDoubtfulReference(node->m_nHeuristics, node->m_nSubproblemKey);
    if (m_nMovesLeft == 0) return false;
    if (stage > kStageQuick) m_nMovesLeft = 0;
    return true;
}

template <bool LogMoves>
int8_t TRootDriver<LogMoves>::Run(uint16_t plies, uint16_t stopBeforePlainPass, bool allowThreadRequest,
                                  bool topLevel, bool preAnalysisOnly, bool reportEnd, uint8_t startStage) {
    TChessboard* node = m_pNode;
    TChessProblem* p = m_pProblem;
    TSearchData& sd = m_Data;
    const bool clearOption = ClearRegisterOnStartSolving.load(std::memory_order_relaxed) != 0;

    // Preparation.
    if (node->m_nPlies == node->m_nRootPlies) {
        if (!Played()) ResetSearchData(sd, true);
        sd.m_pRootBoard = node;
    }
    if (clearOption && topLevel) p->m_TempRegister.Clear(0, false);
    SizeRegister();
    p->m_vKeyMoves.clear();
    sd.m_bKeyFigureSwap = 0;
    node->m_nPlies = plies;
    node->m_nRelaxStage = startStage;
    p->m_nControl.store(0, std::memory_order_relaxed);
    p->m_nFinishedWorkers.store(0, std::memory_order_relaxed);
    sd.m_shThreadNo = 0;
    sd.m_nThreadsPerLevel = 1;
    // The register the flag names stays loaded while this driver searches.
    const TGlobalRegisterUse rootRegister = ProbeRootInGlobalRegister(node, TRootProbeForm::Driver);
    // Only the driver without the moves log asks for four threads for the
    // keys it was given; the logged one goes on to the pre-analysis.
    if (!LogMoves && allowThreadRequest && node->m_nPlies >= 13 && (node->m_nFlags112 & 0x20) &&
        m_pKeys->size() > 3 && !((*m_pKeys)[0].promo & 0x40))
        return -4;

    // First moves and what the pre-analysis knows of them.
    m_nCount = plies == 1 ? GenerateRootChecks(*node, m_aList) : GenerateRootMoves(*node, m_aList);
    // A short solve has no pre-analysis to ask for the heuristics: it asks here.
    if (plies <= 5 && !Played() && node->m_nPlies == node->m_nRootPlies &&
        !AskForRootHeuristics(node, m_nCount, m_aList))
        m_nCount = 0;
    if (plies > 3) {
        if (node->m_nPlies != node->m_nRootPlies) {
            node->m_nSubproblemKey = GetSubproblemKey(node);
        } else {
            int known = 0;
            if (Played()) {
                uint8_t hints = 0;
                m_nCount = uint8_t(SortWhiteMoves(node, m_nCount, m_aList, known, hints));
            } else {
                if (plies <= 5)
                    m_nCount = uint8_t(SortWhiteMovesByReplies(*node, m_nCount, m_aList));
                else
                    m_nCount = PreanalyseRootMoves(node, m_nCount, m_aList, &known);
                const THeuristicRelaxations r = CountHeuristicRelaxations(node);
                const uint8_t relaxations[2] = {r.m_nSteps, r.m_nMarked};
                p->m_nProgressMoves.store(uint64_t(relaxations[0] - relaxations[1]) + (sd.m_bAllowPass2 ? 1 : 0) +
                                              (node->m_nHeuristics ? 1 : 0),
                                          std::memory_order_relaxed);
            }
            if (known > 0) {
                for (int i = 0; i < known && i < m_nCount; ++i) {
                    AddMoveIfMissing(*m_pKeys, m_aList[i]);
                    m_bKeyFound = true;
                }
                if (SingleSolution() || StopRuleHolds(*p, m_pKeys->size())) return 1;
                if (p->m_pfnOnFoundSoFar)
                    for (const TMove& key : *m_pKeys) {
                        const std::string text = KeyMoveText(*node, key);
                        p->AddKeyMove(key);
                        p->m_pfnOnFoundSoFar(key.AsU32(), text.c_str(), p->m_nId, nullptr);
                    }
                m_nCount = RemoveFoundKeyMoves(m_nCount, m_aList, *m_pKeys);
            }
            if ((node->m_nHeuristics & p->m_nRequiredHeuristics) != p->m_nRequiredHeuristics)
                return ROOT_REQUIRED_HEURISTICS_MISSING;
            if (preAnalysisOnly) return ROOT_PREPARED_ONLY;
            if (TrySingleQueenMateRoot(node, *m_pKeys)) {
                m_bKeyFound = true;
                if (SingleSolution()) return 1;
                if (p->m_bStopRelaxOnFirstSolution) p->m_bStopRelaxing.store(1, std::memory_order_relaxed);
                for (const TMove& key : *m_pKeys)
                    ReportKey(key, true);
            }
            const uint8_t promising = CountFlaggedScoredMoves(*node, m_nCount, m_aList);
            if (plies > 13 && promising > 1 && allowThreadRequest && !sd.m_bEdgeKingFewPieces &&
                !p->m_bThreadCountAdjusted.load(std::memory_order_relaxed)) {
                p->m_bThreadCountAdjusted.store(1, std::memory_order_relaxed);
                NoteThreadRequest(sd, m_nCount, promising, 0, std::min<int>(promising, 127));
                return int8_t(-std::min<int>(promising, 127));
            }
            p->m_nPassStartTick.store(platform::TickCount64(), std::memory_order_relaxed);
            if (sd.m_bSuggestQueenMoves && IsSameAsReferenceExceptPawns(*node, sd))
                PutSuggestedMovesFirst(node, m_nCount, m_aList);
            sd.m_nPassHeuristics = node->m_nHeuristics;
            SwitchToPreliminaryEdgeHeuristics(*node);
            sd.m_dwTempoKeyMove.from = sd.m_dwTempoKeyMove.to = 0;
            if (node->m_nPlies >= 21 && TryPinnedRookTempo<0>(node, &sd.m_dwTempoKeyMove) &&
                sd.m_dwTempoKeyMove.from != sd.m_dwTempoKeyMove.to) {
                const TMove tempo = sd.m_dwTempoKeyMove;
                AddMoveIfMissing(*m_pKeys, tempo);
                m_bKeyFound = true;
                if (SingleSolution()) return 1;
                if (p->m_bStopRelaxOnFirstSolution) p->m_bStopRelaxing.store(1, std::memory_order_relaxed);
                ReportKey(tempo, true);
                if (StopRuleHolds(*p, m_pKeys->size())) return 1;
                m_nCount = RemoveFoundKeyMoves(m_nCount, m_aList, *m_pKeys);
            }
        }
    }

    // Set-up of the passes.
    std::fill(m_aResults, m_aResults + kRootListRoom, int8_t(-1));
    m_nMovesLeft = m_nCount;
    uint8_t stage = clearOption && topLevel ? startStage : kStageQuick;
    if (TestOneColourPlay(node)) {
        m_BeforeOneColour = *node;
        ApplyOneColourPlay(node);
        m_bOneColour = true;
    }
    if (topLevel) {
        p->m_TempRegister.Clear(0, false);
        SizeRegister();
        p->PreloadPositionsIntoTempRegister(node);
    }
    PublishRootList();
    if (!Played()) p->m_nProgressFactor = m_nCount;

    // The passes.
    while (stage <= kStagePlain && !m_bStopped) {
        if (!StartOfPass(stage, startStage, stopBeforePlainPass)) break;
        for (int k = 0; k < m_nCount; ++k) {
            if (HandleControl(k) == TControl::Stop) {
                m_bStopped = true;
                break;
            }
            const TMove move = m_aList[k];
            const uint32_t word = node->m_nHeuristics;
            // A skip that crosses this move's search leaves its answer unproved.
            const uint32_t skipEpoch = SkipEpochAtStart(p);
            bool key = false;
            bool searched = false;
            if (stage > kStageQuick && (word & SH_FINDFORCEDMATE) && node->m_nPlies > 3) {
                sd.m_dwFirstMoveToAnalyse = sd.m_dwCurrentRootMove = move;
                sd.m_aMoveIndex[node->m_nPlies] = sd.m_aMoveIndex2[node->m_nPlies] = uint8_t(k);
                const uint32_t savedWord = node->m_nHeuristics, savedKey = node->m_nSubproblemKey;
                TrySwitchEdgeToSurroundedHeuristic(*node);
                const int r = LogMoves ? RunFindForcedMateLogged(node) : RunFindForcedMate(node);
                node->m_nHeuristics = savedWord;
                node->m_nSubproblemKey = savedKey;
                if (SkippedSince(p, skipEpoch)) {
                    if (m_aResults[k] == -1) m_aResults[k] = kRootLeftOpen; // an illegal move (-2) stays so
                    ++m_nMovesLeft;
                    p->UpdateProgressPercent();
                    continue;
                }
                if (r == 0) {
                    ++m_nMovesLeft;
                    if (stage > kStageQuick) p->UpdateProgressPercent();
                    continue;
                }
                m_aResults[k] = 1;
                key = true;
            } else {
                // An unlisted first move counts as open under the zugzwang
                // restriction whatever an earlier pass made of it.
                if (stage > kStageQuick && (word & SH_ZUGZWANG) && !p->FindSelectedFirstMove(move) &&
                    !p->HasWildcardFirstMove()) {
                    ++m_nMovesLeft;
                    p->UpdateProgressPercent();
                    continue;
                }
                if (m_aResults[k] >= 0) {
                    if (stage > kStageQuick) p->UpdateProgressPercent();
                    continue;
                }
                TChessboard* child = NextStackRecord(*node);
                *child = *node;
                child->m_pPrev = node;
                TMove played = move;
                if (!MakeWhiteMove(*child, played)) {
                    m_aResults[k] = -2;
                    if (stage > kStageQuick) p->UpdateProgressPercent();
                    continue;
                }
                sd.m_dwCurrentRootMove = move;
                sd.m_aMoveIndex[node->m_nPlies] = sd.m_aMoveIndex2[node->m_nPlies] = uint8_t(k);
                if constexpr (LogMoves) LogMoveLine(*child, move, true);
                if (stage == kStageQuick && plies > 1) {
                    if (!QuickKeyMoveTest(child)) continue;
                    if (SkippedSince(p, skipEpoch)) {
                        m_aResults[k] = kRootLeftOpen;
                        continue;
                    }
                    m_aResults[k] = 1;
                    key = true;
                } else {
                    if (const uint32_t reason =
                            stage == kStageHeuristics && (word & findmate::kCutRuleHeuristics)
                                ? ScreenWhiteMoveByHeuristics(node, child)
                                : 0) {
                        if constexpr (LogMoves) {
                            sd.m_nDoubtfulReason = int32_t(reason);
                            LogMoveResult(*child, 255);
                        }
                        ++m_nMovesLeft;
                        p->UpdateProgressPercent();
                        continue;
                    }
                    if (child->m_nHeuristics & SH_SEASNAKE) {
                        ClearAutoHeuristicsBeforeSolving(child);
                        if (!IsSeaSnakeActivationMove(child, move.AsU32())) {
                            ++m_nMovesLeft;
                            if (stage > kStageQuick) p->UpdateProgressPercent();
                            continue;
                        }
                    }
                    if (stage == kStageHeuristics && Played() && TestOneColourPlay(child)) ApplyOneColourPlay(child);
                    int8_t r = FindDefenceLevel<0, LogMoves>(child);
                    if (SkippedSince(p, skipEpoch))
                        r = kRootLeftOpen;
                    else if (r == 0 && IsRootSearchCutShort(*node))
                        r = -1; // open, not refuted
                    m_aResults[k] = r;
                    searched = true;
                    key = r == 1;
                }
            }
            if (key) {
                m_bKeyFound = true;
                if (OnKeyMove(move) == TKey::Return) return 1;
            }
            if (key || searched) {
                if (m_aResults[k] < 0) ++m_nMovesLeft;
                if (m_bKeysGiven) {
                    if (EngineProgressCallback progress = GetEngineProgressCallback()) progress(node, nullptr);
                    sd.m_nLastProgressTick = platform::TickCount64();
                }
            }
            if (stage > kStageQuick) p->UpdateProgressPercent();
        }
        if (p->m_nControl.load(std::memory_order_relaxed) == 2) {
            bool aimed;
            {
                TControlLockGuard lock(p);
                aimed = p->m_nControl.load(std::memory_order_relaxed) == 2 &&
                        AimsAtThread(p->m_shControlThreadNo.load(std::memory_order_relaxed), sd.m_shThreadNo);
            }
            if (aimed) p->ClearSkipRequest();
        }
        ++stage;
    }

    node->m_nRelaxStage = std::min<uint8_t>(node->m_nRelaxStage, kStagePlain);
    // A first move still open when the passes are over was never decided (a
    // doubtful or repetition answer refutes nothing): the keys are no complete
    // answer. A driver that does not report the end answers a part of a
    // solve, and one that stops before the plain pass leaves moves open by
    // design; a skip's mark counts in every driver.
    const bool answersTheSolve = reportEnd && !stopBeforePlainPass;
    if (std::any_of(m_aResults, m_aResults + m_nCount, [answersTheSolve](int8_t r) {
            return r == kRootLeftOpen || (answersTheSolve && r < 0 && r != -2);
        }))
        p->m_bFirstMoveLeftOpen.store(1, std::memory_order_relaxed);
    if (reportEnd && p->m_pfnOnFoundSoFar) {
        const TMove first = m_nCount ? m_aList[0] : TMove{0, 0, 0, 0};
        p->m_pfnOnFoundSoFar(first.AsU32(), nullptr, p->m_nId, nullptr);
    }
    return m_bKeyFound ? 1 : 0;
}

} // namespace

template <bool LogMoves>
int8_t SolveFromRoot(TChessboard* node, uint16_t plies, TMoveList* keys, uint16_t stopBeforePlainPass,
                     bool allowThreadRequest, bool topLevel, bool preAnalysisOnly, bool reportEnd, uint8_t startStage) {
    TRootDriver<LogMoves> driver(node, keys);
    return driver.Run(plies, stopBeforePlainPass, allowThreadRequest, topLevel, preAnalysisOnly, reportEnd, startStage);
}

template int8_t SolveFromRoot<false>(TChessboard*, uint16_t, TMoveList*, uint16_t, bool, bool, bool, bool, uint8_t);
template int8_t SolveFromRoot<true>(TChessboard*, uint16_t, TMoveList*, uint16_t, bool, bool, bool, bool, uint8_t);
