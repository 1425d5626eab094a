// Board services that the pawn, promotion and threat pattern tests of the
// move ordering call before their owners build them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the material search that must also leave Black without an officer
// is not built; it never finds such a win (false).
bool CanWhiteWinMaterialLeavingBlackNoPiece(TChessboard& node, int depth, int16_t threshold, int16_t balance);

// interim: the mate-search core's test of a black approach to a square is not
// built; Black is taken to approach it safely (true), so no rook capture is
// called mating on that ground.
bool CanBlackApproachSquareSafely(TChessboard& node, int square);
// interim: the mate-search core's test of a supported black pawn near its
// promotion beside a file is not built; one is taken to exist (true), so the
// final placement test always runs.
bool HasSupportedBlackPawnNearPromotion(TChessboard& node, int file);
