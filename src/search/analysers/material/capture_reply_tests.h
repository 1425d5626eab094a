// Material and reply tests that the ordering of White's moves asks per node
// or per move: an unanswerable check in the node's move list, a safe winning
// or forcing capture, a black piece White wins, a white piece that hangs,
// whether every Black reply loses material or a pawn race, and whether every
// Black reply is mated quickly. Children are built on the next stack
// records; pieces lifted for a test are put back.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// One move of the search data's hand-over list gives a check that Black
// cannot answer by taking the checking piece (king steps only when they
// discover a check).
bool HasUnanswerableCheck(TChessboard& node);
// White (to move) has a capture after which Black cannot take a white queen,
// rook, bishop or knight: in check the king's captures and the capture of the
// checker, then the captures of every black officer.
bool HasSafeWhiteWinningCapture(TChessboard& node);
// White has a capture of a black officer whose piece survives and that gives
// check or threatens mate in one.
bool HasSafeForcingCapture(TChessboard& node);
// Some black officer is won: taken by a pawn (or the queen by a cheaper
// piece) where Black defends it, or taken by any piece where it does not.
// The sweeping-rook ordering keeps it as a flag of the node: its rule for a
// rook move from below the black king's rank holds only while none is won;
// the root set-ups' "officer White can win" is IsBlackOfficerAttacked.
bool CanWhiteWinBlackPiece(TChessboard& node);
// White can legally take a black piece other than the king on a square of the
// playing colour of one-colour play.
bool CanWhiteCaptureBlackPiece(TChessboard& node);
// 0 none of the listed squares can be taken on; 1 only inner squares (files b
// to g, ranks 2 to 7); 2 some square on the rim.
uint8_t RateCapturableListedSquares(TChessboard& node, const SquareList23& squares);
// The square of the first white queen, else of the first white rook, that
// Black wins by a capture that costs it nothing; 255 for none. The first half
// of FindEnPriseWhitePiece, which the move ordering asks.
uint8_t FindAttackedWhitePiece(TChessboard& node);
// The square of the first white queen, rook, bishop or knight (in that order)
// that Black wins, 255 for none.
uint8_t FindEnPriseWhitePiece(TChessboard& node);
// Black to move: every reply loses a black officer, lets a white pawn promote
// in time, or loses the pawn race that White's last capture opened.
bool DoesEveryReplyLoseMaterialOrRace(TChessboard& node);
// Black to move, in single check from a piece Black cannot take: every
// evasion is a king move, and every one that does not go towards the edge is
// mated within seven plies.
bool AreKingEscapesMatedQuickly(TChessboard& node);
// Black to move: every reply is mated in one, in two, or by the five-ply
// quick mate.
bool AreAllRepliesMatedShortly(TChessboard& node);
