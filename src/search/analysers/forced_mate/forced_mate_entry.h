// Tests that the set-up of a pass asks before it starts the solve with the
// forced-mate search: the one-move-threat mode's fit, a nearly shut-in black
// queen or rook, and a small exhaustive mate search in the ordering's order.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The position suits the forced-mate search in the one-move-threat mode with
// verification. Materials count queen 9, rook 5, bishop 3, knight 3, pawn 1.
bool SuitsForcedMateThreatMode(TChessboard& node, uint16_t whiteMaterial, uint16_t blackMaterial,
                               uint8_t flightCount);
// The black rook on `square` has one safe step and a black officer beside it.
bool IsBlackRookHemmedIn(TChessboard& node, int square);
// Some black queen or rook is nearly shut in.
bool HasHemmedInBlackHeavyPiece(TChessboard& node);
// The positions FindMateWithOrderedMoves may make before it gives up: the
// probe only asks whether a quick mate lies at hand in the ordering's first
// lines, each position costs milliseconds, and a full-width search of five
// moves in a crowded position would otherwise run for minutes.
constexpr uint32_t kOrderedProbeNodeBudget = 256;
// 1 when White mates within `moves` moves trying its moves in the order of
// SortWhiteMoves; 0 when no mate was found, also when the search ran out of
// its node budget or heard a stop. The node is unchanged on return.
uint8_t FindMateWithOrderedMoves(TChessboard& node, uint16_t moves, uint8_t topLevel);
