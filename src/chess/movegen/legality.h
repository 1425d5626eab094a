// Legality without making the move: the list filters of both sides and the
// mate test of every search, "has Black a legal reply to this check?".
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Remove the illegal moves of a pseudo-legal list of the side to move and
// return the new count; the surviving moves keep their order. Each move is
// tested against the unchanged board (the king is lifted and put back for a
// king move in check).
uint8_t FilterLegalBlackMoves(TChessboard& board, TMove* list, uint8_t count);
uint8_t FilterLegalWhiteMoves(TChessboard& board, TMove* list, uint8_t count);
// Removes only the moves of white pieces that leave a pin line; under
// SH_SINGLEQUEENMATE the full FilterLegalWhiteMoves.
uint8_t FilterPinnedWhiteMoves(TChessboard& board, TMove* list, uint8_t count);

// Black, in check, has a legal reply: 1 or 0. Tries the captures of a single
// checker by a man other than the king first (they answer most calls), then the
// king, the interpositions and en passant; generates no list.
uint8_t BlackHasLegalMove(TChessboard& board);

// The first black piece other than the king that can legally step onto the
// empty square; its file and rank go to `out`. 1 or 0.
uint8_t FindBlackInterposer(const TChessboard& board, int file, int rank, uint8_t* out);
// The same with the board's occupied squares as bits, for a caller that has them.
uint8_t FindBlackInterposer(const TChessboard& board, uint64_t occupied, int file, int rank, uint8_t* out);
