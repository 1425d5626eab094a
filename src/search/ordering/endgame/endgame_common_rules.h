// Board tests of the common rules of the endgame pass (the rules that weigh
// every move, and those of rook and queen moves).
#pragma once
#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// The node hunts a black knight: the heuristic is on, Black has a knight and
// the search data does not block the hunt.
bool IsKnightHuntOn(const TChessboard& node);

// A square next to the black king inside the inner 6 x 6 squares (files b-g,
// ranks 2-7) that White does not attack; the square may hold a man.
bool BlackKingCanLeaveEdge(const TChessboard& child);
// The same for a neighbour square on files c-f and ranks 3-6.
bool BlackKingCanReachCentre(const TChessboard& child);

// Walking down the file from the rank below `rank`, the first man found above
// the first rank is a white pawn that nothing stops from promoting.
bool IsUnstoppablePawnBelow(const TChessboard& node, int file, int rank);

// Black, to move, wins the white man on `square` within `plies`: with one ply
// by taking it at once; with more, by a move after which no White reply saves
// it (the man is followed when White moves it). Every move is played on the
// node stack; the node itself is left as it was.
bool CanBlackWinWhitePiece(TChessboard& node, int square, int plies);

