// Whether a loaded global register (the program's own endgame tables) answers
// the root of a solve; bit 0x800 of the root's m_nFlags112 tells the levels
// below that positions of this material may be answered from it.
#pragma once
#include <cstdint>

struct TChessboard;
struct TGlobalRegister;

constexpr uint16_t F112_GLOBAL_REGISTER_ROOT = 0x800;

// Form A looks registers up by the full position-type key, form B by the
// search form. Sets or clears bit 0x800; the register that answers, or null.
enum class TRootProbeForm : uint8_t { A, B };
TGlobalRegister* ProbeRootInGlobalRegister(TChessboard* root, TRootProbeForm form);
