#include "search/analysers/forced_mate/mate_patterns.h"
#include "chess/board/officer_counts.h"

#include "chess/board/finders.h"
#include "chess/board/square_lists.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "chess/predicates/mobility/shut_in_pieces.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "search/analysers/kings/small_tests.h"
#include "search/heuristics/mobility/mobility_after_pass.h"
#include "search/probes/heuristic_patterns.h"
#include "chess/board/square_tests.h"

namespace {

enum : uint16_t { NO_PATTERN = 0, QUEEN_RACE = 0x302 };

// The squares of the box from (kf + f0, kr + r0) to (kf + f1, kr + r1) around
// the black king, clipped to the board, that satisfy `wanted`; the king's own
// square is never counted.
template <typename Pred>
int CountInBox(const TChessboard& node, int f0, int f1, int r0, int r1, Pred wanted) {
    const int k = node.BlackKingSquare(), kf = FileOf(k), kr = RankOf(k);
    int count = 0;
    for (int f = kf + f0; f <= kf + f1; ++f)
        for (int r = kr + r0; r <= kr + r1; ++r) {
            if (!OnBoard(f, r)) continue;
            const int s = SquareOf(f, r);
            if (s != k && wanted(s, node.m_aBoard[s])) ++count;
        }
    return count;
}

int CountBlackMenAroundKing(const TChessboard& node, int radius) {
    return CountInBox(node, -radius, radius, -radius, radius, [](int, uint8_t c) { return IsBlackPiece(c); });
}

int CountBlackPawnsAroundKing(const TChessboard& node, int radius) {
    return CountInBox(node, -radius, radius, -radius, radius,
                      [](int, uint8_t c) { return (c & ~BLOCKED_PAWN_MARK) == BP; });
}

bool IsProtectedByBlack(const TChessboard& node, int square) {
    uint8_t capturer = 0;
    return FindBlackCapturer(node, FileOf(square), RankOf(square), capturer) != 0;
}

// The queen rules with F >= 2: White's heavy force is one free piece
// far from the black king, yet White keeps more than one free officer.
bool HasFreeOfficersAway(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    int shutRooks = 0;
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == WR && IsWhiteRookShutInByBlackPawns(node, s)) ++shutRooks;
    int whiteMen = 1;
    for (int i = CNT_WQ; i <= CNT_WP; i += 2)
        whiteMen += n[i];
    if (n[CNT_WQ] + n[CNT_WR] - shutRooks != 1 || CountWhitePiecesNearBlackKing(node, 3) >= 3 ||
        whiteMen <= 3)
        return false;
    int shut = 0;
    for (int s = 0; s < 64; ++s) {
        switch (node.m_aBoard[s]) {
        case WB:
            shut += IsWhiteBishopShutIn(node, s) ? 1 : 0;
            break;
        case WR:
            shut += IsWhiteRookShutInByBlackPawns(node, s) ? 1 : 0;
            break;
        case WQ:
            shut += IsWhiteQueenShutIn(node, s) ? 1 : 0;
            break;
        case WN:
            shut += AllKnightSquaresHeldByBlackPawns(node, s) ? 1 : 0;
            break;
        default:
            break;
        }
    }
    return WhiteOfficers(n) - shut > 1;
}

// Black's fortress: protected pawns in front of the king and protected
// officers next to it. 0 when it does not apply.
uint16_t FortressPattern(TChessboard& node) {
    const int pawns = CountInBox(node, -2, 2, -1, 2, [&](int s, uint8_t c) {
        return (c & ~BLOCKED_PAWN_MARK) == BP && IsProtectedByBlack(node, s);
    });
    if (pawns <= 2) return NO_PATTERN;
    const int officers = CountInBox(node, -1, 1, -1, 1, [&](int s, uint8_t c) {
        return IsBlackPiece(c) && c > BP && (c & ~BLOCKED_PAWN_MARK) != BP && IsProtectedByBlack(node, s);
    });
    if (officers < 1 || WhiteOfficers(node.m_aPieceCounts) < 2) return NO_PATTERN;
    if (node.m_bSlotsComplete) {
        const uint8_t q = node.m_aWhitePieceSquares[SLOT_Q];
        return q < 64 && CanLandProtectedNextToBlackKing(node, q) ? 1 : 2;
    }
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == WQ && CanLandProtectedNextToBlackKing(node, s)) return 1;
    return 2;
}

