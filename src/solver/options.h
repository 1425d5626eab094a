// Process-wide settings of the options file "options.ini" (section "chess").
#pragma once
#include <atomic>
#include <cstdint>

// interim: only the settings the level scheduler reads; the options file's
// reader and the full set of settings come with the problem object and the
// application shell.
extern std::atomic<uint8_t> LogMoves; // flag, 0
