// Small read-only tests of the squares around the black king, the building
// blocks of its mobility counts: whether a set of flights is a corner
// pattern, whether a white rook or queen closes a file or rank at the king,
// how much room the king has one and two steps away.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The flight squares (a list of `count` squares) hold a corner and either
// two of the near-corner edge squares (b1, g1, a2, h2, a7, h7, b8, g8), or
// one of them with another non-corner edge square next to it.
bool IsCornerFlightPattern(const uint8_t* squares, int count);
// A white rook or queen stands on (file, black king's rank), or is the first
// man up the file from there, or the first man down it. A file off the board
// gives false.
bool WhiteRookGuardsFile(const TChessboard& node, int file);
// The same along the rank at the black king's file: the square itself, the
// first man towards the h-file, then the first man towards the a-file.
bool WhiteRookGuardsRank(const TChessboard& node, int rank);
// Some black man other than a pawn can take on a square next to the black
// king that holds no black man, without exposing its king.
bool CanBlackOfficerReachKingNeighbour(const TChessboard& node);
// Closes the free line beside the black king (a file when `onFile`, else a
// rank) with a white rook or queen that Black cannot win after it.
using TFreeLineCloser = bool (*)(TChessboard& node, int line, bool onFile);
// Four flight squares of the black king (the `count` listed, the king lifted)
// against an allowance of three: 3 when the king still counts as held, else
// -1. Held: with a white queen, a corner pattern; three of them on one file
// (else rank) beside the king, with the king's step towards it and all the
// listed squares on the edge, or the line two further on held by a white rook
// or queen, or closed by `closer` (may be null), or, with a white queen and a
// second rook or queen, no black officer able to reach the king's neighbours.
// Four flights with no three on one line are never held.
int FourAgainstThree(TChessboard& node, const uint8_t* squares, int count, TFreeLineCloser closer);
// The squares at king distance exactly two from the black king that are on
// the board, hold no black man and that White does not attack; at most 3.
uint8_t CountFreeSquaresTwoFromBlackKing(const TChessboard& node);
// With the black king lifted: the neighbours of (file, rank) that hold no
// black man and that White does not attack, the edge ones counting half
// (free - edge / 2).
uint8_t CountFreeSquaresAroundWeighted(TChessboard& node, int file, int rank);
