// The names of the special heuristics, the texts of their parameters and the
// text of a node's active ones.
#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "chess/board/heuristic_bits.h"

struct TChessboard;

// The "SH_" name of one bit; "..." for 0, a combination of bits and the
// three bits without a name. The text is static.
const char* GetSpecialHeuristicName(uint32_t bit);

// The parameter text of one bit for the node ("STRICT,incl.corner", "C3f",
// "A1-H8", ...); empty for no node, a bit without parameters or parameters
// at their off values.
std::string GetSpecialHeuristicParams(uint32_t bit, const TChessboard* node);

// A square as an upper-case file letter and a rank digit ("A1".."H8"); a
// byte of 64 or more gives the alternative text (empty when none).
std::string Square2String(uint8_t square, const char* alternative = nullptr);

// The single-bit masks of a flag word, in ascending order.
void GetSpecialHeuristicSet(uint32_t word, std::set<uint32_t>& set);

// The active heuristics of the node as one line of text: each name with its
// parameters in brackets, then the notes on quick mode and on the dynamic
// figure list.
std::string GetSpecialHeuristicsText(const TChessboard& node);
