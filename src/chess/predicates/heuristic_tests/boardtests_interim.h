// Services of other subsystems that the board tests and position predicates
// call before their owners exist: the white-move analysers', the special
// heuristics' and the blocked-figure counts.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: the black man on `from` has a legal move to `to`: looked up among
// its generated moves with the legality filter instead of by kind.
uint8_t IsBlackMovePossible(TChessboard& node, int from, int to, int flag);
// interim: the black unit on the square has a legal move (the black pieces'
// step tests); a white piece when it is not stuck. The analysers' own test of
// each kind replaces it.
bool CanPieceOnSquareMove(TChessboard& node, int file, int rank);

// Services of the special heuristics and the position predicates.
// interim: the white piece on the square can move: the king to a flight
// square, another piece by one of its legal moves. The rule of the
// unblocked figures (a black pawn right above, a mobile black piece covering
// the square in front) is not looked at. 0 when stuck.
uint8_t TestWhitePieceStuck(TChessboard& node, int file, int rank);
// interim: an unpinned black pawn diagonally above the square, or a black
// bishop diagonally below it, covers the square, and no white pawn can take
// there; the two further tests of the position analysers are not made.
bool IsSquareCoveredForBlack(const TChessboard& node, int file, int rank);
// interim: the white attackers of the square as ListWhiteAttackersOfSquare2
// lists them (the king first when next to it, pinned attackers with 64 added,
// attackers behind another one with 128): entries below 64 are free attackers.
uint8_t ListWhiteAttackersWithMarks(const TChessboard& node, int file, int rank, uint8_t* out);
// interim: the mobile listed black queens, rooks, bishops and knights of the
// unblocked-figure rule are not counted; 0.
uint8_t CountMobileBlackQueens(TChessboard& node);
uint8_t CountMobileBlackRooks(TChessboard& node);
uint8_t CountMobileBlackBishops(TChessboard& node);
uint8_t CountMobileBlackKnights(TChessboard& node);
// interim: the safe-move test with the en-prise test
// (HasSafeBlackPieceMoveNotEnPrise); its further test is not known.
bool HasSafeBlackPieceMove4(TChessboard& node, int square, bool capturesOnly);

// ---- Tests over Black's replies of the board tests.
// interim: every legal black reply is a king move after which White mates in
// one, or a rook or queen move whose piece White can then take; a reply that
// ends White's win on material makes it false.
bool AreAllBlackRepliesPunished(TChessboard& node);
// interim: every legal black reply moves a black rook or queen to a square
// that no other black man but the king defends and that, next to the black
// king, two or more white men attack; a reply that ends White's win on
// material makes it false.
bool DoAllBlackRepliesHangRookOrQueen(TChessboard& node);

