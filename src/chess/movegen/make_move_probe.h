// After a capture or a promotion the material may have become a position type
// whose global register is available; the probe decides this once per node
// and records it in m_nFlags112 bit 0x800, which the search levels read.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

enum class TProbeVariant : uint8_t {
    Capture,     // after a capture by either side
    Promotion,   // after a promotion by either side
    SingleQueen, // from the single-queen switch of the black move
};

// Sets or clears m_nFlags112 bit 0x800 of the node just made. The single-queen
// variant recomputes the sub-problem key unless bKeepKey is set.
void ProbeGlobalRegisterAfterMove(TChessboard& node, TProbeVariant variant, bool bKeepKey = false);
