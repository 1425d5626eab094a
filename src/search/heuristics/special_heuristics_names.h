// The names of the special heuristics and the text of a node's active ones.
#pragma once
#include <cstdint>
#include <string>

#include "chess/board/heuristic_bits.h"

struct TChessboard;

// The "SH_" name of one bit; "..." for 0, a combination of bits and the
// three bits without a name. The text is static.
const char* GetSpecialHeuristicName(uint32_t bit);

// The active heuristics of the node as one line of text.
// interim: only the names of the active bits joined by ", "; the parameter
// texts, the strict-edge renaming and the two solve-mode notes are missing.
std::string GetSpecialHeuristicsText(const TChessboard& node);
