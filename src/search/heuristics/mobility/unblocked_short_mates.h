// Short, forcing mates that let the move of a watched black figure pass:
// mate in two against a forced reply (kept in the temporary register), mates
// by safe moves each leaving a single defence, the same with a capture
// offered by a queen side, and mates by quiet threats. Each plays its moves
// on the node's stack records and leaves the node as it was.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// White, to move, mates in two: some white move after which Black has no
// legal reply, or exactly one, a non-capture that is not a king step (a step
// into a corner is allowed), answered by a mate in one (a reply the
// move-maker refuses counts when Black is in check). A known mate within 3
// plies or no-mate beyond 2 answers from the register; a mate found in a
// solve of more than 9 plies with more than 2 left is stored as 3 plies.
bool FindForcedReplyMateInTwo(TChessboard& node);

// White mates within min(budget, plies left) by moves that offer nothing
// (IsOfferingWhiteMove), each leaving Black one defence that does not take
// the moved man, or none.
bool FindMateBySafeMoves(TChessboard& node, uint16_t budget);

// The same within 7 plies, without the mate in one at the first level, where
// White may also offer a capture while it has a queen, the capturing man is
// not its only queen and the black king has at most one flight square.
bool FindCheckingMateWithSacrifice(TChessboard& node);
// One level deeper: a mate in one first, then as above within the budget.
bool FindCheckingMateWithSacrificeStep(TChessboard& node, uint16_t budget);

// White mates by quiet moves: each leaves the black king without a flight
// square and Black's rooks and queens without a move, gives no check, and
// threatens mate in one; Black then has at most one escape, which must not
// land on a square that held a man before White's move.
bool FindQuietThreatMate(TChessboard& node);
