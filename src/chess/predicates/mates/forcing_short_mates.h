// Bounded mate tests for a node with White to move that are cheaper than a
// full search because White's later moves are restricted to forcing ones.
// Both searches keep their results in the problem's temporary register and,
// on success, put the first move of the mate in the search data's
// m_MatingMove. A false answer proves only that White has no mate within
// three plies.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Mate within three plies by any white move, or within five when White's
// second move is forcing: a check after which Black has at most two legal
// replies, or a capture that hits the black king's lines, or a queen
// promotion Black cannot take, after which every reply allows a mate in one.
// A mate whose second move is quiet is not found.
// A known mate within 1 to 5 plies in the register answers true, a known
// no-mate beyond 4 plies false. Stores a mate as 3 plies (5 when a second
// move was needed), a failure as no mate within 3 plies.
bool FindForcingMateInThreeCached(TChessboard& node);
// Mate within three plies by any white move, or deeper (at most seven plies
// looked at) when White's later moves are checks, captures that hit the black
// king's lines, safe queen promotions, or answers to a check by a man White
// can take. Stores a mate as 3 plies (9 when a deeper answer was needed), a
// failure as no mate within 3 plies.
bool FindForcingMateInFiveCached(TChessboard& node);
// The search and store of FindShortMateHashed: the five-move search whose
// many-reply leaves take only a plain mate in one, and whose one deferred
// check by a takeable man is met by any white man taking it, not the pawns
// alone. Stores as the five-move search does; leaves m_MatingMove alone.
bool RunShortMateHashedSearch(TChessboard& node);
// The mate in one of the searches with every trial move made by MakeWhiteMove,
// and two capture extensions: in check, an evasion that captures next to the
// black king or on its lines after which every black reply allows a mate in
// one; not in check, with more than one ply left, such a capture on the
// black king's lines. Writes nothing to the search data.
bool IsMateInOneOrByCapture(TChessboard& node);
