// Can a black rook, bishop or queen still move in a way that leads
// somewhere? It counts as mobile only with a first step and a continuation:
// a second free square next to it, or a free square next to its first
// target. Only adjacent squares are looked at. A square is free when it is on
// the board and holds no black man; every step must pass the pin test
// against the black king, judged as a displacement from the piece's square.
#pragma once
#include "chess/board/board.h"

bool IsBlackRookMobile(const TChessboard& node, int file, int rank);
bool IsBlackBishopMobile(const TChessboard& node, int file, int rank);
bool IsBlackQueenMobile(const TChessboard& node, int file, int rank);
// The piece on (file, rank), whose first step goes to the neighbour (tf, tr),
// has a continuation.
bool HasRookFollowUp(const TChessboard& node, int file, int rank, int tf, int tr);
bool HasBishopFollowUp(const TChessboard& node, int file, int rank, int tf, int tr);
bool HasQueenFollowUp(const TChessboard& node, int file, int rank, int tf, int tr);
