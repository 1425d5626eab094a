// Whether a loaded global register (the program's own endgame tables) answers
// the root of a solve; bit 0x800 of the root's m_nFlags112 tells the levels
// below that positions of this material may be answered from it.
#pragma once
#include <cstdint>

#include "globalreg/store/register_list.h"

struct TChessboard;

constexpr uint16_t F112_GLOBAL_REGISTER_ROOT = 0x800;

// Form A looks registers up by the full position-type key, form B by the
// search form. Sets or clears bit 0x800; the register that answers, with a use
// held for the caller until the handle ends, or an empty handle.
enum class TRootProbeForm : uint8_t { A, B };
TGlobalRegisterUse ProbeRootInGlobalRegister(TChessboard* root, TRootProbeForm form);
