#include "solver/heuristics_choice/material_patterns.h"

#include "chess/board/attacks.h"

namespace {

bool IsBlackPawnProtectedByPawn(const TChessboard& node, int f, int r) {
    if (r >= 7) return false;
    for (int df = -1; df <= 1; df += 2)
        if (OnBoard(f + df, r + 1) && IsBlackPawnCode(node.At(f + df, r + 1))) return true;
    return false;
}

// A white bishop or knight attacks `square`; a bishop only as the first man
// on its diagonal.
bool IsHitByWhiteMinor(const TChessboard& node, int square) {
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if ((code == WB || code == WN) && PieceAttacksSquare(node, square, s)) return true;
    }
    return false;
}

} // namespace

bool IsWhiteMaterialFarAhead(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WQ] + n[CNT_WR] >= 3 && n[CNT_BQ] + n[CNT_BR] == 0) return true;
    return SideMaterial(node, true) >= 2 * SideMaterial(node, false) + 9;
}

bool HasPromotedQueenTarget(const TChessboard& node) {
    const int king = node.BlackKingSquare();
    for (int f = 0; f < 8; ++f) {
        if (node.At(f, 6) != WP || node.At(f, 7) != EMPTY) continue;
        const int t = SquareOf(f, 7);
        if (IsSquareAttackedByBlack(node, f, 7)) continue;
        const bool onLine = board_geometry::OnSameRankOrFile(t, king) || board_geometry::OnSameDiagonal(t, king);
        if (!onLine) continue;
        // The pawn leaves its square when it queens: look through it.
        TChessboard after = node;
        after.m_aBoard[SquareOf(f, 6)] = EMPTY;
        if (board_geometry::LineIsClear(after.m_aBoard, t, king)) return true;
    }
    return false;
}

uint8_t CountBlackPawnsBlockingWhiteMinors(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (!n[CNT_WB] && !n[CNT_WN]) return 0;
    uint8_t count = 0;
    for (int s = 0; s < 64; ++s)
        if (IsBlackPawnCode(node.m_aBoard[s]) && IsBlackPawnProtectedByPawn(node, FileOf(s), RankOf(s)) &&
            IsHitByWhiteMinor(node, s))
            ++count;
    return count;
}
