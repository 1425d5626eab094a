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
