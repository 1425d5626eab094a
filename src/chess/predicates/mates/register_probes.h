// Searches of one or two plies that the search levels and the solving driver
// run before a full search: are all of Black's replies already known to be
// mated, would White mate if Black could pass at an earlier node, which root
// moves are checks or threats, has a black man a harmless move, and the
// tests that judge the approach of a white rook or queen to the black king.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Black to move: 1 when every legal black reply is known to be mated within
// `plies` (0: the node's plies - 1; 0xFFFF: each reply's own plies for the
// temporary register) from the temporary register, a short mate test or the
// global register; 0 when a reply is known not to be mated, ends White's
// chances on material, or Black is stalemated; 255 when undecided. Without a
// legal reply: 1 in check, 0 otherwise. Every global register obtained is
// given back before it returns.
uint8_t AreAllRepliesMatedInRegisters(TChessboard& node, uint16_t plies);
// 1 when White would mate (a mate in one, within three plies, or the quick
// mate search) had Black passed at `ancestor` (a Black-to-move node on the
// line of `descendant`, not in check); 0 otherwise. The stack records of the
// line from the ancestor to the descendant are replayed afterwards, so they
// are what they were.
uint8_t IsMateAfterBlackPassAtAncestor(TChessboard& descendant, TChessboard& ancestor);
// White to move: how many of the moves are legal and give check, or, with
// Black passing after them, allow a mate in one or within three plies.
int CountMovesPassingTest(TChessboard* node, int count, const TMove* moves);
// The black man on `square` has a move (only its captures, en passant
// included, with `capturesOnly`) that ends White's chances on material, or
// gives no check, lets White take no black queen and allows no mate in one.
bool HasSafeBlackPieceMove3(TChessboard& node, int square, bool capturesOnly);
// White mates within four moves after a black pass (no pass when Black is in
// check: then false). Uses the node's next stack record.
bool IsMateInFourAfterBlackPass(TChessboard& node);
// (file, rank) is on a file or rank next to the black king (or its own) and
// either within three steps of it or with few obstacles up to its zone.
bool IsOnOpenApproachToBlackKing(const TChessboard& node, int file, int rank);
// Obstacle points between (file, rank) and the squares two steps from the
// black king on its way there; 0 within two steps of the king.
uint8_t CountObstaclesToBlackKingZone(const TChessboard& node, int file, int rank);
// Obstacle points on the straight line strictly between two squares: 8 for a
// black man another black man defends, 8 for a white pawn that a black man
// holds in front and that can take nothing, 1 for any other man.
uint8_t CountPathObstacles(const TChessboard& node, int fromFile, int fromRank, int toFile, int toRank);
