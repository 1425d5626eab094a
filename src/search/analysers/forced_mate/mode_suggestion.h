// Whether the forced-mate search should run, from which mode and how often it
// may be relaxed, and the settings that such a suggestion writes.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// The mode suggestion for a node with White to move: 0 for no forced-mate
// search; otherwise the low byte is the relaxation code and the high byte is
// added to the start mode. W and B are the sides' materials, flights the
// black king's flight count with the king lifted. The node is changed during
// the tests and left exactly as it was; the tests on the board turned over
// run on a copy.
uint16_t SuggestFindForcedMateMode(TChessboard& node, int16_t whiteMaterial, int16_t blackMaterial,
                                   uint8_t flights);

// Writes a non-zero suggestion into the forced-mate settings of the node's
// search data: start mode, relaxations (start plus relaxations never above 9),
// captures near the black king on, and the verification used up.
void ApplyFindForcedMateMode(TChessboard& node, uint16_t suggestion);

// Black's material plus 2 for every black pawn on the second rank that can
// still go forward or take.
int16_t AdjustBlackMaterialForPromotions(const TChessboard& node, int16_t material);
// White's material plus 8 for a winning promotion, minus 7 when its single
// queen is endangered.
int16_t AdjustWhiteMaterialForPromotions(TChessboard& node, int16_t material);

// Adds to the region (whose count the caller sets to 0 first) every square
// the black king could reach from `start` over squares that hold no black man
// and that White does not attack (with the king lifted). Recursive; the
// king's own square never enters.
void CollectBlackKingRegion(TChessboard& node, int start, SquareList64& region);

// The men in the box of the given radius around the black king, the king
// itself left out.
uint8_t CountMenNearBlackKing(const TChessboard& node, int radius);

// The white rook on `square` neither reaches the black king's zone nor has a
// safe square on its lines from which it would.
bool IsWhiteRookOutOfPlay(TChessboard& node, int square);
// The white rook on `square` is out of play, or the black king is crowded in
// a full position where a rook does little.
bool IsWhiteRookOfLittleUse(TChessboard& node, int square);

// The black king's zone is overrun: a white queen with no black man within two
// squares of the black king, or four white pieces there with a rook or queen
// among them.
bool IsBlackKingZoneOverrun(TChessboard& node);
