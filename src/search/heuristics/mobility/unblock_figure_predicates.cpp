#include "search/heuristics/mobility/unblock_figure_predicates.h"

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/mates/mating_checks.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/move_lists/move_list_services.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "search/analysers/kings/small_tests.h"

using board_geometry::Abs;
using board_geometry::Sign;

namespace {

// The white rooks, then the white queens (the slots while complete).
int CollectWhiteMajors(const TChessboard& b, int* out) {
    int n = 0;
    if (b.m_bSlotsComplete) {
        if (b.m_aPieceCounts[CNT_WR] >= 1) out[n++] = b.m_aWhitePieceSquares[SLOT_R0];
        if (b.m_aPieceCounts[CNT_WR] >= 2) out[n++] = b.m_aWhitePieceSquares[SLOT_R1];
        if (b.m_aPieceCounts[CNT_WQ]) out[n++] = b.m_aWhitePieceSquares[SLOT_Q];
        return n;
    }
    for (int s = 0; s < 64 && n < 16; ++s)
        if (b.m_aBoard[s] == WR) out[n++] = s;
    for (int s = 0; s < 64 && n < 16; ++s)
        if (b.m_aBoard[s] == WQ) out[n++] = s;
    return n;
}

bool IsQueenNear(const TChessboard& b, int queen) {
    const int qf = FileOf(queen), qr = RankOf(queen);
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    if (KingDistance(queen, b.BlackKingSquare()) <= 2) return true;
    if (Abs(qf - kf) <= 1) {
        const int end = qr > kr ? kr + 1 : kr - 1, step = Sign(end - qr);
        for (int r = qr + step;; r += step) {
            if (b.At(qf, r) != EMPTY) return false;
            if (r == end) return true;
        }
    }
    if (Abs(qr - kr) <= 1) {
        const int end = qf > kf ? kf + 1 : kf - 1, step = Sign(end - qf);
        for (int f = qf + step;; f += step) {
            if (b.At(f, qr) != EMPTY) return false;
            if (f == end) return true;
        }
    }
    if (Abs(Abs(qf - kf) - Abs(qr - kr)) <= 2) {
        const int sf = Sign(kf - qf), sr = Sign(kr - qr);
        for (int f = qf + sf, r = qr + sr; OnBoard(f, r); f += sf, r += sr) {
            if (KingDistance(SquareOf(f, r), b.BlackKingSquare()) <= 1) return true;
            if (b.At(f, r) != EMPTY) return false;
        }
    }
    return false;
}

} // namespace

bool IsSquareOnWhiteMajorLine(const TChessboard& board, int file, int rank) {
    int pieces[16];
    const int n = CollectWhiteMajors(board, pieces);
    for (int i = 0; i < n; ++i) {
        const int h = pieces[i];
        const bool sameFile = FileOf(h) == file, sameRank = RankOf(h) == rank;
        if (sameFile == sameRank) continue;
        const int sf = Sign(FileOf(h) - file), sr = Sign(RankOf(h) - rank);
        int occupied = 0;
        for (int f = file + sf, r = rank + sr;; f += sf, r += sr) {
            if (SquareOf(f, r) == h) return true;
            if (board.At(f, r) != EMPTY && ++occupied > 1) break;
        }
    }
    return false;
}

bool CanWhiteCaptureOnSquareKeepingPromotion(TChessboard& node, int square) {
    bool seventh = false;
    for (int s = 48; s < 64 && !seventh; ++s) seventh = node.m_aBoard[s] == WP;
    if (!seventh || !node.WhiteToMove() || node.m_nPlies <= 2 || square < 0 || square >= 64) return false;
    TMove captures[32];
    const uint8_t count = ListLegalWhiteCapturesOn(node, square, captures);
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = captures[i];
        if (!MakeWhiteMove(child, move)) continue;
        TMove replies[32];
        const uint8_t n = ListLegalBlackCapturesOn(child, square, replies);
        bool harmless = true;
        for (int k = 0; k < n && harmless; ++k) {
            TChessboard& grandchild = ChildOnNextRecord(child);
            TMove m = replies[k];
            const int8_t result = MakeBlackMove(grandchild, m, 0);
            if (result == 0) continue;
            harmless = result > 0 && CanWhitePawnPromoteNow(grandchild);
        }
        if (harmless) return true;
    }
    return false;
}

uint8_t CountWhiteQueensNearBlackKing(const TChessboard& node) {
    if (node.m_bSlotsComplete) {
        if (!node.m_aPieceCounts[CNT_WQ]) return 0;
        return IsQueenNear(node, node.m_aWhitePieceSquares[SLOT_Q]) ? 1 : 0;
    }
    uint8_t n = 0;
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == WQ && IsQueenNear(node, s)) ++n;
    return n;
}

uint8_t CountBlackMajorUnblockFigures(const TChessboard& node) {
    const TSearchData* sd = node.m_pSearchData;
    const int figures = sd ? sd->m_nUnblockFigures : 0;
    int n = 0;
    for (int i = 0; i < figures && i < 8; ++i) {
        const int s = node.m_aFigureSquares[i];
        if (s < 64 && (node.m_aBoard[s] & 0x88) == 0x88) ++n;
    }
    if (sd) n += sd->m_nExtraMajorFigures;
    return uint8_t(n > 255 ? 255 : n);
}

bool CanWhitePawnBackUpSquare(TChessboard& node, int square) {
    if (square < 0 || square > 63) return false;
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] > 1) return false;
    if (n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN] == 0) return false;
    const int f = FileOf(square), r = RankOf(square);
    if (!IsAttackedByWhite(node, f, r) || IsSquareAttackedByBlack(node, f, r) || !n[CNT_WP]) return false;
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == WP && CanWhitePawnPromoteSafely(node, s)) return true;
    return false;
}

bool CanWhitePawnMoveToSquareWin(TChessboard& node, int square) {
    if (!node.WhiteToMove() || node.m_nPlies < 2) return false;
    TMove moves[16];
    const uint8_t n = GenerateWhitePawnMovesToSquare(node, moves, square);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (MakeWhiteMove(child, move) && AllBlackRepliesAllowMateInOne(child)) return true;
    }
    return false;
}
