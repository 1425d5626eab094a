#include "chess/queries/king_zone_counts.h"

#include <algorithm>

#include "chess/queries/square_finders.h"

uint8_t CountBlackMenNextToBlackKing(const TChessboard& node) {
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
