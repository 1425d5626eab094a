// How soon, and how surely, can a white pawn become a new queen: the quick
// lower bound of SH_3MOVESTOMATE, the safe-promotion distance of
// SH_SAVEQUEEN/ROOK with its recapture and known-mate exceptions, and the
// recursive race that decides whether Black stops a pawn on the sixth rank.
// None changes the node; positions after a move are built on child records.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The fewest White moves to promote some white pawn, ignoring Black except
// for blocking pawns: 7 - rank, two more for a pawn with a black pawn ahead
// on its file and none on a neighbouring file to take. 0xFFFF without pawns.
uint16_t GetWhitePromotionDistance(const TChessboard& node);
// White can take on the last move's arrival square so that every black
// reply is known to be mated (or not known otherwise); only with at most
// seven men and more than one ply left.
bool CanWhiteCaptureIntoKnownMate(TChessboard& node, int unused = 0);
// The White moves to a safe promotion along the forced line (Black passing,
// or its only evasion); 1 also when Black is mated on the way; 0xFF none.
// With `allowCaptures`, pawn captures that lead on to a safe promotion count.
uint8_t GetSafePromotionDistance(TChessboard& node, bool allowCaptures);
// GetSafePromotionDistance after the white king takes on `square` (Black
// with no other officer there); 0xFF when it cannot.
uint8_t GetPromotionDistanceAfterKingRecapture(TChessboard& node, int square);
// White to move: every move of the white pawn on the sixth-rank square lets
// Black stop it.
bool CanBlackStopSixthRankPawn(TChessboard& node, int pawn);
// Black to move, the white pawn having just reached `pawn` on the seventh
// rank: 1 when Black stops it, 0 when not.
uint8_t CanBlackStopPawnOnSeventh(TChessboard& node, int pawn);
// Black to move: some black move keeps `square` against every White answer.
bool CanBlackKeepSquareAgainstAllWhiteMoves(TChessboard& node, int square);
// White to move: after every legal White move Black can take the piece on `square`.
bool DoAllWhiteMovesLetBlackStopPawn(TChessboard& node, int square);
