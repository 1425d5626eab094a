#include "search/findmate/level_support.h"

#include "platform/threads.h"

namespace findmate {

namespace {

// Moves the abandoned move (index i - 1) out of the way: mode 1 swaps it with
// move i, any other mode puts it last; the level then tries move i - 1 next.
void PostponeAbandonedMove(TMove* moves, uint8_t count, int& i, uint8_t mode) {
    if (mode == 0 || i <= 0 || i >= count) return;
    TMove abandoned = moves[i - 1];
    if (mode == 1) {
        moves[i - 1] = moves[i];
        moves[i] = abandoned;
    } else {
        for (int k = i - 1; k + 1 < count; ++k)
            moves[k] = moves[k + 1];
        moves[count - 1] = abandoned;
    }
    --i;
}

// Puts the control value in force before the hand-over back. False when the
// level must return (a stop, or the scheduler abandons the move).
bool RestoreSavedControl(TChessboard& node, bool defender) {
    TChessProblem* p = node.m_pProblem;
    TSearchData& sd = *node.m_pSearchData;
    for (;;) {
        if (defender) {
            TControlLockGuard lock(p);
            if (p->m_nControl.load(std::memory_order_relaxed) != 3) {
                p->m_shControlThreadNo.store(p->m_shSavedControlThreadNo, std::memory_order_relaxed);
                p->m_nControl.store(p->m_nSavedControl, std::memory_order_relaxed);
                return true;
            }
        } else {
            uint8_t saved;
            int16_t savedTarget;
            {
                TControlLockGuard lock(p);
                saved = p->m_nSavedControl;
                savedTarget = p->m_shSavedControlThreadNo;
            }
            if (p->SetSolvingState(saved, savedTarget)) return true;
        }
        // A refusal means a stop stands; until it applies here, try again at once.
        if (StopApplies(node) || Abandoned(sd)) return false;
    }
}

} // namespace

void (*g_pfnControlWait)(TChessboard& node, uint32_t ms) = nullptr;

void WaitOnControl(TChessboard& node, uint32_t ms) {
    if (g_pfnControlWait) {
        g_pfnControlWait(node, ms);
        return;
    }
    // A resumption or an abandon by the scheduler wakes the level at once.
    const std::atomic<uint8_t>& suspend = node.m_pSearchData->m_nSuspendState;
    platform::SleepUntilFlagChanges(suspend, suspend.load(std::memory_order_relaxed), ms);
}

TControlOutcome HandleConfirmedHandOver(TChessboard& node, TMove* moves, uint8_t count, int& i, bool defender) {
    TChessProblem* p = node.m_pProblem;
    const int bound = p->m_shSkipPlyBound.load(std::memory_order_relaxed);
    if (int(node.m_nPlies) < bound)
        return !defender && bound - int(node.m_nPlies) == 1 ? TControlOutcome::ReturnMate
                                                            : TControlOutcome::ReturnNoMate;
    PostponeAbandonedMove(moves, count, i, p->m_nSkipParam.load(std::memory_order_relaxed));
    return RestoreSavedControl(node, defender) ? TControlOutcome::Go : TControlOutcome::ReturnNoMate;
}

TControlOutcome HandleControlRequest(TChessboard& node, TMove* moves, uint8_t count, int& i, bool defender) {
    TChessProblem* p = node.m_pProblem;
    const int16_t me = node.m_pSearchData->m_shThreadNo;
    for (;;) {
        TControlReading c = ReadControl(p);
        if (c.value == 0 || !AimsAt(c.target, me)) return TControlOutcome::Go;
        if (c.value >= 3) return TControlOutcome::ReturnNoMate;
        if (c.value == 2) return HandleConfirmedHandOver(node, moves, count, i, defender);
        // A pause: the scheduler may still abandon the move meanwhile.
        if (Abandoned(*node.m_pSearchData)) return TControlOutcome::ReturnNoMate;
        WaitOnControl(node, 100);
    }
}

} // namespace findmate
