#include "chess/predicates/mates/checkmate.h"

#include "chess/board/search_data.h"
#include "chess/board/window_mate_tests.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/mate_kind.h"

uint8_t IsCheckmate(TChessboard* node, bool withKind) {
    TChessboard& b = *node;
    if (b.WhiteToMove()) {
        if (b.m_chWhiteCheck < 0) return 0;
        TMove evasions[248] = {};
        return FilterLegalWhiteMoves(b, evasions, GenerateWhiteEvasions(b, evasions)) == 0 ? 1 : 0;
    }
    if (b.m_chBlackCheck < 0 || BlackHasLegalMove(b)) return 0;
    return withKind ? uint8_t(1 + GetMateKind(b)) : 1;
}

namespace {

// The mate in one the material calls for; with no ply left nothing can mate.
uint8_t MateInOneVerdict(TChessboard& node) {
    return node.m_nPlies == 0 ? 0 : IsMateInOne(node);
}

// The mate in two the material calls for, tried over every White move: the
// node itself with two or three plies, a copy with three (standing in for
// the node) with more.
uint8_t ShortVerdict(TChessboard& node) {
    if (node.m_nPlies == 0) return 0;
    if (node.m_nPlies == 1) return IsMateInOne(node);
    if (node.m_nPlies <= 3) return IsMateInTwoByMoves(node) ? 1 : 0;
    TChessboard& copy = *NextStackRecord(node);
    copy = node;
    copy.m_nPlies = 3;
    return IsMateInTwoByMoves(copy) ? 1 : 0;
}

} // namespace

uint8_t QuickMaterialVerdict(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const int wq = n[CNT_WQ], wr = n[CNT_WR], wb = n[CNT_WB], wn = n[CNT_WN], wp = n[CNT_WP];
    const int bq = n[CNT_BQ], br = n[CNT_BR], bb = n[CNT_BB], bn = n[CNT_BN], bp = n[CNT_BP];
    const int W = 1 + wq + wr + wb + wn + wp;
    const int B = bq + br + bb + bn + bp;
    const int M = W + B;
    const bool minorOnly = W == 2 && (wb == 1 || wn == 1);
    const bool twoKnights = W == 3 && wn == 2;
    if (W == 1) return 0;
    if (M == 2) return minorOnly ? 0 : 255;
    if (M == 3) {
        if (twoKnights) return MateInOneVerdict(node);
        if (!minorOnly) return 255;
        if (wn && bp) return 255;
        if (bq) return 0;
        return MateInOneVerdict(node);
    }
    if (M == 4) {
        if (W == 2) {
            if (!minorOnly) return 255;
            if (!bp) {
                const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
                if (kf >= 1 && kf <= 6 && kr >= 1 && kr <= 6) return 0;
                return MateInOneVerdict(node);
            }
            if (wn) return 255;
            if (!bq && !br) return 255;
            return ShortVerdict(node);
        }
        if (twoKnights && bq) return MateInOneVerdict(node);
        if (twoKnights && br) return ShortVerdict(node);
        return 255;
    }
    if (twoKnights && !bp && !bb && !bn) return MateInOneVerdict(node);
    return 255;
}
