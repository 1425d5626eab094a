// The four-move promotion race of the sea-snake generator: whatever Black
// does, White mates at once or promotes a pawn to a queen that Black cannot
// take at once, within at most four White moves. An exact AND/OR search of
// fixed depth, played on the node stack only; the node is not changed.
#pragma once
#include "chess/board/board.h"

// The piece White has just put on `square` (a new queen) cannot be taken at
// once. Black not in check, or in check from that piece: the black king
// cannot take it (not next to it, or White covers the square) and no other
// black piece can. A discovered or double check: only the king counts, with
// itself lifted for the cover test.
bool IsNewWhitePieceSafe(TChessboard& node, int square);

// Black level `Level` (1..4), Black to move: every reply is met by the next
// White level; no reply at all holds only in check (mate, not stalemate). A
// reply that ends White's win fails the level.
template <int Level> bool AllBlackMovesMeetQueenPromotion(TChessboard& node);
// White level `Level` (1..4), White to move: a mate in one, a safe queen
// promotion, or (below level 4 and with more than one ply left) a move after
// which the next Black level holds.
template <int Level> bool HasSafeQueenPromotion(TChessboard& node);

extern template bool AllBlackMovesMeetQueenPromotion<1>(TChessboard&);
extern template bool AllBlackMovesMeetQueenPromotion<2>(TChessboard&);
extern template bool AllBlackMovesMeetQueenPromotion<3>(TChessboard&);
extern template bool AllBlackMovesMeetQueenPromotion<4>(TChessboard&);
extern template bool HasSafeQueenPromotion<1>(TChessboard&);
extern template bool HasSafeQueenPromotion<2>(TChessboard&);
extern template bool HasSafeQueenPromotion<3>(TChessboard&);
extern template bool HasSafeQueenPromotion<4>(TChessboard&);

// The entry of the race: the position after White's move, Black to move.
inline bool AllBlackMovesMeetQueenPromotion(TChessboard& node) {
    return AllBlackMovesMeetQueenPromotion<1>(node);
}
