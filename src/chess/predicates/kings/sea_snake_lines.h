// Line and square-control predicates of the sea-snake analysis: does White
// control the squares and lines a black piece would need? The squares the
// caller must watch are collected in 23-square lists. None changes the node.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// Every white king move (White to move: when in check or when Black can move
// while White passes; Black to move: after Black's pass) leaves Black a move
// while White passes. False when Black is in check, or cannot move at all.
bool DoAllWhiteKingMovesLeaveBlackAMove(TChessboard& node);
// The cheapest direct attacker among `count` finder entries (x-ray entries
// skipped; a pinned one only when `target` lies on its pin line, so also when
// the piece on `target` is what pins it); the first of equal value; its plain
// square, or 0xFF.
uint8_t PickLeastValuableAttacker(const TChessboard& node, int count, const uint8_t* entries, int target);
// White holds (file, rank) against Black: its cheapest attacker outside
// `watched` is not a lone pawn away from the black king, Black can take there
// with a piece other than the one on the guard square, and moving the guard
// there does not let White mate.
bool IsSquareControlledAgainstBlack(TChessboard& node, int file, int rank, int guardFile, int guardRank,
                                    const SquareList23& watched);
// The cheapest white attacker of (file, rank) that could take on the guard
// square covers it: a pawn (its square listed) or a piece that Black cannot
// take back there (listed) does not; `single` tells whether White has one
// attacker; otherwise moving the guard there must not let White mate.
bool IsSquareCoveredByLeastValuableAttacker(TChessboard& node, int file, int rank, int guardFile, int guardRank,
                                            uint8_t& single, SquareList23& list);
// Along the rank and the file of (file, rank) a white rook or queen, or a
// square whose cheapest white attacker covers it against the target, opens
// the line; squares next to the target are walked over.
bool IsLineOpenToWhiteMajor(TChessboard& node, int file, int rank, int targetFile, int targetRank, uint8_t& single,
                            SquareList23& list);
// The square and its four neighbours on rank and file keep White's major
// lines shut: adds the squares to `squares`, the spoilers to `spoilers`.
bool TestSquareListAgainstLines(TChessboard& node, int file, int rank, SquareList23& squares,
                                const SquareList23& watched, SquareList23& spoilers, const SquareList64& ignored);
// The squares White controls along the lines from (file, rank) stay on one
// file and one rank (at most two per scan with the square itself).
bool TestLinesThroughSquare(TChessboard& node, int file, int rank, SquareList23& squares,
                            const SquareList23& watched);
