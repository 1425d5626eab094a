// Mate within three plies (a white move, every black reply, a mate in one),
// and within five in the forms with a continuation, with the problem's
// temporary register as their cache.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// 1 when White (to move) mates within three plies: some white move after which
// every legal black reply allows a mate in one and at least one reply exists,
// or after which Black is mated. A node with fewer plies left is searched as 3
// (on records of its own, so the node and its parents stay as they were).
// In a solve of more than 9 plies a register-safe node with at least 3 plies
// (or in a quicker-mate look-up that shortened the budget) is first looked up
// in the temporary register, and the answer of a node with at least 3 plies
// is stored there as 3 plies unless the thread is being stopped.
uint8_t FindMateInTwoCached(TChessboard& node);

// The same search without the register: some white move (the evasions in
// check) after which every legal black reply allows a mate in one, or Black
// is mated; a reply that ends White's chances on material refutes the move.
uint8_t IsMateInTwoByReplies(TChessboard& node);

// Mate within three plies at most, whatever the node's budget: with one ply
// left a mate in one, with two or three FindMateInTwoCached of the node, with
// more FindMateInTwoCached of a copy in the node's child slot that has three
// plies and the node's own parent (a sibling of the node).
uint8_t FindMateWithinThreePlies(TChessboard& node);

// With a continuation: a black reply that allows no mate in one is also met,
// while the reply leaves two plies or more, by a white check after which Black
// has at most two legal replies, each allowing a mate in one. A known mate
// within 5 plies or a known no-mate within 5 or more answers from the
// register; a mate is stored as 3 plies, or as 5 when the move needed a
// continuation; a no-mate as 3 plies.
uint8_t FindMateInTwoOrThreeCached(TChessboard& node);

// The same with fewer first moves: White's checks, the king's steps to two
// squares from the black king (with the kings at most three squares apart),
// and the captures of the black pieces that guard the black king's
// surroundings. Only mates are stored.
uint8_t FindSelectiveMateInTwoOrThreeCached(TChessboard& node);

// The first moves of the selective form: White's checks, the king's steps to
// two squares from the black king (kings at most three squares apart), then
// the captures of the pieces that guard the black king's surroundings not yet
// listed. Returns the count; the list needs room for 248.
int GenerateSelectiveFirstMoves(const TChessboard& node, TMove* list);

// The continuation of the forms with one: with White to move on `reply`, some
// white check after which Black has at most two legal replies, each allowing a
// mate in one (none: mate). The checks are played in the reply's child slot.
bool IsMetByCheckingContinuation(TChessboard& reply);
