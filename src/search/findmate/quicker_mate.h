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
// The pinned-rook tempo manoeuvre tried on the way (node at its full plies).
using TQuickerMateTempo = bool (*)(TChessboard* node);

// True when White mates within some odd budget i <= min(N, plies left), or
// the pinned-rook tempo manoeuvre proves mate. The node is returned unchanged
// and the problem's node count is set back to its value at entry. (A null
// trial or tempo test stands for those of the solving search.)
template <int N, TQuickerMateTrial Trial = nullptr, TQuickerMateTempo Tempo = nullptr>
bool LookForQuickerMate(TChessboard* node);

// The same search up to five plies whose trials name their mate: a mate
// found leaves its first move in the search data's mating move (the empty
// move when the mate shows none, as a register or tablebase answer).
bool LookForQuickerMateNamingMove5(TChessboard* node);

// The same search with the largest budget that the position allows
// (GetQuickerMateBudget); false without a search when the position rules it
// out. `budget`, when given, receives the largest budget min(plies, rule).
template <TQuickerMateTrial Trial = nullptr, TQuickerMateTempo Tempo = nullptr>
bool LookForQuickerMateWithinBudgetRule(TChessboard* node, int* budget = nullptr);

// The probe of the best-defence analysis (variant 1 its top level, 2 the
// levels below): the same search with the analysis' own attacker level and
// tempo test, up to plies - 2 or, with the problem's quick best-defence
// setting, up to the budget the position allows. False at once while a short
// mate probe runs. Variant 2 also puts the analysis' node counter back.
template <int Variant> bool LookForBoundedQuickerMate(TChessboard* node);
template <int Variant, TQuickerMateTrial Trial, TQuickerMateTempo Tempo>
bool LookForBoundedQuickerMateWith(TChessboard* node);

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
extern template bool LookForQuickerMateWithinBudgetRule<>(TChessboard*, int*);
extern template bool LookForBoundedQuickerMate<1>(TChessboard*);
extern template bool LookForBoundedQuickerMate<2>(TChessboard*);
