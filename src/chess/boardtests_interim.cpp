#include "chess/boardtests_interim.h"

#include "chess/attacks.h"
#include "chess/finders.h"
#include "chess/lines.h"
#include "chess/setup.h"
#include "solver/search_data.h"

#include <utility>

namespace {

// The en-passant line half: taking the enemy pawn off its square opens a
// diagonal through it, or taking both pawns off their rank opens the rank.
template <bool White> uint8_t EnPassantLines(const TChessboard& b, const TMove& move) {
    using board_geometry::Abs;
    using board_geometry::Sign;
    constexpr uint8_t kOrthogonal = White ? 0x88 : 0x48;
    constexpr uint8_t kDiagonal = White ? 0x84 : 0x44;
    const uint8_t* a = b.m_aBoard;
    if ((move.from & 7) == (move.to & 7) || a[move.to]) return 0; // not an en-passant capture
    int kf = White ? b.m_chWhiteKingFile : b.m_chBlackKingFile;
    int kr = White ? b.m_chWhiteKingRank : b.m_chBlackKingRank;
    int cf = move.to & 7, cr = move.from >> 3;
    auto enemyBeyond = [&](int f, int r, int df, int dr, uint8_t mask) -> uint8_t {
        for (f += df, r += dr; OnBoard(f, r); f += df, r += dr)
            if (uint8_t c = a[r * 8 + f]) return (c & mask) == mask ? 1 : 0;
        return 0;
    };
    if (cf != kf && Abs(cf - kf) == Abs(cr - kr)) {
        int df = Sign(kf - cf), dr = Sign(kr - cr);
        for (int f = cf + df, r = cr + dr; f != kf; f += df, r += dr)
            if (a[r * 8 + f]) return 0;
        return enemyBeyond(cf, cr, -df, -dr, kDiagonal);
    }
    if (kr != cr) return 0;
    // Both pawns leave the rank: the capturing pawn's square counts as empty.
    int df = Sign(kf - cf);
    for (int f = cf + df; f != kf; f += df)
        if (a[cr * 8 + f] && cr * 8 + f != move.from) return 0;
    for (int f = cf - df; unsigned(f) < 8; f -= df) {
        uint8_t c = a[cr * 8 + f];
        if (c && cr * 8 + f != move.from) return (c & kOrthogonal) == kOrthogonal ? 1 : 0;
    }
    return 0;
}

} // namespace

uint8_t TestBlackMovePin(const TChessboard& b, const TMove& move) {
    if (MoveExposesBlackKing(b, move.from & 7, move.from >> 3, move.to & 7, move.to >> 3)) return 1;
    return EnPassantLines<false>(b, move);
}

uint8_t TestWhiteMovePin(const TChessboard& b, const TMove& move) {
    if (MoveExposesWhiteKing(b, move.from & 7, move.from >> 3, move.to & 7, move.to >> 3)) return 1;
    return EnPassantLines<true>(b, move);
}

