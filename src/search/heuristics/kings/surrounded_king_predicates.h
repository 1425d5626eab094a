// Board predicates of the surrounded-king heuristic: how much room the black
// king has, and which White resources keep it hemmed in. Each may lift,
// remove or move pieces for a moment and leaves the node exactly as it found it.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The black king's free squares (on the board, no black piece, not attacked
// by White, a white line piece also seeing through one of its own pieces).
// Above `threshold`, a king held by a line that White closes, or with loose
// black guards next to it, counts as surrounded (3); with mode -1 (normal) or
// 1 (long problems, heavy material) a king whose every free square is a dead
// end counts 0. Mode 0 returns the count without further tests. A count
// within `threshold` comes back as some value at most `threshold` (the
// callers only compare it), not always the count itself: White's attacks
// are asked only until the answer is settled.
uint8_t CountBlackKingFreeSquares(TChessboard& node, uint8_t threshold, int mode);
// The same in the normal mode with free edge squares counting half, for
// positions with many white queens.
uint8_t CountBlackKingFreeSquaresManyQueens(TChessboard& node, uint8_t threshold);

// The white queen on `queen` can reach, in one safe move, a square of file
// `file` from which it sees (file, rank) along the file.
bool CanQueenCloseFile(TChessboard& node, int file, int rank, int queen);
// The same along rank `rank`.
bool CanQueenCloseRank(TChessboard& node, int file, int rank, int queen);
// A white piece on `square` reaches the black king's zone: it is close, or it
// has a free file, rank or near-diagonal up to the king's neighbourhood.
bool QueenReachesKingZone(const TChessboard& node, int square);

// With the kings on one free diagonal and a white bishop or queen behind the
// white king, the white king's steps off that diagonal that uncover a check
// and are safe; written to `out` (room for 8), their number returned.
uint8_t ListWhiteKingDiscoverySquares(TChessboard& node, uint8_t* out);
// With the kings three apart, a safe white king step to distance two that
// leaves the black king at most one usable flight and no checking move.
bool HasWhiteKingApproachKeepingNet(TChessboard& node);
// Black capturers (not pawns) of the squares next to the black king, summed.
uint8_t CountBlackGuardsAroundKing(const TChessboard& node);
// A square next to the black king on which a white queen wins a black piece
// (or, with White in check, takes the checker), or 255. `slotQueen` uses the
// queen of the white piece slots alone, otherwise every white queen.
uint8_t FindQueenWinNextToBlackKing(TChessboard& node, bool slotQueen);
