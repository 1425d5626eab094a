// How much each side's pieces bear on the black king's surroundings, and
// whether White's force clearly dominates there.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Scores of the four lines from (file, rank): every square reached scores 1
// when it holds no piece of the rating side and 1 more when it is next to the
// black king; each walk stops after the first occupied square.
uint16_t RateWhiteRookLines(const TChessboard& node, int file, int rank);
uint16_t RateWhiteBishopLines(const TChessboard& node, int file, int rank);
uint16_t RateBlackRookLines(const TChessboard& node, int file, int rank);
uint16_t RateBlackBishopLines(const TChessboard& node, int file, int rank);

// White's activity: the lines and jumps of its pieces, the king's nearness to
// the black king and the white pawns near the black king.
uint16_t RateWhiteActivity(const TChessboard& node);
// Black's activity: the lines and jumps of its pieces and the black king's
// flight squares (none for a king on the eighth rank over a white pawn). The
// black king is lifted for its flight count and put back.
uint16_t RateBlackActivity(TChessboard& node);

// White's pieces dominate the black king's surroundings: many heavy pieces
// against none, or an activity well above Black's with more than two white
// officers. The node is left as it was.
bool IsWhiteForceDominant(TChessboard& node);
