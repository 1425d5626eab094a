// The longest mates of a position type: the largest stored value of a
// register with the indexes where it occurs (kept in a small cache file per
// type for a full scan), the browsing of those positions one by one, and the
// longest mate among the types a capture or a promotion leads to.
#pragma once
#include <cstdint>
#include <string>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

class TGlobalRegister;

// The next k-subset of {0..n-1} in lexicographic order; false after the last.
bool NextCombination(int n, int k, int* c);

// Browsing the longest mates of one register: the position at the cursor
// goes into `board` and the cursor moves on. The answer is 0 for no mate
// (and at the end of the set), the stored value v (a mate in v moves), or 1
// when the value cannot be read. With `squares` given, positions in which a
// listed square holds no black pawn are passed over and counted in *skipped.
uint16_t NextMaxMatePosition(TGlobalRegister& reg, TChessboard& board, const SquareList23* squares,
                             uint32_t* skipped);
// The same walking backwards; 0xFFFF at the first element.
uint16_t PreviousMaxMatePosition(TGlobalRegister& reg, TChessboard& board, const SquareList23* squares,
                                 uint32_t* skipped);
// Empties the browsing set (the caller turns to another type).
void ClearMaxMateBrowsing();

// The longest stored value of the type of the text, on a sample board (white
// king f7, black king h7, the men from a2 on); 0 when no register answers.
uint16_t GetMaxMateOfTypeText(const std::string& typeText, const TChessboard& board);
