// Small questions that several search-side tests ask in the same words.
#pragma once
#include <cstdint>

#include "chess/board/attacks.h"
#include "chess/board/board.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"

namespace probes {

// Black can take the white man that stands on t once the move there is made:
// the king from next to it when White does not guard it, or a black piece.
inline bool BlackCanTakeOn(const TChessboard& b, int t) {
    const int f = FileOf(t), r = RankOf(t);
    if (KingDistance(t, b.BlackKingSquare()) == 1 && !IsAttackedByWhite(b, f, r)) return true;
    uint8_t capturer;
    return FindBlackCapturer(b, f, r, capturer) != 0;
}

// The white pawn that has just made its double step to t can be taken en
// passant by a black pawn beside it without exposing the black king.
inline bool BlackTakesEnPassant(const TChessboard& c, int t) {
    const TMove& last = c.m_LastMove;
    if (c.m_aBoard[t] != WP || RankOf(t) != 3 || last.to != t || last.from + 16 != t) return false;
    for (int side = -1; side <= 1; side += 2) {
        const int f = FileOf(t) + side;
        if (f < 0 || f > 7 || !IsBlackPawnCode(c.m_aBoard[t + side])) continue; // one marked as blocked too
        if (!TestBlackMovePin(c, MakeMove4(t + side, t - 8))) return true;
    }
    return false;
}

// The man on `from` stands on `to` (a man there taken off), counts and slots
// kept in step; the caller puts the node back (TNodeRestore).
inline void ShiftMan(TChessboard& node, int from, int to) {
    if (node.m_aBoard[to]) {
        const uint8_t taken = node.m_aBoard[to];
        node.m_aBoard[to] = EMPTY;
        RemoveFromCounts(node, to, taken);
    }
    const uint8_t mover = node.m_aBoard[from];
    node.m_aBoard[from] = EMPTY;
    RemoveFromCounts(node, from, mover);
    PutPiece(node, to, mover);
}

// A white man moving from p to t leaves a line through its king on which a
// black line piece then bears on the king.
inline bool WhiteMoveLeavesPin(const TChessboard& b, int p, int t) {
    return MoveExposesWhiteKing(b, FileOf(p), RankOf(p), FileOf(t), RankOf(t));
}
// The black twin.
inline bool BlackMoveLeavesPin(const TChessboard& b, int p, int t) {
    return MoveExposesBlackKing(b, FileOf(p), RankOf(p), FileOf(t), RankOf(t));
}

// The node as it was is put back when the scope ends (board, counts, slots).
class TNodeRestore {
  public:
    explicit TNodeRestore(TChessboard& node) : m_Node(node), m_Saved(node) {}
    ~TNodeRestore() { m_Node = m_Saved; }
    TNodeRestore(const TNodeRestore&) = delete;
    TNodeRestore& operator=(const TNodeRestore&) = delete;

  private:
    TChessboard& m_Node;
    const TChessboard m_Saved;
};

} // namespace probes
