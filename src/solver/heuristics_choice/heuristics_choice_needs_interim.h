// Services of the white-move analysers that the root choice of special
// heuristics calls before their owners build them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: only the clear case is recognised (three or more white queens and
// rooks against no black queen or rook); the comparison of the material
// values is missing, so a merely larger white army answers false.
bool IsWhiteMaterialFarAhead(const TChessboard& node);

// interim: the target test of a promoted queen is missing; false.
bool HasPromotedQueenTarget(const TChessboard& node);

// interim: black pawns that block White's bishops and knights are not
// counted; 0.
uint8_t CountBlackPawnsBlockingWhiteMinors(const TChessboard& node);
