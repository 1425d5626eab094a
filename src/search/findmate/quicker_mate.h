// The quicker-mate search: iterative deepening of the attacker level over the
// odd ply budgets 1, 3, 5, ... up to a fixed maximum N, stopping at the first
// budget that proves mate. It keeps the quicker-mate bookkeeping of the
// search data that lets the levels below accept register mates a little
// longer than the budget tried.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The attacker search of one trial: (node, probe the register).
using TQuickerMateTrial = int8_t (*)(TChessboard* node, bool probeRegister);

// True when White mates within some odd budget i <= min(N, plies left), or
// the pinned-rook tempo manoeuvre proves mate. The node is returned unchanged
// and the problem's node count is set back to its value at entry.
template <int N, TQuickerMateTrial Trial = nullptr> bool LookForQuickerMate(TChessboard* node);

// One budget of the same search, min(plies left, 9), after the tempo
// manoeuvre (which is not tried while the special-heuristics test runs); the
// same bookkeeping and the same restoring of the node and the node count.
template <TQuickerMateTrial Trial = nullptr> bool LookForQuickerMateOneBudget(TChessboard* node);

// Budgets 1 to 18 enter the member whose N is the budget, or the budget less
// one when it is even; 0 and budgets above 18 answer false without searching.
bool LookForQuickerMateByDepth(TChessboard* node, uint16_t budget);

extern template bool LookForQuickerMate<1>(TChessboard*);
extern template bool LookForQuickerMate<3>(TChessboard*);
extern template bool LookForQuickerMate<5>(TChessboard*);
extern template bool LookForQuickerMate<7>(TChessboard*);
extern template bool LookForQuickerMate<9>(TChessboard*);
extern template bool LookForQuickerMate<11>(TChessboard*);
extern template bool LookForQuickerMate<13>(TChessboard*);
extern template bool LookForQuickerMate<15>(TChessboard*);
extern template bool LookForQuickerMate<17>(TChessboard*);
extern template bool LookForQuickerMate<19>(TChessboard*);
extern template bool LookForQuickerMateOneBudget<>(TChessboard*);
