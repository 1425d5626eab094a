#include "chess/predicates/kings/king_cut_tests.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/queries/square_finders.h"
#include "chess/board/piece_kinds.h"

namespace {

using board_geometry::Sign;

// The squares after `from` up to and including `to` on one line are empty,
// the two ignored squares counting as empty.
bool PathEmpty(const TChessboard& node, int from, int to, int ignoreA, int ignoreB, bool includeEnd) {
    const int step = Sign(RankOf(to) - RankOf(from)) * 8 + Sign(FileOf(to) - FileOf(from));
    if (!step) return true;
    for (int q = from + step;; q += step) {
        if (q == to && !includeEnd) return true;
        if (node.m_aBoard[q] && q != ignoreA && q != ignoreB) return false;
        if (q == to) return true;
    }
}

} // namespace

int CountRooksCuttingBlackKing(TChessboard& node) {
    const uint8_t* c = node.m_aPieceCounts;
    int p = -1;
    const uint8_t slot = c[CNT_WB] ? node.m_aWhitePieceSquares[SLOT_B0]
                                   : (c[CNT_WN] ? node.m_aWhitePieceSquares[SLOT_N0] : uint8_t(255));
    if (slot < 64) p = slot;
    const int q = c[CNT_BB] ? FirstSquareHolding(node, BB) : (c[CNT_BN] ? FirstSquareHolding(node, BN) : -1);
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank, bk = node.BlackKingSquare();
    int count = 0;
    for (int r = 0; r < 64; ++r) {
        if (node.m_aBoard[r] != WR) continue;
        const int rf = FileOf(r), rr = RankOf(r);
        const bool counts = !IsSquareAttackedByBlack2(node, rf, rr) &&
                            (KingDistance(r, bk) != 1 || IsAttackedByWhite(node, rf, rr));
        if (!counts) continue;
        bool cuts = false;
        if (std::abs(rf - kf) <= 1) {
            if (rf == kf) cuts = PathEmpty(node, r, bk, p, q, false);
            else cuts = rr == kr || PathEmpty(node, r, kr * 8 + rf, p, q, true);
        }
        if (!cuts && std::abs(rr - kr) <= 1) {
            if (rr == kr) cuts = PathEmpty(node, r, bk, p, q, false);
            else cuts = rf == kf || PathEmpty(node, r, rr * 8 + kf, p, q, true);
        }
        if (cuts) ++count;
    }
    return count;
}

bool HasBlackCounterReply(TChessboard& node, int square) {
    if (square < 0 || square > 63) return false;
    TMove replies[256];
    const int count = GenerateBlackReplies(node, replies);
    for (int i = 0; i < count; ++i) {
        const TMove reply = replies[i];
        TChessboard& child = ChildOnNextRecord(node);
        TMove m = reply;
        const int8_t made = MakeBlackMove(child, m, 0);
        if (made == 0) continue;
        if (made < 0) return true;
        if (reply.from != square) {
            uint8_t found[32];
            const uint8_t n = FindBlackAttackersOfSquare(child, FileOf(square), RankOf(square), found);
            for (uint8_t k = 0; k < n; ++k)
                if ((found[k] & 0xC0) == 0) return true;
            continue;
        }
        if (reply.IsNull()) continue;
        const int t = reply.to, tf = FileOf(t), tr = RankOf(t);
        const int wk = child.m_chWhiteKingRank * 8 + child.m_chWhiteKingFile;
        const int check = child.m_chWhiteCheck;
        if (check == -1 || check == t) {
            uint8_t takers[32];
            const int pieces = FindPiecesReachingSquare(child, tf, tr, takers);
            const int total = pieces + (KingDistance(wk, t) == 1 ? 1 : 0);
            if (total > 0) {
                uint8_t defenders[32];
                if (ListBlackCapturersOfSquare(child, tf, tr, defenders) != 0) return true;
                if (KingDistance(child.BlackKingSquare(), t) == 1 && total == 1) return true;
            }
        } else if (check >= 0 && check < 64 && KingDistance(check, wk) == 1) {
            TLiftedPiece king(child, wk);
            if (!IsSquareAttackedByBlack(child, FileOf(check), RankOf(check))) return true;
        }
    }
    return false;
}

uint8_t IsSquareNearBlackPawnPath(int square, int pawnSquare) {
    if (square < 0 || square > 63 || pawnSquare < 0 || pawnSquare > 63) return 0;
    const int fa = RankOf(square), fp = RankOf(pawnSquare);
    const int d = std::abs(FileOf(square) - FileOf(pawnSquare));
    if (d > 2) return 0;
    if (d == 0 && fa < fp) return 1;
    if (d == 1) {
        if (fa + 2 < fp) return 1;
        if (fa < 2) return 0;
        return fa - 2 < fp ? 1 : 0;
    }
    if (d == 2) {
        if (fa + 1 < fp) return 1;
        if (fa >= 1 && fa - 1 < fp) return 1;
    }
    return (fa == fp + 1 && fp >= 2) || (fa == fp + 2 && fp >= 1) ? 1 : 0;
}
