// Board services that the pawn, promotion and threat pattern tests of the
// move ordering call before their owners build them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the material search that must also leave Black without an officer
// is not built; it never finds such a win (false).
bool CanWhiteWinMaterialLeavingBlackNoPiece(TChessboard& node, int depth, int16_t threshold, int16_t balance);
// interim: the black piece's attack on a white seventh-rank pawn is not
// analysed; every piece is taken to attack one (true), so no check passes as harmless.
bool DoesBlackPieceAttackSeventhRankPawn(TChessboard& node, int square);
// interim: the block of a promotion square is not analysed; every black
// piece is taken to reach one (true).
bool CanBlackPieceBlockPromotionSquare(TChessboard& node, int square);

// interim: the mate-search core's line test is not built; this is its whole
// rule. The squares share a file or a rank and every piece strictly between
// them is a rook or a queen, at most one of them of the other colour than the
// piece on the first square.
bool IsRookLineOpen(const TChessboard& node, int fileA, int rankA, int fileB, int rankB);

// interim: the mate-search core's test of a black approach to a square is not
// built; Black is taken to approach it safely (true), so no rook capture is
// called mating on that ground.
bool CanBlackApproachSquareSafely(TChessboard& node, int square);
// interim: the mate-search core's test of a supported black pawn near its
// promotion beside a file is not built; one is taken to exist (true), so the
// final placement test always runs.
bool HasSupportedBlackPawnNearPromotion(TChessboard& node, int file);
