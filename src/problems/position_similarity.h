// How far a problem's start position is from a FEN piece placement: the
// squares that differ, a piece of one kind that merely stands elsewhere
// counted once, and optionally the smallest count over the placement
// mirrored or shifted by a file or two or by a rank, each shift paying for
// the pieces it pushes off the board.
#pragma once
#include <cstdint>
#include <string>

#include "chess/board/board.h"

uint8_t PositionDistance(const TChessboard& board, const std::string& placement, bool transformations);

// Decodes the rank starting at `index` into 8 piece codes and returns the
// index after it (and after one '/' that ends it). The decoding stays within
// the text and within 8 squares: a short rank leaves its last squares empty,
// and what a long rank holds beyond 8 squares is passed over.
size_t DecodeFenRank(const std::string& text, size_t index, uint8_t out[8]);

// The placement moved one rank up, one rank down, one file right or one file
// left; `lost` gets the number of pieces pushed off the board.
std::string ShiftPlacementUp(const std::string& placement, int& lost);
std::string ShiftPlacementDown(const std::string& placement, int& lost);
std::string ShiftPlacementRight(const std::string& placement, int& lost);
std::string ShiftPlacementLeft(const std::string& placement, int& lost);
