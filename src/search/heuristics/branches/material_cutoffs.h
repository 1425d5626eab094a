// The material cut-offs of the position test: in endings where White has no
// pawn that can still matter and little material, tests on the material
// left, the kings' distance and the black king's surroundings that prove
// White cannot mate in the plies left, or mark the line doubtful.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/heuristics/branches/position_test.h"

namespace material_cutoffs_detail {
// The tests of ApplyMaterialCutoffs past its material gate.
uint8_t ApplyCutoffTests(TChessboard& node, int* code);
} // namespace material_cutoffs_detail

// SHTEST_MATEIMPOSSIBLE, SHTEST_DOUBTFUL or SHTEST_PASSED when no test fires;
// `code` (when given) receives the firing test's code (-2 .. -13), 0 when none.
// The board is unchanged on return. Asked after most replies and passed at
// once for most material: the gate is read in line.
inline uint8_t ApplyMaterialCutoffs(TChessboard& node, int* code) {
    if (code) *code = 0;
    const uint8_t* n = node.m_aPieceCounts;
    // Every test needs White without rooks, or with one rook and no other
    // officer; with rooks gone, a queen passes every test but -13's.
    if (n[CNT_WR] != 0) {
        if (n[CNT_WR] > 1 || n[CNT_WQ] || n[CNT_WB] || n[CNT_WN]) return SHTEST_PASSED;
    } else if (n[CNT_WQ] != 0) {
        if (n[CNT_WQ] != 1 || n[CNT_WP] || n[CNT_WB] || n[CNT_WN] || !n[CNT_BQ]) return SHTEST_PASSED;
    }
    return material_cutoffs_detail::ApplyCutoffTests(node, code);
}

// Black officers (queens, rooks, bishops, knights) on the squares next to the
// black king.
uint8_t CountBlackOfficersNextToBlackKing(const TChessboard& node);
// Every black officer is walled in: each square it could step to (a
// bishop's diagonal neighbours, a rook's orthogonal ones, all eight for a
// queen, a knight's targets) holds a black man other than the king.
bool AreBlackOfficersBoxedIn(const TChessboard& node);
// Black pawns within two squares (king distance) of the black king.
uint8_t CountBlackPawnsWithinTwoOfBlackKing(const TChessboard& node);
// The black queen on `square` has no safe square along its lines: every
// square it reaches is covered by a white pawn, or attacked by White and not
// defended by Black once the queen has left. The queen is put back.
bool IsBlackQueenTrapped(TChessboard& node, int square);
