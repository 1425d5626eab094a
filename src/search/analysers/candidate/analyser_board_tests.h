// The small square and piece tests that the candidate-move analyser asks
// again and again: can Black take on a square, can a white pawn on the
// seventh rank promote without being lost, is a black pawn stuck, has a black
// minor piece just come off the edge, and where the watched figures are.
// Pieces lifted for a test are back before it returns.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Black cannot take what stands on `square` at once (the king onto an
// unguarded neighbour, another piece free to capture, or en passant against
// a pawn that has just made its double step); with Black in check from
// elsewhere only the king's capture counts.
bool IsSquareSafeFromBlack(TChessboard& node, int square);

// The three ways of a white pawn on the seventh rank onto the eighth.
enum class TPromotionRoute : uint8_t { Push, CaptureLeft, CaptureRight };
// The pawn on `square` (seventh rank) can promote along the route without
// being lost: the target is free (push) or black (captures), and either Black
// cannot take there and the pawn is not pinned, or (captures only) a second
// white pawn guards the target that Black attacks at most once.
bool IsPromotionRouteSafe(TChessboard& node, int square, TPromotionRoute route);
// After White's move: some white pawn on the seventh rank has a safe route
// (in check only the capture of a checker on the eighth rank counts).
bool HasWhitePromotionThreat(TChessboard& node);

// Every way of the black pawn on `square` down the board (pushes onto empty
// squares, captures of white pieces where the square beside it on that side
// holds none) stops before the first rank. With `first` set, false unless the
// square holds a black pawn.
bool IsStoppedBlackPawn(const TChessboard& node, int square, bool first);
// Black's last move took a bishop or knight off an edge square it could not
// be taken back to (Black did not cover it) onto a covered square; a bishop
// must also have gained freedom (one free diagonal neighbour before, more
// after).
bool IsMinorPieceLeavingEdge(const TChessboard& node);

// Index 0..7 of `square` among the node's figure squares; 255 when absent.
uint8_t FindFigureSlot(const TChessboard& node, int square);
// The listed figure standing on `square` was added as an extra figure.
bool IsExtraListedFigure(const TChessboard& node, int square);
// The forced-mate search is on with a threat mode above 3.
bool IsForcedMateModeAbove3(const TChessboard& node);
