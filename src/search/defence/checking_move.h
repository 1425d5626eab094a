// Can White answer a black reply with a check? Answered on the child node
// without generating White's moves: each white piece is asked geometrically
// whether one of its moves lands on a checking square or uncovers a line on
// the black king, and whether the move is free of pins.
#pragma once
#include "chess/board/board.h"

// White, to move, has a legal move that gives check (a checking evasion when in check).
bool WhiteHasCheckingMove(TChessboard& node);
// White, in check, has a legal answer that gives check.
bool WhiteHasCheckingEvasion(TChessboard& node);
// The white queen on the square can move to a checking square.
bool WhiteQueenCanGiveCheck(const TChessboard& node, int square);
// The white pawn on (file, 4) taking the black pawn that has just stepped
// two squares en passant uncovers a line of a white piece on the black king.
bool DoesEnPassantDiscoverCheck(TChessboard& node, int file, int rank);
