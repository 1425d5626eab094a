#include "chess/predicates/captures/last_moved_piece.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/queries/covering_finders.h"
#include "chess/queries/square_finders.h"

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::Sign;

namespace {

int CountPlain(const uint8_t* list, int n) {
    int plain = 0;
    for (int i = 0; i < n; ++i)
        if (list[i] < 64) ++plain;
    return plain;
}

// The last move took a man: its parent held one on the target.
bool LastMoveCaptured(const TChessboard& node) {
    const int t = node.m_LastMove.to;
    return node.m_pPrev && node.m_pPrev->m_aBoard[t] != EMPTY && t != node.m_LastMove.from;
}

} // namespace

bool CanLastMovedPieceBeWon(const TChessboard& node) {
    const int t = node.m_LastMove.to, tf = FileOf(t), tr = RankOf(t);
    if (LastMoveCaptured(node)) return false;
    if (!node.WhiteToMove()) {
        if (node.WhiteKingSquare() == t || IsAttackedByWhite(node, tf, tr)) return false;
        return IsSquareAttackedByBlack(node, tf, tr) != 0;
    }
    if (node.BlackKingSquare() == t) return false;
    const int check = node.m_chWhiteCheck;
    if (check == 64) return !IsSquareAttackedByBlack(node, tf, tr);
    uint8_t list[32];
    if (check >= 0 && check != t) {
        // A discovered check: the checker is what White can win.
        const int cf = FileOf(check), cr = RankOf(check);
        const int takers = FindPiecesReachingSquare(node, cf, cr, list);
        if (takers == 0) return false;
        if (takers == 1) return CountPlain(list, FindBlackAttackersOfSquare(node, cf, cr, list)) == 0;
        uint8_t found = 0;
        return FindBlackCapturer(node, cf, cr, found) == 0;
    }
    const int n = FindWhiteDefendersOfSquare(node, tf, tr, list);
    const int takers = CountPlain(list, n);
    if (takers == 0) return false;
    if (takers == 1) {
        int only = -1;
        for (int i = 0; i < n && only < 0; ++i)
            if (list[i] < 64) only = list[i];
        if (only == node.WhiteKingSquare()) {
            uint8_t found = 0;
            return FindBlackPieceCoveringSquare(node, tf, tr, found) == 0;
        }
    }
    const int m = ListBlackPiecesCoveringSquare(node, tf, tr, list);
    int covers = 0, last = -1;
    for (int i = 0; i < m; ++i)
        if (list[i] < 64) {
            ++covers;
            last = list[i];
        }
    return covers == 0 || (covers == 1 && last == node.BlackKingSquare());
}

uint8_t ListEnPassantCapturers(const TChessboard& node, const TMove& move, uint8_t* out) {
    const uint8_t* a = node.m_aBoard;
    const int t = move.to, f = FileOf(t), r = RankOf(t);
    const bool white = node.WhiteToMove();
    // The square the pawn leaves and the king that its leaving might expose.
    const int from = white ? SquareOf(f, r - 2) : SquareOf(f, r + 2);
    const int king = white ? node.BlackKingSquare() : node.WhiteKingSquare();
    const int kingRank = white ? 1 : 6;
    const int dkf = FileOf(from) - FileOf(king), dkr = RankOf(from) - RankOf(king);
    if (RankOf(king) == kingRank && dkr == 0 && dkf != 0 && LineIsClear(a, king, from)) {
        const uint8_t ok = white ? IsWhiteRookLineFromSquare(node, FileOf(from), RankOf(from), Sign(dkf), 0)
                                 : IsRookLineFromSquare(node, FileOf(from), RankOf(from), Sign(dkf), 0);
        if (ok) return 0;
    }
    if (dkf != 0 && Abs(dkf) == Abs(dkr) && LineIsClear(a, king, from)) {
        const uint8_t ok =
            white ? IsWhiteBishopLineFromSquare(node, FileOf(from), RankOf(from), Sign(dkf), Sign(dkr))
                  : IsBishopLineFromSquare(node, FileOf(from), RankOf(from), Sign(dkf), Sign(dkr));
        if (ok) return 0;
    }
    uint8_t n = 0;
    for (int side = -1; side <= 1; side += 2) {
        const int pf = f + side;
        if (pf < 0 || pf > 7) continue;
        const uint8_t code = a[SquareOf(pf, r)];
        if (white ? IsBlackPawnCode(code) : code == WP) out[n++] = uint8_t(SquareOf(pf, r));
    }
    return n;
}
