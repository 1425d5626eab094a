// Are Black's men walled in by their own men? The gate of the single-queen
// mating pattern: with White's only queen lifted, every black man but the
// king must be immobile.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Every black man except the king is blocked; a black pawn by the rule that
// follows its captures of white men down the file (IsPawnPathBlocked).
bool IsBlackBlockedWithoutQueen(const TChessboard& node);
// The same with the simpler pawn rule: a man right below, no white man diagonally ahead.
bool IsBlackBlockedWithoutQueen2(const TChessboard& node);

// With White's first queen lifted for the test and put back: the black men are
// blocked (firstForm: the first form, else the second) and the single-queen
// mate pattern holds.
bool IsSingleQueenPatternWithoutQueen(TChessboard& node, bool firstForm);
// The single-queen position: at least 8 plies left, two or more black
// officers and exactly one white queen; with the queen lifted, the black men
// are blocked (form non-zero: the first form, else the second) and the
// single-queen mate pattern holds. The queen is put back.
uint8_t IsSingleQueenPosition(TChessboard& node, uint8_t form);

// With more than five men a register answers a node reached by a move only in
// a single-queen position: below the root the move captured or promoted (not
// needed under SH_SINGLEQUEENMATE) and the position is a single-queen one in
// either form; White keeps its queen, and a capture did not break the
// blockade. Reads the node's last move and its parent; the board is put back.
bool PassesSingleQueenGate(TChessboard& node);
