#include "solver/options.h"

// interim: defaults only; see options.h.
std::atomic<uint8_t> LogMoves{0};
