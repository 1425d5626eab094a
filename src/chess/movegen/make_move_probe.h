// After a capture or a promotion the material may have become a position type
// whose global register is available; the probe decides this once per node
// and records it in m_nFlags112 bit 0x800, which the search levels read.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "services/options.h"

// Calls up: the probe's common case reads whether any global register is listed.
#include "globalreg/store/register_list.h"

enum class TProbeVariant : uint8_t {
    Capture,     // after a capture by either side
    Promotion,   // after a promotion by either side
    SingleQueen, // from the single-queen switch of the black move
    // The root pre-analysis: outside a nested search the type is fetched with
    // the general look-up, which loads it whatever the plies and the ordering
    // nesting (the search form would not while the root is being ordered).
    Root,
    // The same, in the form of the searches outside nesting whatever the nesting.
    RootUnnested,
};

// The probe in full: every case that ProbeGlobalRegisterAfterMove does not
// settle in line.
void ProbeGlobalRegisterAfterMoveInFull(TChessboard& node, TProbeVariant variant, bool bKeepKey);

// Sets or clears m_nFlags112 bit 0x800 of the node just made. The single-queen
// variant recomputes the sub-problem key unless bKeepKey is set.
inline void ProbeGlobalRegisterAfterMove(TChessboard& b, TProbeVariant variant, bool bKeepKey = false) {
    // The common case, asked after every capture: no register is listed at
    // all, so none is loaded, and the node is one whose probe looks nothing up
    // (no quicker-mate look-up and fewer than 11 plies, or precalculated data
    // switched off), which leaves the bit clear.
    if (variant != TProbeVariant::SingleQueen &&
        TGlobalRegisterList::m_nRegistersInMap.load(std::memory_order_acquire) == 0) {
        const TSearchData* sd = b.m_pSearchData;
        const bool lookupForm = variant != TProbeVariant::RootUnnested && sd->m_nQuickerMateNesting != 0 &&
                                sd->m_shAdditionalMoves != 0;
        if ((!lookupForm && b.m_nPlies < 11) || MaxMemRatioForPrecalculatedData.load(std::memory_order_relaxed) == 0) {
            b.m_nFlags112 &= uint16_t(~F112_GLOBAL_REGISTER);
            return;
        }
    }
    ProbeGlobalRegisterAfterMoveInFull(b, variant, bKeepKey);
}
