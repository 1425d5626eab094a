#include "search/analysers/pawns/threat_patterns_needs_interim.h"

// interim: no material win leaving Black pieceless is found.
bool CanWhiteWinMaterialLeavingBlackNoPiece(TChessboard&, int, int16_t, int16_t) { return false; }
// interim: taken as attacking, so the caller keeps searching.
bool DoesBlackPieceAttackSeventhRankPawn(TChessboard&, int) { return true; }
// interim: taken as blocking, so the caller keeps searching.
bool CanBlackPieceBlockPromotionSquare(TChessboard&, int) { return true; }

// interim: stands in for the mate-search core's own line test.
bool IsRookLineOpen(const TChessboard& node, int fileA, int rankA, int fileB, int rankB) {
    if (!OnBoard(fileA, rankA) || !OnBoard(fileB, rankB)) return false;
    if (fileA != fileB && rankA != rankB) return false;
    const int df = (fileB > fileA) - (fileB < fileA), dr = (rankB > rankA) - (rankB < rankA);
    const uint8_t colour = node.At(fileA, rankA) & COLOUR_MASK;
    int others = 0;
    for (int f = fileA + df, r = rankA + dr; f != fileB || r != rankB; f += df, r += dr) {
        const uint8_t code = node.At(f, r);
        if (!code) continue;
        const uint8_t kind = code & KIND_MASK;
        if (kind != ROOK && kind != QUEEN) return false;
        if ((code & COLOUR_MASK) != colour && ++others > 1) return false;
    }
    return true;
}

// interim: taken as safe, the cautious answer for the mating test.
bool CanBlackApproachSquareSafely(TChessboard&, int) { return true; }
// interim: taken as present, so the caller goes on to its full test.
bool HasSupportedBlackPawnNearPromotion(TChessboard&, int) { return true; }
