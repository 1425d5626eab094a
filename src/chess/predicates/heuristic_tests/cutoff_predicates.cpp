#include "chess/predicates/heuristic_tests/cutoff_predicates.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/predicates/kings/king_area.h"

namespace {

struct TKingBox {
    int fileLow, fileHigh, rankLow, rankHigh;
};

TKingBox KingBox(const TChessboard& b, int radius) {
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    return {std::max(kf - radius - 1, 0), std::min(kf + radius + 1, 7), std::max(kr - radius - 1, 0),
            std::min(kr + radius + 1, 7)};
}

uint64_t BoxBits(const TKingBox& box) { return BoxSquares(box.fileLow, box.fileHigh, box.rankLow, box.rankHigh); }

uint8_t CountInBox(const TChessboard& b, const TKingBox& box, uint8_t code) {
    return CountFewSquares(board_geometry::SquaresWithCode(b.m_aBoard, code) & BoxBits(box));
}

} // namespace

bool HasBlackPieceNearBlackKing(const TChessboard& b, int radius) {
    const int king = b.BlackKingSquare();
    const uint64_t kingBit = b.m_aBoard[king] == BK ? uint64_t(1) << king : 0;
    return (board_geometry::BlackSquares(b.m_aBoard) & ~kingBit & BoxBits(KingBox(b, radius))) != 0;
}

uint8_t CountBlackPawnsInKingBox(const TChessboard& b, int radius) {
    if (b.m_aPieceCounts[CNT_BP] == 0) return 0;
    // A pawn with the blocked mark may not advance, yet it still shuts a
    // square beside its king and takes like any pawn.
    const uint64_t pawns = board_geometry::SquaresWithCode(b.m_aBoard, BP) |
                           board_geometry::SquaresWithCode(b.m_aBoard, BP | BLOCKED_PAWN_MARK);
    return CountFewSquares(pawns & BoxBits(KingBox(b, radius)));
}

uint8_t CountWhitePawnsInKingBox(const TChessboard& b, int radius) {
    if (b.m_aPieceCounts[CNT_WP] == 0) return 0;
    TKingBox box = KingBox(b, radius);
    if (box.rankLow == 2) box.rankLow = 1;
    return CountInBox(b, box, WP);
}

bool AreWhitePawnsIrrelevant(const TChessboard& b) {
    using board_geometry::Abs;
    int w = (b.m_nPlies + 1) / 2;
    int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    for (int s = 8; s < 64; ++s) {
        if (b.m_aBoard[s] != WP) continue;
        int f = s & 7, r = s >> 3;
        if (r == 1 ? w >= 5 : w >= 7 - r) return false;
        if (Abs(kf - f) > w + 1) continue;
        if (kr > r) {
            int d = Abs(kr - r) - 1;
            if (r == 1 && d != 0) --d;
            if (w >= d) return false;
        } else if (b.m_nPlies == 1 || r - kr + 3 <= w) {
            return false;
        }
    }
    return true;
}

bool IsLastMoveByPromotedBlackPiece(const TChessboard& node) {
    const int from = node.m_LastMove.from;
    if (from > 7) return false;
    // Black's earlier moves lie two plies apart; the first that arrived on the
    // square tells which piece stood there.
    const TChessboard* q = node.m_pPrev ? node.m_pPrev->m_pPrev : nullptr;
    for (; q; q = q->m_pPrev ? q->m_pPrev->m_pPrev : nullptr) {
        const TChessboard* parent = q->m_pPrev;
        if (!parent) break;
        if (q->m_LastMove.to == from)
            return IsBlackPawnCode(parent->m_aBoard[q->m_LastMove.from]);
    }
    return false;
}

uint8_t FindDiagonalSquareNextToBlackKing(const TChessboard& node, int square) {
    const int f = FileOf(square), r = RankOf(square);
    static constexpr int kSteps[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto& d : kSteps) {
        const int nf = f + d[0], nr = r + d[1];
        if (OnBoard(nf, nr) && KingDistance(SquareOf(nf, nr), node.BlackKingSquare()) == 1)
            return uint8_t(SquareOf(nf, nr));
    }
    return NO_SQUARE;
}
