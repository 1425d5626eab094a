// Board tests of the last rule groups of the endgame pass (the race average,
// the king's routes to black pawns, the pawn-catching balance, the rook-file
// patterns and the hanging white piece).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// The black king is less than two king steps from `square`, or exactly two
// with a square between (next to both) that White does not attack once the
// black king is lifted. A square above 63 gives false.
bool BlackKingCanApproach(TChessboard& board, int square);

// The two squares are two king steps apart and every square next to both
// holds a white man or is attacked by Black: `counter` rises by 1.
void CountRouteStep(const TChessboard& board, int& counter, int kingFile, int kingRank, int pawnFile,
                    int pawnRank);

// 1 when a black knight, bishop, rook or queen stands next to (file, rank),
// else -1.
int HasBlackPieceNextTo(const TChessboard& board, int file, int rank);

// Every square below `square` on its file is empty.
bool AllEmptyBelow(const TChessboard& board, int square);

// With the man on `square` lifted, White attacks some square below it on its
// file. The board is put back.
bool WhiteAttacksBelow(TChessboard& board, int square);

// Black, to move, can take a white bishop, rook, queen or knight at once. In
// check only the king's capture of an undefended neighbour other than the
// checker counts, and for the checker the king's capture or another capturer.
bool BlackCanTakeWhitePiece(TChessboard& board);

// A step of the black king: the square it leaves and the square it enters;
// 0xFF none.
struct TBlackKingStep {
    uint8_t from = 0xFF;
    uint8_t to = 0xFF;
};

// The race of the black king against the listed black pawns, with White's
// single piece lifted (RateBlackKingReachOfPawns): 1 when a pawn is out of
// reach (or none is listed), 255 when the routes average above 5 (or above 4
// with the longest above 7), else 0; 0 at once when Black has a piece or
// White more than one. `step` gets the first step of the longest route (the
// first on ties): the way the king must go first; none when no route exists.
uint8_t PawnRaceVerdict(TChessboard& board, const SquareList23& pawns, TBlackKingStep& step);
