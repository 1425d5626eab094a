#include "search/defence/material_counters.h"

#include <algorithm>
#include <cstdlib>

#include "chess/predicates/mobility/piece_mobility.h"

namespace {
uint8_t Material(const TChessboard& node, int queens, int rooks, int bishops, int knights) {
    const uint8_t* c = node.m_aPieceCounts;
    return uint8_t(9 * c[queens] + 5 * c[rooks] + 3 * c[bishops] + 3 * c[knights]);
}
} // namespace

uint8_t GetWhiteMaterial(const TChessboard& node) {
    return Material(node, CNT_WQ, CNT_WR, CNT_WB, CNT_WN);
}
uint8_t GetBlackMaterial(const TChessboard& node) {
    return Material(node, CNT_BQ, CNT_BR, CNT_BB, CNT_BN);
}

uint8_t GetWhiteQueenOrRookSquare(const TChessboard& node) {
    const bool queen = node.m_aPieceCounts[CNT_WQ] > 0, rook = node.m_aPieceCounts[CNT_WR] > 0;
    if (node.m_bSlotsComplete) {
        if (queen) return node.m_aWhitePieceSquares[SLOT_Q];
        if (rook) return node.m_aWhitePieceSquares[SLOT_R0];
        return NO_SQUARE;
    }
    const uint8_t wanted = queen ? WQ : rook ? WR : 0;
    if (!wanted) return NO_SQUARE;
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == wanted) return uint8_t(s);
    return NO_SQUARE;
}

uint8_t FindWhitePieceOnDiagonals(const TChessboard& node, int square) {
    static constexpr int kSteps[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto& step : kSteps)
        for (int f = FileOf(square) + step[0], r = RankOf(square) + step[1]; OnBoard(f, r);
             f += step[0], r += step[1])
            if (IsWhitePiece(node.m_aBoard[r * 8 + f])) return uint8_t(r * 8 + f);
    return NO_SQUARE;
}

uint8_t CountBlackBishopMovesFromSquare(const TChessboard& node, int square) {
    return CountLineMovesFromSquare(node, square, true, BLACK);
}
uint8_t CountBlackRookMovesFromSquare(const TChessboard& node, int square) {
    return CountLineMovesFromSquare(node, square, false, BLACK);
}

bool IsAnyListedPieceBelowValue(const TChessboard& node, int count, const uint8_t* squares, int limit) {
    for (int i = 0; i < count; ++i)
        if (squares[i] < 64 && PieceValue(node.m_aBoard[squares[i]]) < limit) return true;
    return false;
}

uint8_t BlackKingDistanceScore(const TChessboard& node, int file, int rank) {
    const int bf = node.m_chBlackKingFile, br = node.m_chBlackKingRank;
    if (rank > br) return uint8_t(12 * (rank - br));
    if (file == bf) return rank == br ? 255 : 0;
    const int df = std::abs(file - bf);
    if (br >= 6 && df == 1) return 0;
    return uint8_t(df + std::max(df, 7 - br));
}

uint8_t CountListedSquaresNearBlackKing(const TChessboard& node, const SquareList23& pawns) {
    uint8_t count = 0;
    for (int i = 0; i < pawns.m_nCount; ++i) {
        const int e = int8_t(pawns.m_aSquares[i]);
        if (e > 16) continue;
        const int front = e - 8;
        if (front >= 0 && KingDistance(front, node.BlackKingSquare()) <= 2) ++count;
    }
    return count;
}

bool HasKingOrPawnOnNearFiles(const TChessboard& node, int file, int ranks) {
    for (int f = std::max(file - 1, 0); f <= std::min(file + 1, 7); ++f)
        for (int r = 0; r < ranks && r < 8; ++r) {
            const uint8_t code = node.m_aBoard[r * 8 + f];
            if (code == WK || code == WP || IsBlackPawnCode(code)) return true; // a marked pawn stands there too
        }
    return false;
}

bool AreOnCommonDiagonal(const TChessboard&, int square, uint16_t pair) {
    const int low = int8_t(uint8_t(square - (pair & 0xFF))), high = int8_t(uint8_t(square - (pair >> 8)));
    if (low % 9 == 0 && high % 9 == 0) return true;
    return low % 7 == 0 && high % 7 == 0;
}
