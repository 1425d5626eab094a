// Can Black, to move, give check to the white king? Answered from the board
// geometry and the king squares alone: no move list is generated and the node
// is not copied; each candidate move is tested for legality and the first
// checking move found ends the search.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Black has a legal move that checks the white king: direct checks of every
// kind (promotions included), discovered checks, en passant and castling.
// In check the answer is BlackEvasionGivesCheck's.
bool BlackHasCheckingMove(TChessboard& node);
// Black is in check and some legal evasion checks the white king.
bool BlackEvasionGivesCheck(TChessboard& node);
// A black bishop, rook, queen or knight can give a direct check (pawns, the
// king, discovered checks, en passant and castling are not looked at).
bool BlackPieceCanGiveCheck(const TChessboard& node);
// The black queen on the square can give a direct check.
bool CanBlackQueenGiveCheck(const TChessboard& node, int square);
// The black pawn on (file, 3) taking the white pawn that has just made its
// double step beside it uncovers a black line piece on the white king.
bool IsEnPassantDiscoveredCheck(TChessboard& node, int file, int rank);
