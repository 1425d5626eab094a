#include "search/ordering/endgame/endgame_capture_tests.h"

#include <cstdint>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/officer_counts.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/queries/covering_finders.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/queries/square_finders.h"
#include "chess/predicates/kings/king_cut_tests.h"
#include "search/probes/endgame_board_tests.h"
#include "search/probes/pawn_race_tests.h"
#include "chess/board/piece_kinds.h"

namespace {

// A black pawn on (file, rank) defends `target` and may take there.
bool DefendingPawnFree(const TChessboard& node, int file, int rank, int target) {
    if (!OnBoard(file, rank)) return false;
    const int p = SquareOf(file, rank);
    return IsBlackPawnCode(node.m_aBoard[p]) && !IsBlackPawnCapturePinned(node, p, target);
}

// The walk of one white pawn's way up on the node: -1 a black man or guard
// that the move did not touch stands in the way, 1 the way was held only by
// what the move changed, 0 nothing stood in the way.
int WayHeldOnlyByMove(const TChessboard& node, int e, int d) {
    int m = 0;
    const int file = FileOf(e);
    for (int h = e + 8; h < 64; h += 8) {
        const uint8_t code = node.m_aBoard[h];
        if (IsBlackPiece(code) || code == WP) {
            if (h != d) return -1;
            m = 1;
        }
        if (file > 0 && IsBlackPawnCode(node.m_aBoard[h - 1])) {
            if (h - 1 != d) return -1;
            m = 1;
        }
        if (file < 7 && IsBlackPawnCode(node.m_aBoard[h + 1])) {
            if (h + 1 != d) return -1;
            m = 1;
        }
        uint8_t attackers[kMaxMenPerSide];
        const int n = FindBlackAttackersOfSquare(node, FileOf(h), RankOf(h), attackers);
        if (n > 1) return -1;
        if (n == 1) {
            if ((attackers[0] & FOUND_SQUARE_MASK) != d) return -1;
            m = 1;
        }
    }
    return m;
}

// The pawn that moved to d runs free from there on the child.
bool RunsFreeFrom(const TChessboard& child, int d) {
    const int file = FileOf(d);
    for (int q = d + 8; q < 64; q += 8) {
        const uint8_t code = child.m_aBoard[q];
        if (IsBlackPiece(code) || code == WP) return false;
        if (file > 0 && IsBlackPawnCode(child.m_aBoard[q - 1])) return false;
        if (file < 7 && IsBlackPawnCode(child.m_aBoard[q + 1])) return false;
        if (IsSquareAttackedByBlack(child, file, RankOf(q))) return false;
    }
    return true;
}

} // namespace

bool LonePieceCaptureCheck(TChessboard& node, const TMove& move) {
    const int t = move.to, f = move.from;
    if (t > 63) return false;
    const int king = node.BlackKingSquare();
    if (KingDistance(t, king) <= 2 || BlackOfficers(node) != 1) return false;
    const int tf = FileOf(t);
    if (tf > 0 && t >= 9 && IsWhitePiece(node.m_aBoard[t - 9]) && f != t - 9) return false;
    if (tf < 7 && t >= 7 && IsWhitePiece(node.m_aBoard[t - 7]) && f != t - 7) return false;

    int i = 0;
    while (i < 64 && !IsBlackOfficer(node.m_aBoard[i]))
        ++i;
    if (i == 64) return false;
    const int fi = FileOf(i), ri = RankOf(i);
    if (i < 48 && node.m_aPieceCounts[CNT_BP] != 0) {
        if (DefendingPawnFree(node, fi - 1, ri + 1, i) || DefendingPawnFree(node, fi + 1, ri + 1, i)) return false;
    }

    uint8_t attackers[kMaxMenPerSide];
    const int n = ListWhiteAttackersOfSquare2(node, fi, ri, attackers);
    if (n == 0) return false;
    const bool nextToKing = KingDistance(i, king) <= 1;
    for (int k = 0; k < n; ++k) {
        const int a = attackers[k];
        if (a >= 64) continue; // pinned, or behind another man of the line
        if (nextToKing && (a == node.WhiteKingSquare() || n <= 1)) continue;
        const bool queens = node.m_aBoard[a] == WP && i >= 56;
        TMove capture = MakeMove4(a, i, queens ? PROMO_QUEEN : PROMO_NONE);
        TChessboard& position = ChildOnNextRecord(node);
        if (!MakeWhiteMove(position, capture)) continue;
        uint8_t cover;
        const bool held = KingDistance(t, position.BlackKingSquare()) > 3 ||
                          FindWhitePieceCoveringSquare(position, tf, RankOf(t), cover) != 0;
        if (held && !HasBlackCounterReply(position, t)) return true;
    }
    return false;
}

bool MoveClearsPawnPath(TChessboard& child) {
    const TChessboard* node = child.m_pPrev;
    if (!node) return false;
    const int d = child.m_LastMove.to, s = child.m_LastMove.from;
    if (d > 63 || s > 63) return false;
    for (int p = 0; p < 64; ++p) {
        if (child.m_aBoard[p] != WP) continue;
        const bool moved = p == d;
        const int e = moved ? s : p;
        if (e >= 56) continue;
        if (WayHeldOnlyByMove(*node, e, d) != 1) continue;
        if (!moved || RunsFreeFrom(child, d)) return true;
    }
    return false;
}

bool CheckKeepsPieceTest(TChessboard& child) {
    const int king = child.BlackKingSquare();
    const int kf = FileOf(king), kr = RankOf(king);
    const int band = (child.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT;
    TRawSquareLift lifted(child, king);
    for (int df = -1; df <= 1; ++df) {
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = kf + df, r = kr + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            if (IsSquareAttackedByWhite(child, f, r)) continue;
            const uint8_t code = child.At(f, r);
            if (IsWhitePiece(code)) return true;
            const int edge = g_aEdgeDistance[f] < g_aEdgeDistance[r] ? g_aEdgeDistance[f] : g_aEdgeDistance[r];
            if (code == EMPTY && band < edge) return true;
        }
    }
    return false;
}
