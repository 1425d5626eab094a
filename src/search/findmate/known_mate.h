// What the temporary register already knows about a White-to-move position,
// with the two cheapest mate tests behind it.
#pragma once
#include <cstdint>

struct TChessboard;

enum : uint8_t { KNOWN_NO_MATE = 0, KNOWN_MATE = 1, KNOWN_UNKNOWN = 254 };

// The register's own store alone: 1 a mate within the node's plies is known,
// 0 no mate within them is known, 254 unknown or not asked. Asked only for a
// root of more than 9 plies (unless anyRoot), a node with 3 or more plies left
// (fewer while a quicker-mate search with additional moves runs) and a board
// that identifies the position (no en passant, castling rights as shown).
uint8_t ProbeKnownMateInRegister(TChessboard* node, bool anyRoot = false);

// As ProbeKnownMateInRegister; an unknown answer with a budget of 6 or more
// then tries a mate in one (one ply left) or the cached mate in two (on a
// copy cut to 3 plies when more are left).
uint8_t ProbeKnownMate(TChessboard* node, uint16_t budget);
