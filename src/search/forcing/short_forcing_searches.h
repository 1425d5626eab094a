// Small searches that the white-move ordering runs to recognise a decisive
// plan before the main search spends time on a move: the queen traps, the
// lone queen's manoeuvre towards a target position, the forced material
// gains, and White's rook and queen moves that cut the black king off.
// Moves are made on the node's stack records only; the node is unchanged.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "chess/predicates/forcing/move_trees.h"

// White to move, budget n moves: a White move that forces, within n moves, a
// position where a queen-trap goal test holds (or mate). False at once while
// the search data has no marked square or this thread is asked to stop, pause
// or skip. On true the move is in the search data's m_TrapMove.
bool FindQueenTrapMove(TChessboard& node, int n);
// The same search guarding the marked square's lone defending pawn: a Black
// reply that moves it (m_chQueenHuntDefender) ends the attempt unless it
// walks into a mate in one.
bool FindQueenTrapMove2(TChessboard& node, int n);
// The same loop that goes on past a success reached through the queen-against-
// rook pattern of the marked square (searched two moves deeper), a later
// success replacing the stored move; any other success answers at once.
bool FindBestQueenTrapMove(TChessboard& node, int n);
// The White level of the queen-trap search: FindQueenTrapMove without
// storing the move.
bool CanReachQueenTrap(TChessboard& node, int n);
// The White level of FindQueenTrapMove2.
bool CanReachQueenTrap2(TChessboard& node, int n);

// The white queen alone (with at most one pass while Black's replies are
// forced) forces within `plies` plies the 64 squares of `target` on White's
// turn, or wins the black queen, Black's losing replies passed over. The
// moves of the successful lines are recorded in `entries`, the failed ones
// removed again.
bool SearchQueenManoeuvre(TChessboard& node, int plies, TMoveVector& entries, const uint8_t* target,
                          bool forced);

// White can force within `plies` plies a material gain of at least
// `threshold` (counting from `gain`) that leaves Black without queen, rook,
// bishop or knight, also after Black's best immediate capture or promotion.
bool CanWhiteWinMaterialLeavingBlackBare(TChessboard& node, int plies, int16_t threshold, int16_t gain);
// White's queen and rook moves (legal ones) onto a file strictly between
// `file` and the black king's file where Black cannot take the piece; none
// when the black king stands within one file of `file` or White has neither
// rook nor queen. Room for 54 moves.
uint8_t FindWhiteCuttingOffMoves(TChessboard& node, int file, TMove* out);
