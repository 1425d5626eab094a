#include "chess/predicates/mobility/blocked.h"

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/black_unit_mobility.h"
#include "chess/predicates/mobility/single_queen_pattern.h"

namespace {

// Off the board or a black man other than the king.
bool Walls(const uint8_t* a, int f, int r) {
    if (!OnBoard(f, r)) return true;
    uint8_t c = a[r * 8 + f];
    return IsBlackPiece(c) && c != BK;
}

template <bool FirstForm> bool BlackBlocked(const TChessboard& b) {
    static constexpr int kDiag[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    static constexpr int kOrth[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    const uint8_t* a = b.m_aBoard;
    for (int s = 0; s < 64; ++s) {
        uint8_t c = a[s];
        if (!IsBlackPiece(c) || c == BK) continue;
        int f = s & 7, r = s >> 3;
        bool blocked = true;
        switch (c & KIND_MASK) {
        case BISHOP:
            for (auto& d : kDiag) blocked = blocked && Walls(a, f + d[0], r + d[1]);
            break;
        case ROOK:
            for (auto& d : kOrth) blocked = blocked && Walls(a, f + d[0], r + d[1]);
            break;
        case QUEEN:
            for (auto& d : kDiag) blocked = blocked && Walls(a, f + d[0], r + d[1]);
            for (auto& d : kOrth) blocked = blocked && Walls(a, f + d[0], r + d[1]);
            break;
        case KNIGHT:
            for (int k = 0; k < KnightJumpCount(s); ++k) {
                uint8_t t = a[s + KnightJumps(s)[k]];
                blocked = blocked && IsBlackPiece(t) && t != BK;
            }
            break;
        case PAWN:
            if constexpr (FirstForm) {
                blocked = IsPawnPathBlocked(b, f, r);
            } else {
                uint8_t below = r > 0 ? a[s - 8] : 0;
                blocked = r > 0 && below && below != BK;
                for (int df = -1; df <= 1 && blocked; df += 2)
                    if (r > 0 && OnBoard(f + df, r - 1) && IsWhitePiece(a[s - 8 + df])) blocked = false;
            }
            break;
        default: break;
        }
        if (!blocked) return false;
    }
    return true;
}

} // namespace

bool IsBlackBlockedWithoutQueen(const TChessboard& b) { return BlackBlocked<true>(b); }
bool IsBlackBlockedWithoutQueen2(const TChessboard& b) { return BlackBlocked<false>(b); }

bool IsSingleQueenPatternWithoutQueen(TChessboard& b, bool firstForm) {
    int queen = 0;
    while (queen < 64 && b.m_aBoard[queen] != WQ) ++queen;
    if (queen == 64) return false;
    b.m_aBoard[queen] = 0;
    --b.m_aPieceCounts[CNT_WQ];
    bool blocked = firstForm ? IsBlackBlockedWithoutQueen(b) : IsBlackBlockedWithoutQueen2(b);
    bool answer = blocked && IsSingleQueenMatePattern(b);
    b.m_aBoard[queen] = WQ;
    ++b.m_aPieceCounts[CNT_WQ];
    return answer;
}

uint8_t IsSingleQueenPosition(TChessboard& b, uint8_t form) {
    const uint8_t* n = b.m_aPieceCounts;
    if (b.m_nPlies < 8 || n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] < 2 || n[CNT_WQ] != 1) return 0;
    return IsSingleQueenPatternWithoutQueen(b, form != 0) ? 1 : 0;
}

bool PassesSingleQueenGate(TChessboard& node) {
    const bool atRoot = node.m_nPlies == node.m_nRootPlies;
    const TChessboard* parent = node.m_pPrev;
    const TMove& last = node.m_LastMove;
    const bool captured = parent && last.to < 64 && last.from != last.to && parent->m_aBoard[last.to] != EMPTY;
    if (!(node.m_nHeuristics & SH_SINGLEQUEENMATE)) {
        const bool promotion = (last.promo & PROMO_KIND_MASK) != 0;
        if (!atRoot && !captured && !promotion) return false;
        if (!IsSingleQueenPosition(node, 0) && !IsSingleQueenPosition(node, 1)) return false;
    }
    if (atRoot) return true;
    if (!node.m_aPieceCounts[CNT_WQ]) return false;
    const TSearchData* sd = node.m_pSearchData;
    return !(captured && sd && CaptureBreaksBlockade(*sd, last.to));
}
