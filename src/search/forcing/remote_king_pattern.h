// The remote black king pattern: an ending in which Black still has a rook or
// a queen, the black king stands far from the white king and is not hemmed
// in, White has at most two usable officers and a check Black cannot answer by
// taking, at most one black officer can move without allowing mate in one,
// and the white king can walk up to the black king over squares Black does
// not guard. With the counts and tests it is built from.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// White to move. A non-zero flag also demands SH_DONTLETFIGUREUNBLOCK.
bool TestRemoteBlackKingPattern(TChessboard& node, uint8_t flag);

// White has a checking move whose piece Black cannot take (IsMovedCheckerSafe).
// With Black to move (not in check) it is asked after a black pass; Black in
// check answers false.
bool HasSafeWhiteCheck(TChessboard& node);

// White bishops, rooks and knights that cannot get out: shut in by their own
// fixed pawns, or a knight whose every jump is off the board or onto a fixed
// white pawn.
uint8_t CountBlockedWhitePieces(TChessboard& node);

// A black pawn on the second rank, protected by a black pawn beside it on the
// third (free to take), with a white officer right in front of it.
bool HasBlackPawnPairOnSecondRank(const TChessboard& node);

// The black officers (no king, no pawns) that have a move which neither
// allows mate in one nor loses the piece; with White to move counted after a
// white pass. Under SH_DONTLETFIGUREUNBLOCK a listed figure counts only when
// its listed square is among the extra unblock squares.
uint8_t CountMobileBlackOfficers(TChessboard& node);

// A white pawn with a black man right in front of it and nothing to take.
bool IsFixedWhitePawn(const TChessboard& node, int square);

// One of the black figures watched under SH_DONTLETFIGUREUNBLOCK (the node's
// list, as many as the search data counts) still stands on the board and has
// a legal move.
bool IsTrackedBlackPieceFree(TChessboard& node);
