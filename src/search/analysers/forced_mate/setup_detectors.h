// Small board predicates that the set-up of a pass consults while it turns
// the root position into a heuristic setting. They leave the node as they
// found it unless their comment says otherwise.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/movegen/make_move.h" // F114_WRONG_BISHOP

// ---------------------------------------------------------------- material and placement
// 1 when the ending suits a reduction to a global-register position type
// (White king and queen alone against pawns, a rook and a bishop or two knights).
uint8_t SuitsReductionToGlobalRegister(TChessboard& node);
bool IsLightWhiteForce(TChessboard& node);
// 0, or the parameter of SH_KEEPKINGNEARCORNER (same-coloured bishops against
// rook pawns): from the black king's edge distances.
uint8_t GetNearCornerParameter(TChessboard& node);
// Sets bit 0x800 of m_nFlags114 (the lone white bishop does not control the
// promotion square of White's rook pawns) or clears it. `whiteOfficers` is the
// number of White's pieces other than the king and the pawns: the flag can
// only be set when it is 1, the bishop being White's only officer.
void SetWrongBishopFlag(TChessboard& node, uint8_t whiteOfficers);
bool HasBlackPawnBackedAgainstWhiteMinor(TChessboard& node);
// A lone black pawn on the second rank is all that keeps a short mate off.
bool IsLonePawnBlockingShortMate(TChessboard& node);
// A white bishop can hold at least three black pawns in place.
bool CanBishopBlockadeBlackPawns(TChessboard& node);
bool IsLoneMobileBlackHeavyPiece(TChessboard& node);
// Mode 0 or 1: some black officer can be won.
bool IsBlackOfficerAttacked(TChessboard& node, uint8_t mode);
bool IsWhiteDiagonalPieceAimedAtBlackKing(TChessboard& node);
bool HasProtectedWhitePawnNextToBlackKing(TChessboard& node);
bool IsBlackKingNearEdgeWithFewFlights(TChessboard& node);
bool IsSweepingRookPreferred(TChessboard& node);

// ---------------------------------------------------------------- the black king's surroundings
// The black piece on `square` cannot move: it stands on a blocked figure or
// the black king, or in a column of blocked black pawns down to one.
bool IsBlackPieceFrozen(TChessboard& node, int square);
bool IsBlackKingWalledIn(TChessboard& node);
bool IsBlackKingCrowded(TChessboard& node, uint8_t ignored);
bool IsBlackKingUncrowded(TChessboard& node);
// The black king is near a corner on the edge and the X-square of its
// quadrant (b2, g2, b7, g7) is empty and not attacked by White.
bool IsCornerXSquareFree(TChessboard& node);

// ---------------------------------------------------------------- utilities
// Takes the white queen off (count lowered, square emptied, slot left): the
// square it stood on, or 255 when there is none. The caller puts it back.
uint8_t LiftWhiteQueen(TChessboard& node, uint8_t ignored);
bool IsSquareStrictlyInsideBox(uint8_t x, uint8_t y, uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2);
// Add every black officer (pawn) to the unblock-figure list; the number accepted.
uint8_t RegisterBlackOfficersAsFigures(TChessboard& node);
uint8_t RegisterBlackPawnsAsFigures(TChessboard& node);
// Traces the region of a black bishop walled off by pawn chains. `path` holds
// the squares of the trace (index `depth` is written); `pawns` collects the
// wall's black pawns and `visited` every square reached.
bool TraceSeparatedBlackBishop(TChessboard& node, int file, int rank, uint8_t* path, uint8_t depth,
                               SquareList23& pawns, SquareList64& visited);
