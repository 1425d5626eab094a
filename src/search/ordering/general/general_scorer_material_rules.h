// The third stage of the general White-move scorer (heuristics, material and
// rook play; ApplyHeuristicMaterialRules in general_scorer_stages.h) and the
// small board tests that serve only it.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// With the black king on the file of `to`: some square on the rank of `to`
// lies as far (in files) from the king as the king lies (in ranks) from `to`,
// and as far (in files) from `from` as `from` lies (in ranks) from `to`, and
// the way from `to` along the rank to that square and on along the diagonal
// to `from` is empty. The same with files and ranks exchanged when the king
// is on the rank of `to`; false when it is on neither line.
bool IsQueenRouteOnKingLine(const TChessboard& node, int to, int from);

// Some square of the file on the second to sixth rank is occupied, a black
// pawn stands right above it, and neither neighbour on its rank holds a white
// man. False for a file off the board.
bool HasBlockedPawnNextFile(const TChessboard& node, int file);

// The rank index of the first pawn of either colour met walking the file down
// from the square below (file, rank) to the first rank; every other man passed
// sets `pieceBetween`. 0 when no pawn is met.
int FindPawnBelowOnFile(const TChessboard& node, int file, int rank, bool& pieceBetween);

// Every square of the file below `square`, down to the first rank, is empty
// and not attacked by White.
bool IsFileBelowFreeAndUnattacked(const TChessboard& node, int square);

// Below the root: the arrival square of the newest of Black's last nine moves
// that, in its own position, holds a black man other than a king or pawn,
// provided the node still holds that man there; 0xFF otherwise.
uint8_t FindLastMovedBlackPiece(const TChessboard& node);