// The walled king and the queen race (rules reached when the queen rules do
// not decide).
uint16_t WalledKingOrQueenRace(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const int officers = WhiteOfficers(n);
    if ((node.m_nFlags114 & F114_EDGE_MASK) != 0 || officers <= 1) return NO_PATTERN;
    if (CountBlackMenAroundKing(node, 1) > 2 && CountBlackMenAroundKing(node, 2) > 6) return 1;
    if (ScoreWhitePressureOnKingZone(node) >= 5 && CountBlackPawnsAroundKing(node, 1) >= 1 &&
        CountBlackPawnsAroundKing(node, 2) > 1 && officers + BlackOfficers(n) > 8 &&
        n[CNT_WQ] + n[CNT_WR] + n[CNT_BQ] + n[CNT_BR] > 4 &&
        CountWhiteAttackersOfKingZone(node, false) >= 3) {
        SquareList23 defenders{};
        if (CollectBlackDefendersOfKingZone(node, true, defenders) >= 3 && CountSafeWhiteMoves(node) == 0)
            return 3;
    }
    const int wk = node.WhiteKingSquare();
    if (FileOf(wk) > 5 || RankOf(wk) > 5 || !n[CNT_WQ] || !n[CNT_BQ] || BlackOfficers(n) < 5 || officers > 3)
        return NO_PATTERN;
    if (CountBlackPawnsOnSecondRank(node) < 2) return NO_PATTERN;
    bool seventhRankPawn = false;
    for (int s = 48; s < 64 && !seventhRankPawn; ++s)
        seventhRankPawn = node.m_aBoard[s] == WP;
    if (!seventhRankPawn || !CanBlackMoveWhileWhitePasses(node) || CountSafeWhiteMoves(node) != 0)
        return NO_PATTERN;
    return QUEEN_RACE;
}

} // namespace

uint16_t MatchForcedMatePatterns(TChessboard& node, int16_t whiteMaterial, int16_t blackMaterial,
                                 uint8_t flights) {
    const uint8_t* n = node.m_aPieceCounts;
    const int W = whiteMaterial, B = blackMaterial;
    const int officers = WhiteOfficers(n);
    const int k = node.BlackKingSquare();
    int X = 0;
    for (int s = 8; s < 16; ++s)
        if (node.m_aBoard[s] == BP) ++X;

    // Heavy Black with checks in hand.
    if (W < B && n[CNT_BQ] + n[CNT_BR] >= 2 &&
        (node.m_chWhiteCheck != -1 || CountBlackMovesWhileWhitePasses(node) > 3))
        return 2;

    // Promotion race of the black pawns on their second rank.
    if (W > B + (officers >= 2 ? 2 * X : 0)) return NO_PATTERN;
    if (2 * W < B + 3 * X) {
        if (officers >= 2 && X >= 3) return 1;
        if (officers == 1 && X >= 3 && TestWhitePromotionLines(node)) return 1;
    }

    if (!n[CNT_WQ]) {
        if (n[CNT_WR] != 2) return NO_PATTERN;
        const int minor = n[CNT_WB] + n[CNT_WN];
        if (minor >= 3 && CountWhitePiecesNearBlackKing(node, 1) < 3) return 1;
        if (minor >= 2 && IsBlackKingFencedByRook(node)) return B < 2 * W - 2 ? 1 : 2;
        if (flights != 0 || !n[CNT_BQ] || n[CNT_BQ] + n[CNT_BR] < 2) return NO_PATTERN;
        if (CountBlackMenAroundKing(node, 1) < 5) return NO_PATTERN;
        return minor >= 2 ? 1 : 0;
    }

    if (IsCornerSquare(k)) {
        const int defenders = 1 + CountInBox(node, -3, 3, -3, 3, [](int, uint8_t c) {
                                  return IsBlackPiece(c) && (c & ~BLOCKED_PAWN_MARK) != BP;
                              });
        return defenders == 1 && officers > 3 ? 1 : 0;
    }

    bool fortress = true;
    if (flights == 0) {
        int men = 2;
        for (int i = 0; i < 10; ++i)
            men += n[i];
        if (W <= B && officers >= 4 && !n[CNT_BQ] && men >= 22) return 1;
        fortress = false;
    } else if (flights >= 2 && HasFreeOfficersAway(node)) {
        return 1;
    }
    if (fortress && B > W + W / 3) {
        const uint16_t result = FortressPattern(node);
        if (result != NO_PATTERN) return result;
    }
    return WalledKingOrQueenRace(node);
}
