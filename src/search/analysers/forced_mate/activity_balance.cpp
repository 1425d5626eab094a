#include "search/analysers/forced_mate/activity_balance.h"

#include "chess/predicates/kings/king_area.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/board/step_tables.h"
#include "chess/board/square_tests.h"

namespace {

constexpr int kBishopDirsRankFirst[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
constexpr int kKnightFiles[8] = {-1, 1, -2, 2, -2, 2, -1, 1};
constexpr int kKnightRanks[8] = {-2, -2, -1, -1, 1, 1, 2, 2};

// One square's score for the side whose pieces have `colour`.
int SquareScore(const TChessboard& node, int square, uint8_t colour) {
    return ((node.m_aBoard[square] & colour) == 0 ? 1 : 0) + (NextToBlackKing(node, square) ? 1 : 0);
}

uint16_t RateLines(const TChessboard& node, int file, int rank, const int (&dirs)[4][2], uint8_t colour) {
    int score = 0;
    for (const auto& d : dirs)
        for (int f = file + d[0], r = rank + d[1]; OnBoard(f, r); f += d[0], r += d[1]) {
            const int s = SquareOf(f, r);
            score += SquareScore(node, s, colour);
            if (node.m_aBoard[s]) break;
        }
    return uint16_t(score);
}

uint16_t RateKnightJumps(const TChessboard& node, int square, uint8_t colour) {
    int score = 0;
    for (int i = 0; i < 8; ++i) {
        const int f = FileOf(square) + kKnightFiles[i], r = RankOf(square) + kKnightRanks[i];
        if (OnBoard(f, r)) score += SquareScore(node, SquareOf(f, r), colour);
    }
    return uint16_t(score);
}

} // namespace

uint16_t RateWhiteRookLines(const TChessboard& node, int file, int rank) {
    return RateLines(node, file, rank, kOrthogonalSteps, WHITE);
}

uint16_t RateWhiteBishopLines(const TChessboard& node, int file, int rank) {
    return RateLines(node, file, rank, kBishopDirsRankFirst, WHITE);
}

uint16_t RateBlackRookLines(const TChessboard& node, int file, int rank) {
    return RateLines(node, file, rank, kOrthogonalSteps, BLACK);
}

uint16_t RateBlackBishopLines(const TChessboard& node, int file, int rank) {
    return RateLines(node, file, rank, kBishopDirsRankFirst, BLACK);
}

uint16_t RateWhiteActivity(const TChessboard& node) {
    int score = CountWhitePawnsNearBlackKing(node);
    for (int s = 0; s < 64; ++s) {
        const int f = FileOf(s), r = RankOf(s);
        switch (node.m_aBoard[s]) {
        case WK:
            score += 7 - KingDistance(s, node.BlackKingSquare());
            break;
        case WB:
            score += RateWhiteBishopLines(node, f, r);
            break;
        case WR:
            score += RateWhiteRookLines(node, f, r);
            break;
        case WQ:
            score += RateWhiteBishopLines(node, f, r) + RateWhiteRookLines(node, f, r);
            break;
        case WN:
            score += RateKnightJumps(node, s, WHITE);
            break;
        default:
            break;
        }
    }
    return uint16_t(score);
}

uint16_t RateBlackActivity(TChessboard& node) {
    int score = 0;
    for (int s = 0; s < 64; ++s) {
        const int f = FileOf(s), r = RankOf(s);
        switch (node.m_aBoard[s]) {
        case BK:
            if (!(r == 7 && node.m_aBoard[s - 8] == WP)) {
                TLiftedPiece king(node, s);
                score += CountBlackKingFlightSquares(node);
            }
            break;
        case BB:
            score += RateBlackBishopLines(node, f, r);
            break;
        case BR:
            score += RateBlackRookLines(node, f, r);
            break;
        case BQ:
            score += RateBlackBishopLines(node, f, r) + RateBlackRookLines(node, f, r);
            break;
        case BN:
            score += RateKnightJumps(node, s, BLACK);
            break;
        default:
            break;
        }
    }
    return uint16_t(score);
}

bool IsWhiteForceDominant(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const int whiteHeavy = n[CNT_WQ] + n[CNT_WR], blackHeavy = n[CNT_BQ] + n[CNT_BR];
    if (whiteHeavy >= 3 && blackHeavy == 0) return true;
    const int w = RateWhiteActivity(node), b = RateBlackActivity(node);
    const bool kingOnEdge = (node.m_nFlags114 & F114_EDGE_MASK) == 0;
    const bool crushing = w >= 4 * b && whiteHeavy >= 2 && blackHeavy == 0 && kingOnEdge;
    if (!crushing && w < 5 * b) return false;
    return w > 20 && whiteHeavy + n[CNT_WB] + n[CNT_WN] > 2;
}
