// Whether a loaded global register (the program's own endgame tables) answers
// the root of a solve; F112_GLOBAL_REGISTER of the root's m_nFlags112 tells the levels
// below that positions of this material may be answered from it.
#pragma once
#include <cstdint>

#include "globalreg/store/register_list.h"

struct TChessboard;

// Form A looks registers up by the full position-type key, form B by the
// search form. The root drivers' form (the single-thread driver and the
// root-move workers) looks up by the full key like form A, but leaves a
// solve of fewer than 11 plies, or one that grants precalculated data no
// memory, off the register altogether, and a register read from disk only
// counts from 13 plies on. Sets or clears F112_GLOBAL_REGISTER; the register that answers,
// with a use held for the caller until the handle ends, or an empty handle.
// The caller keeps the handle while its search relies on the flag, so that
// the register is not unloaded under the flag's claim.
enum class TRootProbeForm : uint8_t { A, B, Driver };
TGlobalRegisterUse ProbeRootInGlobalRegister(TChessboard* root, TRootProbeForm form);
