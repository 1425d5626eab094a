// What the position stores already know, without searching: which White
// moves lead to a mate that the problem's temporary register (or a mate in
// one, or the global register) proves, and whether a position after a Black
// reply is held as mated. The window side's analysis threads ask them after a
// solve and while the user plays through a position. None searches deeper
// than one ply for each side; nothing is written to either register.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Black to move: 1 every legal reply is a known mate within the plies
// (`plies`; 0 for the node's plies less one; 65535 for each reply's own
// plies), 0 some reply is known not to be mated, ends White's win on
// material, or Black is stalemated, 255 undecided. Mated at once (no legal
// reply in check) gives 1.
uint8_t AreAllRepliesKnownMates(TChessboard& node, uint16_t plies);

// White to move: the first White move after which every reply is a known
// mate within `plies` - 2 (0 for the node's plies), or the zero move. Nothing
// is proven while the register gate of the short searches is closed or when
// the node (with a parent) is not register-safe.
TMove FindRegisterMateMove(TChessboard& node, uint16_t plies);

// Every such move with the node's own plies, when the node itself is held as
// a mate: appended to `list` (when given) in generation order, with `first`
// set to the first of them; without a list the first is returned in `first`
// at once. Returns how many were found. When nothing is proven `first` is
// left as it was with a list, and cleared without one.
int CollectRegisterMateMoves(TChessboard& node, TMove& first, TMove* list);

// 1 when the temporary register holds the node as mated within its plies
// (without the gate), 0 otherwise or when the node is not register-safe.
uint8_t IsKnownMateInRegister(TChessboard& node);
