#include "search/heuristics/mobility/figure_unblock_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/officer_counts.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "search/heuristics/kings/king_edge_helpers.h"

namespace {

// The legal white moves of the node onto `square`, `pawnsOnly` keeping only
// pawn moves; the count.
uint8_t LegalWhiteMovesOntoSquareForUnblock(TChessboard& node, int square, bool pawnsOnly, TMove* out) {
    TMove moves[256];
    uint8_t n = GenerateAllWhiteMoves(node, moves);
    uint8_t k = 0;
    for (uint8_t i = 0; i < n; ++i) {
        if (moves[i].to != square) continue;
        if (pawnsOnly && node.m_aBoard[moves[i].from] != WP) continue;
        out[k++] = moves[i];
    }
    return k ? FilterLegalWhiteMoves(node, out, k) : 0;
}

// After a White move (Black to move on `child`): every legal black reply
// passes `judge` on the reply's record; no reply passes only when Black is mated.
template <class Judge> bool EveryBlackReplyForUnblock(TChessboard& child, Judge judge) {
    TMove replies[256];
    uint8_t n = GenerateAllBlackMoves(child, replies);
    n = n ? FilterLegalBlackMoves(child, replies, n) : 0;
    if (n == 0) return child.m_chBlackCheck != -1;
    if (child.m_nPlies == 0) return false;
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& reply = ChildOnNextRecord(child);
        TMove move = replies[i];
        const int8_t made = MakeBlackMove<false>(reply, move, 1);
        if (made == 0) continue;
        if (made < 0 || !judge(reply)) return false;
    }
    return true;
}

} // namespace

bool IsFigureTakeableWithWinningPawn(TChessboard& node, int square) {
    if (square < 0 || square > 63) return false;
    if (BlackOfficers(node) > 1 || WhiteOfficers(node) == 0 || node.m_aPieceCounts[CNT_WP] == 0) return false;
    const int f = FileOf(square), r = RankOf(square);
    if (!IsAttackedByWhite(node, f, r) || IsSquareAttackedByBlack(node, f, r)) return false;
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == WP && IsWhitePawnUnstoppableInRace(node, s)) return true;
    return false;
}

bool CanWhitePawnTakeWithMate(TChessboard& node, int square) {
    if (square < 0 || square > 63 || !node.m_pSearchData || node.m_nPlies == 0) return false;
    TMove moves[16];
    const uint8_t n = LegalWhiteMovesOntoSquareForUnblock(node, square, true, moves);
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove<false>(child, move)) continue;
        if (EveryBlackReplyForUnblock(child, [](TChessboard& reply) { return IsMateInOne(reply) != 0; }))
            return true;
    }
    return false;
}

uint8_t CountBlockedRooksAndQueens(const TChessboard& node) {
    const TSearchData* sd = node.m_pSearchData;
    if (!sd) return 0;
    const int count = sd->m_nUnblockFigures < 8 ? sd->m_nUnblockFigures : 8;
    uint8_t n = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t s = node.m_aFigureSquares[i];
        if (s > 63) continue;
        const uint8_t code = node.m_aBoard[s];
        if (code == BR || code == BQ) ++n;
    }
    return n;
}

bool IsSquareBackedByWhiteRookLine(const TChessboard& node, int square) {
    if (square < 0 || square > 63) return false;
    static constexpr int kDirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& d : kDirs) {
        int between = 0;
        for (int f = FileOf(square) + d[0], r = RankOf(square) + d[1]; OnBoard(f, r); f += d[0], r += d[1]) {
            const uint8_t code = node.m_aBoard[SquareOf(f, r)];
            if (!code) continue;
            if (code == WR || code == WQ) return true;
            if (++between > 1) break;
        }
    }
    return false;
}

uint8_t CountWhiteQueensReachingKingZone(const TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_WQ]) return 0;
    const int king = node.BlackKingSquare();
    uint8_t n = 0;
    for (int q = 0; q < 64; ++q) {
        if (node.m_aBoard[q] != WQ) continue;
        bool reaches = KingDistance(q, king) <= 2;
        for (int s = 0; s < 64 && !reaches; ++s)
            reaches = KingDistance(s, king) == 1 && s != q && PieceAttacksSquare(node, s, q);
        n += reaches;
    }
    return n;
}

bool CanWhiteForcePromotionViaSquare(TChessboard& node, int square) {
    if (square < 0 || square > 63 || !node.m_pSearchData || node.m_nPlies <= 2) return false;
    bool seventh = false;
    for (int f = 0; f < 8 && !seventh; ++f) seventh = node.m_aBoard[SquareOf(f, 6)] == WP;
    if (!seventh) return false;
    TMove moves[64];
    const uint8_t n = LegalWhiteMovesOntoSquareForUnblock(node, square, false, moves);
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove<false>(child, move)) continue;
        if (EveryBlackReplyForUnblock(child, [](TChessboard& reply) { return CanWhitePawnPromoteUnhindered(reply); }))
            return true;
    }
    return false;
}
