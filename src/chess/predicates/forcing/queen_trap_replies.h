// Black's replies in the white-queen trap pattern: does every black move lose
// a rook or queen, and is every reply lost at once?
#pragma once
#include "chess/board/board.h"

// Every legal black move (a pass under one-colour play included) is a rook or
// queen move onto a square no other black piece but the king guards and, next
// to the black king, attacked by two or more white pieces (x-rays counted).
bool AreBlackMovesLosingHeavyPieces(TChessboard& node);

// Every legal black reply, made on the child slot, loses: a king move is met
// by a mate in one, any other must be a rook or queen move onto a square where
// White can take it. A reply after which White can no longer win breaks it.
bool AreBlackRepliesAllLost(TChessboard& node);
