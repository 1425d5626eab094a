// Tests for the pre-analysis of the root moves and for the quicker-mate search
// with additional moves.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Black line pieces bear on the move's to-square along two different lines
// (two attackers on one straight line through it from opposite sides do not
// count; an attacker whose line runs off the board behind the square is not
// counted). False when the square holds a black man.
bool IsToSquareUnderCrossFire(const TChessboard& node, const TMove& move);

// Moves filed in groups under a count.
using TMoveGroupMap = std::map<int, std::vector<TMove>>;
// The count of the first group (in ascending order) that holds the move (same
// from, to and promotion kind). Throws std::runtime_error with the text
// "Error in GetAnswerCountFromMap!" when no group holds it.
int GetAnswerCountFromMap(const TMove& move, const TMoveGroupMap& groups);

// The black king's room (BlackKingRoom) once the man on `from` stands on `to`
// (a man on `to` taken off); the node is put back as it was.
uint8_t BlackKingRoomAfterMove(TChessboard& node, int from, int to);
