// Exhaustive material-counting searches over a few plies: does White win
// material by force, which White moves do, and does every Black reply still
// lose material; with the static estimates that close a White ply (Black's
// best capture and best promotion at once). Children are built on the next
// stack records; the node itself is only read.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Depth parity says whose ply it is (odd White, even Black). White wins at
// least `threshold` units within `depth` plies starting from `balance`;
// a corner limit of 2 or more drops black king moves towards the corner and
// lets a cornered king's lost piece count at the last ply. A white promotion
// credits value - 3; Black taking a pawn on the seventh rank debits 3.
bool CanWhiteWinMaterial(TChessboard& node, int depth, int16_t threshold, int16_t balance,
                         int8_t cornerLimit);
// The same, but a White move succeeds at once only when it gains at least 2
// itself; the plies after such a move are searched by CanWhiteWinMaterial.
bool CanWhiteWinMaterialWithGainingMove(TChessboard& node, int depth, int16_t threshold, int16_t balance,
                                        int8_t cornerLimit);
// The White moves that win (promotions credit value - 1; with Black keeping
// an officer the lead must reach 11), appended to `list` in generation order;
// returns their count. Without a list: 1 at the first winning move, else 0.
int FindMaterialWinningMoves(TChessboard& node, int depth, int16_t threshold, int16_t balance, TMove* list);
// Black to move after a White move: White wins material against every reply.
// False when the child has too few plies left for the search to stay on the
// node stack (depth + 1 plies below the reply); the corner test of the last
// White ply is left out where its two further records are missing.
bool CanWhiteWinMaterialAgainstEveryReply(TChessboard& child, int depth, int8_t cornerLimit);
// The largest value of a white bishop, rook, queen or knight that Black can
// take at once (in check: what the king can take, or the checker).
uint8_t GetBestBlackCaptureValue(TChessboard& node);
// The largest gain of a black pawn promoting at once (plus what it takes).
uint8_t GetBestBlackPromotionGain(TChessboard& node);
// Black to move: no reply saves Black's material (king moves towards the edge
// are not considered).
bool IsBlackPieceLostAfterEveryReply(TChessboard& node);
