// Board tests about White's pawns for the heuristic choice at the root and the
// move ordering: safe promotion and its distance from the black king, passed
// pawns with one man away, safe pawn steps (also as a checking new queen) and
// pawn paths to a square. Each leaves the node as it found it.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// 1 when some white pawn can promote safely. With `farFromKing` given it is
// set to 0 when such a pawn is far from the black king (more than two files
// away, the king on a lower rank, or level with it and not beside it with the
// square midway above well guarded), and to 1 otherwise.
uint8_t HasSafePromotingWhitePawn(TChessboard& node, uint8_t* farFromKing);

// 1 when the white pawn on `pawnSquare` would be passed (no pawn ahead on its
// file, no black pawn ahead on a neighbouring file, up to the seventh rank)
// with the man on `liftSquare` away. A lift square above 63 lifts nothing.
uint8_t IsPassedPawnWithoutMan(TChessboard& node, int pawnSquare, int liftSquare);

// 1 when the white pawn step (from file/rank to file/rank) answers any check,
// exposes no king and lands where no black man can take it and the black king
// cannot approach undefended.
uint8_t IsSafeWhitePawnStep(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank);

// IsSafeWhitePawnStep for a step whose new queen would check: the target must
// lie on a line with the black king, open with the pawn gone.
uint8_t IsSafeCheckingPawnStep(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank);

// 1 when the pawn path of CanWhitePawnPathReach joins (file, rank) and a
// `target` above it, over the board as it stands; 0 for a target off the
// board or not above the start.
uint8_t CanReachSquareByPawnSteps(const TChessboard& node, int file, int rank, int target);
