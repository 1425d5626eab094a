// Services of the special heuristics, the sea-snake heuristic and the
// white-move analysers that the FindMate levels and the kernel's checking-move
// tests call, before those exist.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/position_cache.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"


// interim: the black queen, rook or bishop on (file, rank) has a one-square
// step that is neither blocked nor illegal through a line to its king (the
// step tests of the piece mobility); the scratch lists and the deeper
// mobility rules of the heuristics are missing.
bool CanBlackQueenMoveFrom(const TChessboard& node, int file, int rank);
bool CanBlackRookMoveFrom(const TChessboard& node, int file, int rank);
bool CanBlackBishopMoveFrom(const TChessboard& node, int file, int rank, int flag);

// interim: the problem's sea-snake activation squares are read as the squares
// where the problem's tracked pieces (followed from the root board) stand
// now; appended to the list without duplicates.

void ListSeaSnakeActivationSquares(const TChessboard& node, SquareList23& list);