uint8_t FindBlackInterposer(const TChessboard& b, int file, int rank, uint8_t* out) {
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    const int target = rank * 8 + file;
    auto free = [&](int s) {
        if (MoveExposesBlackKing(b, s & 7, s >> 3, file, rank)) return false;
        out[0] = uint8_t(s & 7);
        out[1] = uint8_t(s >> 3);
        return true;
    };
    if (rank <= 5) {
        if (a[target + 8] == BP) {
            if (free(target + 8)) return 1;
        } else if (rank == 4 && !a[target + 8] && a[target + 16] == BP && free(target + 16)) {
            return 1;
        }
    }
    if (n[CNT_BN]) {
        const int8_t* jumps = KnightJumps(target);
        for (int i = 0, m = KnightJumpCount(target); i < m; ++i)
            if (a[target + jumps[i]] == BN && free(target + jumps[i])) return 1;
    }
    static constexpr int kDiagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    static constexpr int kOrthogonals[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    if (n[CNT_BB] + n[CNT_BQ])
        for (auto [df, dr] : kDiagonals) {
            int s = board_geometry::FirstPieceOnRay(a, target, df, dr);
            if (s >= 0 && IsBlackBishopOrQueen(a[s]) && free(s)) return 1;
        }
    if (n[CNT_BR] + n[CNT_BQ])
        for (auto [df, dr] : kOrthogonals) {
            int s = board_geometry::FirstPieceOnRay(a, target, df, dr);
            if (s >= 0 && IsBlackRookOrQueen(a[s]) && free(s)) return 1;
        }
    return 0;
}

// ---------------------------------------------------------------- generators and move-makers

namespace {

template <bool White> uint8_t PieceMoves(const TChessboard& b, int s, TMove* list) {
    const uint8_t* a = b.m_aBoard;
    const uint8_t own = White ? WHITE : BLACK, enemy = White ? BLACK : WHITE;
    uint8_t code = a[s];
    if (!(code & own)) return 0;
    uint8_t n = 0;
    auto add = [&](int to, uint8_t promo) {
        list[n].from = uint8_t(s);
        list[n].to = uint8_t(to);
        list[n].promo = promo;
        ++n;
    };
    const int f = s & 7, r = s >> 3;
    auto step = [&](int df, int dr, bool slide) {
        for (int tf = f + df, tr = r + dr; OnBoard(tf, tr); tf += df, tr += dr) {
            uint8_t c = a[tr * 8 + tf];
            if (c & own) return;
            add(tr * 8 + tf, 0);
            if (c || !slide) return;
        }
    };
    switch (code & KIND_MASK) {
    case KING:
        for (int df = -1; df <= 1; ++df)
            for (int dr = -1; dr <= 1; ++dr)
                if (df || dr) step(df, dr, false);
        break;
    case KNIGHT: {
        static constexpr int kJumps[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                             {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
        for (int k = 0; k < 8; ++k)
            step(kJumps[k][0], kJumps[k][1], false);
        break;
    }
    case PAWN: {
        const int dir = White ? 8 : -8, last = White ? 7 : 0, start = White ? 1 : 6;
        auto pawnTo = [&](int to) {
            if ((to >> 3) == last)
                for (uint8_t kind : {PROMO_QUEEN, PROMO_ROOK, PROMO_BISHOP, PROMO_KNIGHT})
                    add(to, kind);
            else
                add(to, 0);
        };
        if (!a[s + dir]) {
            pawnTo(s + dir);
            if (r == start && !a[s + 2 * dir]) add(s + 2 * dir, 0);
        }
        for (int side : {-1, 1}) {
            if (f + side < 0 || f + side > 7) continue;
            int to = s + dir + side;
            if (a[to] & enemy) pawnTo(to);
            const TMove& last2 = b.m_LastMove;
            if (!a[to] && b.m_pPrev && last2.to == s + side && last2.from == s + side + 2 * dir &&
                (a[s + side] & KIND_MASK) == PAWN && (a[s + side] & enemy))
                add(to, 0);
        }
        break;
    }
    default:
        if (code & BISHOP)
            for (int df : {-1, 1})
                for (int dr : {-1, 1})
                    step(df, dr, true);
        if (code & ROOK)
            for (auto [df, dr] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                step(df, dr, true);
        break;
    }
    return n;
}

template <bool White> int8_t PlayMove(TChessboard& node, TMove& move) {
    uint8_t* a = node.m_aBoard;
    const int from = move.from, to = move.to;
    const uint8_t moved = a[from];
    move.score = 0;
    if (from != to) {
        if ((moved & KIND_MASK) == PAWN && (from & 7) != (to & 7) && !a[to]) {
            int taken = (from & 0x38) + (to & 7);
            RemoveFromCounts(node, taken, a[taken]);
            a[taken] = 0;
            move.score = 1;
        }
        if (a[to]) {
            RemoveFromCounts(node, to, a[to]);
            a[to] = 0;
        }
        if ((moved & KIND_MASK) == KING && board_geometry::Abs((to & 7) - (from & 7)) == 2) {
            int corner = (to & 7) == 6 ? (from & 0x38) + 7 : (from & 0x38);
            uint8_t rook = a[corner];
            a[corner] = 0;
            RemoveFromCounts(node, corner, rook);
            PutPiece(node, (from + to) / 2, rook);
        }
        a[from] = 0;
        RemoveFromCounts(node, from, moved);
        uint8_t placed = moved;
        if ((moved & KIND_MASK) == PAWN && (to >> 3) == (White ? 7 : 0))
            placed = uint8_t((White ? WHITE : BLACK) | (move.Kind() ? move.Kind() : uint8_t(QUEEN)));
        PutPiece(node, to, placed);
    }
    node.m_LastMove = move;
    --node.m_nPlies;
    UpdateCheckStates(node);
    return (White ? node.m_chWhiteCheck : node.m_chBlackCheck) == -1 ? 1 : 0;
}

} // namespace

uint8_t GenerateWhitePieceMoves(const TChessboard& b, int square, TMove* list) {
    return PieceMoves<true>(b, square, list);
}
uint8_t GenerateBlackPieceMoves(const TChessboard& b, int square, TMove* list) {
    return PieceMoves<false>(b, square, list);
}

uint8_t GenerateBlackEvasions(const TChessboard& b, TMove* list) {
    uint8_t n = 0;
    for (int s = 0; s < 64; ++s)
        n = uint8_t(n + PieceMoves<false>(b, s, list + n));
    return n;
}

uint8_t GenerateCapturesOfPiece(const TChessboard& b, int square, TMove* list) {
    TMove all[32];
    uint8_t n = 0, m = PieceMoves<true>(b, square, all);
    for (int i = 0; i < m; ++i)
        if (IsBlackPiece(b.m_aBoard[all[i].to]) ||
            ((all[i].from & 7) != (all[i].to & 7) && b.m_aBoard[square] == WP))
            list[n++] = all[i];
    return n;
}

uint8_t MakeWhiteMove(TChessboard& node, TMove& move) {
    return uint8_t(PlayMove<true>(node, move));
}
int8_t MakeBlackMove(TChessboard& node, TMove& move, uint8_t) {
    return PlayMove<false>(node, move);
}

bool CanWhitePawnPromoteNow(const TChessboard& cb) {
    TChessboard& b = const_cast<TChessboard&>(cb); // a pawn is lifted for the probe and put back
    const uint8_t* a = b.m_aBoard;
    const int check = b.m_chWhiteCheck, king = b.BlackKingSquare();
    for (int from = 48; from < 56; ++from) {
        if (a[from] != WP) continue;
        int f = from & 7;
        for (int side : {0, -1, 1}) {
            if (f + side < 0 || f + side > 7) continue;
            int to = from + 8 + side;
            if (side == 0 ? a[to] != 0 : (!IsBlackPiece(a[to]) || a[to] == BK)) continue;
            if (check != -1 && check != to) continue;
            if (MoveExposesWhiteKing(b, f, 6, to & 7, 7)) continue;
            TLiftedPiece pawn(b, from);
            uint8_t found;
            if (FindBlackCapturer(b, to & 7, 7, found)) continue;
            if (KingDistance(to, king) <= 1 && !FindWhiteAttacker(b, to & 7, 7, found)) continue;
            return true;
        }
    }
    return false;
}

uint8_t AddCheckingAndThreatMoves(TChessboard& b, uint8_t count, TMove* list) {
    TMove moves[248];
    int n = 0;
    for (int s = 0; s < 64 && n < 220; ++s)
        n += PieceMoves<true>(b, s, moves + n);
    for (int i = 0; i < n && count < 248; ++i) {
        bool listed = false;
        for (int j = 0; j < count && !listed; ++j)
            listed = IsSameMove(list[j], moves[i]);
        if (listed) continue;
        TChessboard* child = NextStackRecord(b);
        *child = b;
        child->m_pPrev = &b;
        TMove move = moves[i];
        if (MakeWhiteMove(*child, move) && child->m_chBlackCheck != -1) list[count++] = moves[i];
    }
    return count;
}
