// Whether a black officer still takes part in the play or is blocked, the
// safe steps of the black heavy pieces, and the white figures that cannot
// move usefully: the tests behind the blocked-figure list and the entry tests
// of the forced-mate run. Nothing is kept changed on the node.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// The black queen on (file, rank) has no active move: no legal move takes a
// white rook or queen, takes another white man on a square safe for it, or
// reaches a safe square from which it has a further safe square (or a white
// officer to take) along its lines.
bool IsBlackQueenBlocked(TChessboard& node, int file, int rank);
// The same along the diagonals for a black bishop.
bool IsBlackBishopBlocked(TChessboard& node, int file, int rank);
// The rook twin along files and ranks: any white bishop, rook, queen or
// knight it can take counts as activity, whatever follows.
bool IsBlackRookBlocked(TChessboard& node, int file, int rank);
// No jump of the black knight on (file, rank) lands on the black king's
// square, or on an empty or white-held square that is safe for it.
bool IsBlackKnightWithoutSafeJump(TChessboard& node, int file, int rank);

// The number of the eight directions in which the black queen on `square`
// has a legal move to a square where White cannot win it.
uint8_t CountSafeBlackQueenSteps(TChessboard& node, int square);
// The number of the four straight directions in which the black rook on
// `square` has a legal move to a square where White cannot win it.
uint8_t CountSafeBlackRookSteps(TChessboard& node, int square);

// The squares of the black queens that are not blocked; when there is none,
// of the free rooks, then bishops, then knights (not trapped).
void ListFreeBlackOfficers(TChessboard& node, SquareList64& list);
