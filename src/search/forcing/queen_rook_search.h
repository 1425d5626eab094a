// The queen-against-rook forcing search: can White, playing only checks and
// moves that threaten mate in one, force within n moves a position where
// Black's heavy pieces are gone (or its last rook falls, or Black is mated)
// while keeping the queen? White's level is here; Black's level
// (AllBlackRepliesLoseWithin) orders its replies and throws out the refuting
// ones with the two tests here.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/movegen/drivers.h"
#include "chess/notation/move.h"

// Plays each of Black's `count` replies on the node's next stack record,
// scores the legal ones into their score byte (an unparried check -128, a
// parried one -1 and on; captures of valuable men, promotions and king moves
// towards the centre lower, moves of men White can take higher; refused 127)
// and sorts the whole list ascending. Returns the number of legal replies, or
// 255 at once when a reply ends White's win on material or refutes the search.
uint8_t ScoreBlackRepliesForOrdering(TChessboard& node, uint8_t count, TMove* moves);
// The same, refuting with IsRefutingBlackReply2.
uint8_t ScoreBlackRepliesForOrdering2(TChessboard& node, uint8_t count, TMove* moves);

// The node after a black reply (White to move) ends the search for White: a
// strict edge king escaping the edge without a mate in one, a safe queen
// promotion, a double check or a rook check White cannot win back, no white
// queen left, far kings with Black's heavy material intact, or a repetition.
bool IsRefutingBlackReply(TChessboard& node);
// The same, and also a reply that moves the lone black pawn guarding the
// marked square (the search data's m_chQueenHuntDefender) without walking
// into a mate in one.
bool IsRefutingBlackReply2(TChessboard& node);

// White to move, n >= 1 moves: the search succeeds. False at once without a
// white queen or when this thread is asked to stop, pause or skip.
bool CanQueenWinRook(TChessboard& node, int n);
// The same; a success reached through a move stores that move in the search
// data's m_QueenWinMove.
bool CanQueenWinRookFirstMove(TChessboard& node, int n);

// The Black level of the queen's forcing searches, Black to move with a
// budget of n White moves: from n > 2 on the replies are scored and sorted
// (a reply that ends the search answers false at once), up to n = 2 a
// refuting reply fails; every legal reply must leave `whiteLevel` (the node
// after it) true. Mate counts, stalemate does not. `Marked` picks the
// scorer and the refutation test that guard the marked square's pawn.
template <bool Marked = false, class WhiteLevel>
bool AllBlackRepliesLoseTo(TChessboard& node, int n, WhiteLevel whiteLevel) {
    TMove replies[248];
    int count = GenerateBlackReplies(node, replies);
    if (n > 2) {
        const uint8_t legal = Marked ? ScoreBlackRepliesForOrdering2(node, uint8_t(count), replies)
                                     : ScoreBlackRepliesForOrdering(node, uint8_t(count), replies);
        if (legal == 255) return false;
        count = legal;
    }
    int made = 0;
    const bool all = EveryMadeBlackMove(
        node, replies, count,
        [&](TChessboard& child, const TMove&) {
            const bool refutes = n <= 2 && (Marked ? IsRefutingBlackReply2(child) : IsRefutingBlackReply(child));
            return !refutes && whiteLevel(child);
        },
        &made);
    return all && (made > 0 || node.m_chBlackCheck != -1);
}
