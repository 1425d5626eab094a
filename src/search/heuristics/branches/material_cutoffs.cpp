#include "search/heuristics/branches/material_cutoffs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "chess/board/attacks.h"
#include "chess/predicates/heuristic_tests/cutoff_predicates.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/queries/reach_tests.h"
#include "search/heuristics/branches/position_test.h"
#include "search/heuristics/relaxation_predicates.h"
#include "chess/board/piece_kinds.h"

namespace {

// A white pawn stands on one of the min(m, 7) ranks below the eighth.
// Each rank is read as one word: a byte equal to WP leaves a zero byte after
// the exclusive or, which the borrow test finds.
bool WhitePawnInPromotionZone(const TChessboard& node, int m) {
    if (node.m_aPieceCounts[CNT_WP] == 0) return false;
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    for (int rank = 7 - std::min(m, 7); rank <= 6; ++rank) {
        uint64_t word;
        std::memcpy(&word, node.m_aBoard + 8 * rank, sizeof word);
        word ^= kOnes * WP;
        if ((word - kOnes) & ~word & kHighs) return true;
    }
    return false;
}

uint8_t BlackKingFlights(const TChessboard& node) { return FlightsWithKingLifted(node); }

// The black-queen test of code -13.
bool BlackQueenHasSafeSquare(TChessboard& node) {
    int q = -1;
    for (int s = 0; s < 64 && q < 0; ++s)
        if (node.m_aBoard[s] == BQ) q = s;
    if (q < 0) return false;
    const int bk = node.BlackKingSquare();
    const int flights = BlackKingFlights(node);
    if (KingDistance(q, bk) == 1) {
        if (flights < 3) return false;
    } else {
        const int df = FileOf(q) - FileOf(bk), dr = RankOf(q) - RankOf(bk);
        if (flights < 4 || df == 0 || dr == 0 || df == dr || df == -dr) return false;
    }
    return !IsBlackQueenTrapped(node, q) && !IsAttackedByWhite(node, FileOf(q), RankOf(q));
}

} // namespace

uint8_t CountBlackOfficersNextToBlackKing(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] == 0) return 0;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    uint8_t count = 0;
    for (int dr = -1; dr <= 1; ++dr)
        for (int df = -1; df <= 1; ++df)
            if ((df || dr) && OnBoard(kf + df, kr + dr) &&
                IsBlackOfficer(node.m_aBoard[SquareOf(kf + df, kr + dr)]))
                ++count;
    return count;
}

