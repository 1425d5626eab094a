#include "search/defence/move_effects.h"

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/move_direction.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "search/defence/short_mate.h"

namespace {

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::Sign;

// A white line piece behind `from`, seen from `square`, that the move unmasks.
bool UnmasksLinePiece(const TChessboard& b, const TMove& move, int square) {
    const int from = move.from;
    const uint8_t* a = b.m_aBoard;
    const bool straight = board_geometry::OnSameRankOrFile(from, square);
    if (from == square || a[from] == WQ) return false;
    if (!straight && !board_geometry::OnSameDiagonal(from, square)) return false;
    if (!LineIsClear(a, from, square)) return false;
    const int dx = Sign((square & 7) - (from & 7)), dy = Sign((square >> 3) - (from >> 3));
    if (IsMoveOnLine(move, dx, dy)) return false;
    const int behind = board_geometry::FirstPieceOnRay(a, from, -dx, -dy);
    return behind >= 0 && (straight ? IsWhiteRookOrQueen(a[behind]) : IsWhiteBishopOrQueen(a[behind]));
}

// A man of `kind` standing on `to` attacks `square` (the board as it stands).
bool AttacksFrom(const TChessboard& b, int kind, int to, int square) {
    const uint8_t* a = b.m_aBoard;
    const int df = Abs((square & 7) - (to & 7)), dr = Abs((square >> 3) - (to >> 3));
    switch (kind) {
    case KING:
        return df <= 1 && dr <= 1 && !IsSquareAttackedByBlack(b, square & 7, square >> 3);
    case KNIGHT:
        return df * dr == 2;
    case PAWN:
        return ((to & 7) > 0 && square == to + 7) || ((to & 7) < 7 && square == to + 9);
    default:
        break;
    }
    if (df != 0 && dr != 0) return (kind & BISHOP) && df == dr && LineIsClear(a, to, square);
    return (kind & ROOK) && (to == square || LineIsClear(a, to, square));
}

} // namespace

bool DoesWhiteMoveAttackSquare(TChessboard& node, const TMove& move, int square) {
    const uint8_t code = node.m_aBoard[move.from];
    if (move.from == square && code != WP) return true;
    if (UnmasksLinePiece(node, move, square)) return true;
    int kind = code & KIND_MASK;
    if (code == WP && move.to >= 56) kind = move.Kind() ? int(move.Kind()) : int(QUEEN);
    node.m_aBoard[move.from] = 0;
    const bool attacks = AttacksFrom(node, kind, move.to, square);
    node.m_aBoard[move.from] = code;
    return attacks;
}

uint8_t RemoveBlackMovesLosingQuickly(TChessboard& node, TMove* moves, uint8_t count) {
    uint8_t i = 0;
    while (i < count) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = moves[i];
        const int8_t made = MakeBlackMove(child, reply, 0);
        bool lost = made <= 0;
        if (!lost) lost = FindMateWithinThreePlies(child) || IsShortMate(child);
        if (!lost) {
            ++i;
            continue;
        }
        for (uint8_t k = i + 1; k < count; ++k)
            moves[k - 1] = moves[k];
        --count;
    }
    return count;
}
