// Two short exhaustive mate searches of the sea-snake generator: a mate
// within seven plies (stored in the temporary register like the five-ply
// short mate), and a budgeted mate in which one black piece is followed and
// its return to a goal square counts as answered.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// White to move: White mates within seven plies (the five-ply short mate
// with fewer left). On a mate the first White move goes to the search data's
// m_MatingMove. A doubtful reply ordering gives 0 and stores nothing.
uint8_t IsMateWithinSevenPlies(TChessboard& node);
// White to move: White mates by the budgeted search in which the black piece
// on `tracked` is followed and its arrival on `goal` answers a reply (bit 7
// set on either: none).
uint8_t IsMateWithTrackedPiece(TChessboard& node, uint8_t tracked, uint8_t goal);