bool AreBlackOfficersBoxedIn(const TChessboard& node) {
    static constexpr int kKnight[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                          {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    static constexpr int kAround[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                          {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int s = 0; s < 64; ++s) {
        const uint8_t piece = node.m_aBoard[s];
        if (!IsBlackOfficer(piece)) continue;
        const int(*steps)[2] = piece == BN ? kKnight : kAround;
        int first = 0, last = 8;
        if (piece == BR) last = 4;
        if (piece == BB) first = 4;
        for (int i = first; i < last; ++i) {
            const int f = FileOf(s) + steps[i][0], r = RankOf(s) + steps[i][1];
            if (!OnBoard(f, r)) continue;
            const uint8_t there = node.m_aBoard[SquareOf(f, r)];
            if (!IsBlackPiece(there) || there == BK) return false;
        }
    }
    return true;
}

uint8_t CountBlackPawnsWithinTwoOfBlackKing(const TChessboard& node) {
    return CountBlackPawnsInKingBox(node, 1);
}

bool IsBlackQueenTrapped(TChessboard& node, int square) {
    static constexpr int kLines[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                         {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (const auto& line : kLines) {
        for (int f = FileOf(square) + line[0], r = RankOf(square) + line[1]; OnBoard(f, r);
             f += line[0], r += line[1]) {
            const uint8_t there = node.m_aBoard[SquareOf(f, r)];
            if (IsBlackPiece(there)) break;
            // The queen has left its square when it stands on the target: a
            // white line through that square reaches the target behind it.
            TLiftedPiece queen(node, square);
            if (!CanWhitePawnCaptureOnSquare(node, f, r) &&
                (!IsAttackedByWhite(node, f, r) || IsSquareAttackedByBlack(node, f, r)))
                return false;
            if (there != EMPTY) break;
        }
    }
    return true;
}

uint8_t material_cutoffs_detail::ApplyCutoffTests(TChessboard& node, int* code) {
    const auto verdict = [code](int c, uint8_t v) {
        if (code) *code = c;
        return v;
    };
    const uint8_t* n = node.m_aPieceCounts;
    const int plies = node.m_nPlies;
    const int m = (plies + 1) / 2;
    const int bk = node.BlackKingSquare();
    const int d = KingDistance(node.WhiteKingSquare(), bk);
    const int e = (node.m_nFlags114 >> 3) & 3;
    const bool blackOfficers = n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] != 0;
    // Every rule that asks about a pawn near promotion needs White without a
    // queen: with one the scan of the ranks is skipped. The scan is made when
    // a rule first asks, once.
    int pawnScan = -1;
    const auto pawnInZone = [&] {
        if (pawnScan < 0) pawnScan = n[CNT_WQ] == 0 && WhitePawnInPromotionZone(node, m);
        return pawnScan != 0;
    };

    bool lateGroup = false; // -2's material held but it did not fire: straight to -10 .. -13
    if (n[CNT_WR] <= 1 && n[CNT_WQ] == 0 && n[CNT_WB] == 0 && n[CNT_WN] == 0 && !pawnInZone()) {
        if (!HasBlackPieceNearBlackKing(node, plies / 2 + 1) && CountWhitePawnsInKingBox(node, m + 1) <= 1 &&
            d + 2 * (e - 1) > m)
            return verdict(-2, SHTEST_MATEIMPOSSIBLE);
        lateGroup = true;
    }

    if (!lateGroup && n[CNT_WQ] == 0 && n[CNT_WR] == 0) {
        if (n[CNT_WB] + n[CNT_WN] == 1 && plies >= 2 && (n[CNT_WP] == 0 || AreWhitePawnsIrrelevant(node))) {
            if ((n[CNT_BP] == 0 || CountBlackPawnsInKingBox(node, plies / 2) == 0) &&
                (!blackOfficers || CountBlackOfficersNextToBlackKing(node) == 0))
                return verdict(-3, SHTEST_MATEIMPOSSIBLE);
            const int flights = BlackKingFlights(node);
            if (e >= 1 && flights >= 5) return verdict(-4, SHTEST_DOUBTFUL);
            const bool corner = (FileOf(bk) == 0 || FileOf(bk) == 7) && (RankOf(bk) == 0 || RankOf(bk) == 7);
            if (blackOfficers && !AreBlackOfficersBoxedIn(node) && !corner && flights >= 3)
                return verdict(-5, SHTEST_DOUBTFUL);
        }
        if (n[CNT_WB] <= 2 && n[CNT_WN] <= 1 && e >= m && !HasBlackPieceNearBlackKing(node, plies / 2 + 1) &&
            CountWhitePawnsInKingBox(node, m + 1) == 0 && !pawnInZone())
            return verdict(-6, SHTEST_MATEIMPOSSIBLE);
        if (n[CNT_WB] == 0 && n[CNT_WN] == 2 && CountWhitePawnsInKingBox(node, m + 1) == 0 && !pawnInZone() &&
            CountBlackPiecesNextToBlackKing(node) + CountBlackPawnsWithinTwoOfBlackKing(node) <= 1 &&
            d > m + 1)
            return verdict(-9, SHTEST_MATEIMPOSSIBLE);
    }

    if (n[CNT_WP] == 0 && n[CNT_WR] == 0) {
        if (n[CNT_WQ] == 0) {
            const int menNext = CountBlackPiecesNextToBlackKing(node); // 0 when Black has only the king
            if (n[CNT_WN] == 1 && n[CNT_WB] == 1 && e >= 1 && menNext <= 1 && d + e > m)
                return verdict(-10, SHTEST_MATEIMPOSSIBLE);
            if (n[CNT_WB] == 2 && n[CNT_WN] == 0 && n[CNT_BP] <= 1 && e >= m)
                return verdict(-11, SHTEST_DOUBTFUL);
            if (n[CNT_WB] + n[CNT_WN] == 2 && n[CNT_BR] != 0 && e >= 1 && n[CNT_BP] <= 1 && menNext == 0 &&
                IsBlackRookSafe(node))
                return verdict(-12, SHTEST_DOUBTFUL);
        } else if (n[CNT_WQ] == 1 && n[CNT_WB] == 0 && n[CNT_WN] == 0 && n[CNT_BQ] != 0 && d >= 4 &&
                   BlackQueenHasSafeSquare(node)) {
            return verdict(-13, SHTEST_DOUBTFUL);
        }
    }
    return SHTEST_PASSED;
}
