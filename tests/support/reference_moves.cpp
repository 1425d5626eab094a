#include "support/reference_moves.h"

#include "chess/attacks.h"
#include "chess/castling.h"

namespace {

bool Attacked(const TChessboard& b, int square, bool byWhite) {
    return byWhite ? IsSquareAttackedByWhite(b, square & 7, square >> 3) != 0
                   : IsSquareAttackedByBlack(b, square & 7, square >> 3) != 0;
}

} // namespace

int ReferenceMoves(const TChessboard& b, TMove* out) {
    static constexpr int kKing[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    static constexpr int kKnight[8][2] = {{1, 2}, {2, 1}, {-1, 2}, {-2, 1}, {1, -2}, {2, -1}, {-1, -2}, {-2, -1}};
    const bool white = b.WhiteToMove();
    const uint8_t own = white ? WHITE : BLACK, enemy = white ? BLACK : WHITE;
    const uint8_t* a = b.m_aBoard;
    int n = 0;
    auto add = [&](int from, int to, int promo = 0) { out[n++] = MakeMove4(from, to, promo); };
    auto free = [&](int f, int r) { return OnBoard(f, r) && !(a[r * 8 + f] & own); };
    for (int s = 0; s < 64; ++s) {
        uint8_t c = a[s];
        if (!(c & own)) continue;
        int f = s & 7, r = s >> 3;
        switch (c & KIND_MASK) {
        case KING: {
            for (auto& d : kKing)
                if (free(f + d[0], r + d[1])) add(s, s + d[1] * 8 + d[0]);
            int home = white ? 4 : 60;
            bool inCheck = (white ? b.m_chWhiteCheck : b.m_chBlackCheck) >= 0;
            if (s != home || inCheck) break;
            uint8_t rook = white ? WR : BR;
            if (a[home + 3] == rook && !a[home + 1] && !a[home + 2] && CastlingRightKept(b, home, home + 3) &&
                !Attacked(b, home + 1, !white) && !Attacked(b, home + 2, !white))
                add(s, home + 2);
            if (a[home - 4] == rook && !a[home - 1] && !a[home - 2] && !a[home - 3] &&
                CastlingRightKept(b, home, home - 4) && !Attacked(b, home - 1, !white) && !Attacked(b, home - 2, !white))
                add(s, home - 2);
            break;
        }
        case PAWN: {
            int dir = white ? 1 : -1, last = white ? 7 : 0, start = white ? 1 : 6;
            auto addPawn = [&](int to) {
                if ((to >> 3) == last)
                    for (int k : {QUEEN, ROOK, BISHOP, KNIGHT}) add(s, to, k);
                else add(s, to);
            };
            int ahead = s + 8 * dir;
            if (!a[ahead]) {
                addPawn(ahead);
                if (r == start && !a[ahead + 8 * dir]) add(s, ahead + 8 * dir);
            }
            for (int df = -1; df <= 1; df += 2) {
                if (!OnBoard(f + df, r + dir)) continue;
                int to = ahead + df;
                if (a[to] & enemy) addPawn(to);
                // En passant: the enemy pawn beside has just made its double step.
                int beside = s + df;
                const TMove& lm = b.m_LastMove;
                if (!a[to] && b.m_pPrev && (a[beside] & KIND_MASK) == PAWN && (a[beside] & enemy) &&
                    lm.to == beside && lm.from == beside + 16 * dir)
                    add(s, to);
            }
            break;
        }
        case KNIGHT:
            for (auto& d : kKnight)
                if (free(f + d[0], r + d[1])) add(s, s + d[1] * 8 + d[0]);
            break;
        default: {
            int kind = c & KIND_MASK;
            for (auto& d : kKing) {
                bool diagonal = d[0] && d[1];
                if (diagonal ? !(kind & BISHOP) : !(kind & ROOK)) continue;
                for (int tf = f + d[0], tr = r + d[1]; free(tf, tr); tf += d[0], tr += d[1]) {
                    add(s, tr * 8 + tf);
                    if (a[tr * 8 + tf]) break;
                }
            }
        }
        }
    }
    return n;
}
