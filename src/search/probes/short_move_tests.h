// Short tests that play one move, or all replies, on child records and ask
// the short mate tests about the result, for the position predicates.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/search_data.h"

// The White move (from, to) checks and Black has no legal reply.
bool IsCheckmatingMove(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank);

// Black to move: every reply that can be played is met by White's short mate
// (mate in one with one ply left, else within three plies), and some reply
// can be played unless Black is mated already. False as soon as a reply
// leaves White no win on material.
bool AreAllBlackRepliesPlayable(TChessboard& node);

// Black to move: a reply other than `key` (from x 256 + to) escapes the mate
// in one and the mate in two; one landing on the key's target square counts
// only when it still leaves Black a harmless piece move (or one ply).
bool CanBlackAvoidShortMate(TChessboard& node, int key);

// With the white king put on (file, rank) (a man there taken off), every
// Black reply is answered: the tracked guard stays put, a pawn move that does
// not matter is passed over, and every other reply is mated at once or met by
// the king-walk continuation. A reply from one of the search data's watched
// squares (the sea-snake free list) answers true at once. With White to move White passes first. The
// node is put back. With `report` set, 1 goes to `out` (when given) for a true
// answer and false is returned.
bool TestBlackRepliesWithKingOn(TChessboard& node, int file, int rank, const SeaSnakeRecord& tracked, void* data,
                                bool report, uint8_t* out);
