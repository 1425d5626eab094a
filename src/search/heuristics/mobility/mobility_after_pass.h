// Mobility of one side measured after the other side passes: when the node
// has the other side to move, that side passes on the next stack record and
// the count is taken there (no deeper search).
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Some black man other than the king (pawns included) has a move that does
// not lose at once; after a White pass out of check the checking man counts,
// as does any man with a legal move. 1 or 0.
uint8_t CanBlackManMove(TChessboard& node);

// The black officers (queens, rooks, bishops, knights) with a move after
// which White has no mate in one (a move that ends White's chances on
// material counts too); after a White pass out of check the checking officer
// counts, as does any officer with a legal move. At most 127.
uint8_t CountBlackOfficersEscapingMateInOne(TChessboard& node);
// 1 when CountBlackOfficersEscapingMateInOne would count one, else 0.
bool HasBlackOfficerEscapingMateInOne(TChessboard& node);

// White's legal moves onto squares Black does not attack with the mover
// lifted; a one-step king move counts only when it opens a white line piece
// onto the black king. With Black to move Black passes first; Black in check
// cannot pass, and the answer is then 0.
uint8_t CountSafeWhiteMoves(TChessboard& node);
