// Steering the root position into a reference position kept by the problem:
// how far the material and the squares differ, whether a node matches, the
// ordering of White's candidate moves towards it, and the small forcing
// search that asks whether White can reach it within a few moves.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

// White knights, bishops, rooks and queens the reference has more than the
// node; when none are missing, 0, and the squares where the node's white men
// differ from the reference are added to `differences` (a white pawn that a
// black pawn could take there is excused: a listed one, or any black pawn of
// the node when `pawns` is empty).
uint8_t CountWhiteDifferences(const TChessboard& node, const TChessboard& reference,
                              const SquareList23& pawns, SquareList23& differences);
// The same for Black's men; a differing black pawn is excused only by a
// listed square the node's pawn has left and from which it could come there
// (each listed square once).
uint8_t CountBlackDifferences(const TChessboard& node, const TChessboard& reference,
                              const SquareList23& pawns, SquareList23& differences);

// The node has the reference's men, except pawns where the rules allow it:
// with listed pawn squares a black pawn of the reference may be missing there;
// without, pawn differences must keep three squares from the black king.
bool MatchesReferencePosition(const TChessboard& node, const TChessboard& reference,
                              const SquareList23& pawns);

// Scores and sorts White's moves: moves reaching the reference first, then
// safe checks, safe quiet moves, unsafe checks, unsafe quiet moves, refused
// moves (127) last.
void OrderMovesTowardsReference(TChessboard& node, TMove* moves, int count, const TChessboard& reference,
                                const SquareList23& pawns);

// Within `plies` (odd: White to move) White reaches the reference position or
// mates, whatever Black does; a black capture breaks the way unless, with
// `quickerMate`, the quicker-mate look-up proves a mate there. With
// `checksOnly` White plays only checks while more than one ply is left.
bool CanWhiteForceReferencePosition(TChessboard& node, int plies, const TChessboard& reference,
                                    const SquareList23& pawns, bool checksOnly, bool quickerMate);
