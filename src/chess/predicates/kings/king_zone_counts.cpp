#include "chess/predicates/kings/king_zone_counts.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/queries/square_finders.h"

uint8_t CountBlackPiecesNextToBlackKing(const TChessboard& node) {
    uint8_t men = 0;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    for (int f = kf - 1; f <= kf + 1; ++f)
        for (int r = kr - 1; r <= kr + 1; ++r)
            if ((f != kf || r != kr) && OnBoard(f, r) && IsBlackPiece(node.m_aBoard[r * 8 + f])) ++men;
    return men;
}

uint8_t CountWhitePiecesNearBlackKing(const TChessboard& node, int radius) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    uint8_t count = 0;
    for (int r = std::min(kr + radius, 7); r >= std::max(kr - radius, 0); --r)
        for (int f = std::max(kf - radius, 0); f <= std::min(kf + radius, 7); ++f) {
            const uint8_t code = node.m_aBoard[r * 8 + f];
            if (IsWhitePiece(code) && code != WP) ++count;
        }
    return count;
}

namespace {

// Distinct white pieces that FindPiecesReachingSquare finds for the squares next
// to the black king (file offset outer, rank offset inner), white pawns only
// `withPawns`; the white king first when `withKing` and it stands within two
// squares of the black king.
uint8_t CountWhiteReachersOfKingZone(const TChessboard& node, bool withPawns, bool withKing) {
    uint8_t listed[16];
    int n = 0;
    auto add = [&](uint8_t square) {
        if (std::find(listed, listed + n, square) == listed + n && n < 16) listed[n++] = square;
    };
    const int bk = node.BlackKingSquare();
    if (withKing && KingDistance(node.WhiteKingSquare(), bk) <= 2) add(uint8_t(node.WhiteKingSquare()));
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = kf + df, r = kr + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            uint8_t reaching[32];
            const uint8_t k = FindPiecesReachingSquare(node, f, r, reaching);
            for (int i = 0; i < k; ++i) {
                const uint8_t square = reaching[i] & 63;
                if (!withPawns && node.m_aBoard[square] == WP) continue;
                add(square);
            }
        }
    return uint8_t(n);
}

} // namespace

uint8_t CountWhiteAttackersOfKingZone(const TChessboard& node, bool withPawns) {
    return CountWhiteReachersOfKingZone(node, withPawns, true);
}

uint8_t CountWhiteGuardsAroundBlackKing(const TChessboard& node) {
    return CountWhiteReachersOfKingZone(node, false, false);
}

uint8_t CollectBlackDefendersOfKingZone(const TChessboard& node, bool withPawns, SquareList23& list) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = kf + df, r = kr + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            uint8_t capturers[kMaxMenPerSide + 1];
            const uint8_t k = ListBlackCapturersOfSquare(node, f, r, capturers);
            for (int i = 0; i < k && list.Count() < 23; ++i) {
                const uint8_t square = capturers[i] & FOUND_SQUARE_MASK;
                if (!withPawns && (node.m_aBoard[square] & ~BLOCKED_PAWN_MARK) == BP) continue;
                list.Add(square);
            }
        }
    return uint8_t(list.Count());
}

namespace {

// Walking from `from` by `step`, every square before `goal` is empty.
bool ReachesOverEmptySquares(const uint8_t* a, int from, int goal, int step) {
    for (int q = from + step; q != goal; q += step)
        if (a[q]) return false;
    return true;
}

} // namespace

bool IsBlackKingFencedByRook(const TChessboard& node) {
    const uint8_t* a = node.m_aBoard;
    const uint8_t rooks = node.m_aPieceCounts[CNT_WR];
    if (!rooks) return false;
    int squares[16], n = 0;
    if (node.m_bSlotsComplete) {
        for (int i = 0; i < rooks && i < 2; ++i)
            squares[n++] = node.m_aWhitePieceSquares[SLOT_R0 + i];
    } else {
        for (int s = 0; s < 64 && n < 16; ++s)
            if (a[s] == WR) squares[n++] = s;
    }
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank, king = node.BlackKingSquare();
    for (int i = 0; i < n; ++i) {
        const int s = squares[i], f = FileOf(s), r = RankOf(s);
        if (KingDistance(s, king) == 1 && !IsAttackedByWhite(node, f, r)) continue;
        if (board_geometry::Abs(f - kf) == 1) {
            if (r == kr) return true;
            const int sr = r < kr ? 1 : -1;
            const int goalRank = OnBoard(f, kr + sr) ? kr + sr : kr;
            if (ReachesOverEmptySquares(a, s, SquareOf(f, goalRank), 8 * sr)) return true;
        }
        if (board_geometry::Abs(r - kr) == 1) {
            if (f == kf) return true;
            const int sf = f < kf ? 1 : -1;
            const int goalFile = OnBoard(kf + sf, r) ? kf + sf : kf;
            if (ReachesOverEmptySquares(a, s, SquareOf(goalFile, r), sf)) return true;
        }
    }
    return false;
}

uint8_t ClassifyRookLineToBlackKingZone(const TChessboard& node, int square) {
    using board_geometry::Abs;
    const uint8_t* a = node.m_aBoard;
    const int f = FileOf(square), r = RankOf(square);
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    if (Abs(f - kf) <= 1) {
        if (r == kr) return 2;
        const int sr = r < kr ? 1 : -1;
        for (int q = r + sr;; q += sr) {
            if (Abs(q - kr) <= 1) return 1;
            if (a[SquareOf(f, q)]) break;
        }
    }
    if (Abs(r - kr) > 1) return 0;
    if (f == kf) return 2;
    const int sf = f < kf ? 1 : -1;
    for (int q = f + sf; OnBoard(q, r); q += sf) {
        if (Abs(q - kf) <= 1) return 1;
        if (a[SquareOf(q, r)]) return 0;
    }
    return 0;
}

bool DoBlackPawnsHoldCentre(const TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_BP]) return false;
    const uint8_t* a = node.m_aBoard;
    // d5, e5, e4, d4, then c4, c5, f4, f5.
    constexpr int kSquares[8][2] = {{3, 4}, {4, 4}, {4, 3}, {3, 3}, {2, 3}, {2, 4}, {5, 3}, {5, 4}};
    auto held = [&](int f, int r) {
        for (int side = -1; side <= 1; side += 2) {
            const int pf = f + side, pr = r + 1;
            if ((a[SquareOf(pf, pr)] & ~BLOCKED_PAWN_MARK) == BP && !MoveExposesBlackKing(node, pf, pr, f, r))
                return true;
        }
        return false;
    };
    int count = 0;
    for (int i = 0; i < 4; ++i)
        if (held(kSquares[i][0], kSquares[i][1])) ++count;
    if (count <= 2) return false;
    if (count == 4) return true;
    for (int i = 4; i < 8; ++i)
        if (held(kSquares[i][0], kSquares[i][1])) ++count;
    return count >= 5;
}

uint8_t CountBlackOfficersBeyondActiveDefenders(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    return uint8_t(n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] -
                   node.m_pSearchData->m_nBlockedFigures);
}
