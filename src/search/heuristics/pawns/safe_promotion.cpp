#include "search/heuristics/pawns/safe_promotion.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "chess/predicates/move_lists/move_list_services.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "chess/queries/reach_tests.h"

namespace {

// Black can take a new white piece on x at once.
bool BlackCanTakeOn(TChessboard& node, int x) {
    const int f = FileOf(x), r = RankOf(x);
    const bool kingNext = KingDistance(x, node.BlackKingSquare()) == 1;
    const int check = node.m_chBlackCheck;
    if (check != -1 && check != x) return kingNext && !IsAttackedByWhiteWithout(node, f, r, node.BlackKingSquare());
    if (kingNext && !IsAttackedByWhite(node, f, r)) return true;
    uint8_t capturer;
    return FindBlackCapturer(node, f, r, capturer) != 0;
}

// The pawn on `pawn` promotes on `target` with a piece Black cannot take (the pawn lifted meanwhile).
bool PromotesSafely(TChessboard& node, int pawn, int target, bool capture) {
    const int pf = FileOf(pawn), tf = FileOf(target);
    bool safe, guarded = false;
    {
        TLiftedPiece lifted(node, pawn);
        safe = !BlackCanTakeOn(node, target);
        if (!safe && capture) {
            const int other = pawn + 2 * (tf - pf);
            if (FileOf(other) - pf == 2 * (tf - pf) && other >= 48 && other < 56 && node.m_aBoard[other] == WP &&
                CanWhitePawnCaptureOnSquare(node, tf, 7)) {
                TLiftedPiece second(node, other);
                uint8_t list[32];
                guarded = ListBlackAttackersOfSquare2(node, tf, 7, list) < 2;
            }
        }
    }
    // A pawn pinned off its line may not take, guarded or not.
    return (safe || guarded) && !MoveExposesWhiteKing(node, pf, 6, tf, 7);
}

// The seventh-rank scan, White to move.
bool HasSafeSeventhRankPromotion(TChessboard& node) {
    const int check = node.m_chWhiteCheck;
    for (int p = 48; p < 56; ++p) {
        if (node.m_aBoard[p] != WP) continue;
        const int f = FileOf(p);
        if (check == -1) {
            if (node.m_aBoard[p + 8] == EMPTY && PromotesSafely(node, p, p + 8, false)) return true;
            if (f > 0 && IsBlackPiece(node.m_aBoard[p + 7]) && PromotesSafely(node, p, p + 7, true)) return true;
            if (f < 7 && IsBlackPiece(node.m_aBoard[p + 9]) && PromotesSafely(node, p, p + 9, true)) return true;
        } else if (check >= 56 && check < 64) {
            if ((f > 0 && check == p + 7) || (f < 7 && check == p + 9))
                if (PromotesSafely(node, p, check, true)) return true;
        }
    }
    return false;
}

// White's safe step from the sixth rank (White to move, not in check).
bool HasSafeSixthRankStep(TChessboard& node) {
    const int bk = node.BlackKingSquare();
    for (int p = 40; p < 48; ++p) {
        if (node.m_aBoard[p] != WP) continue;
        const int f = FileOf(p);
        if (RankOf(bk) == 7 && board_geometry::Abs(FileOf(bk) - f) == 1) {
            bool covered;
            {
                TLiftedPiece lifted(node, p);
                uint8_t attacker;
                covered = IsAttackedByWhite(node, f, 6) && IsAttackedByWhite(node, f, 7) &&
                          !FindBlackAttacker(node, f, 6, attacker) && !FindBlackAttacker(node, f, 7, attacker);
            }
            if (covered && !MoveExposesWhiteKing(node, f, 5, f, 6)) return true;
        }
        int targets[3];
        int n = 0;
        if (f > 0 && IsBlackPiece(node.m_aBoard[p + 7]) && node.m_aBoard[p + 15] == EMPTY) targets[n++] = p + 15;
        if (f < 7 && IsBlackPiece(node.m_aBoard[p + 9]) && node.m_aBoard[p + 17] == EMPTY) targets[n++] = p + 17;
        if (node.m_aBoard[p + 8] == EMPTY && node.m_aBoard[p + 16] == EMPTY) targets[n++] = p + 16;
        for (int i = 0; i < n; ++i) {
            const int t = targets[i];
            if (IsSquareAttackedByBlack(node, FileOf(t), 6)) continue;
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = MakeMove4(p, t - 8);
            if (!MakeWhiteMove(child, move)) continue;
            if (!IsSquareAttackedByBlack(child, FileOf(t), 7) && !CanOtherBlackPieceCoverSquare(child, FileOf(t), 7) &&
                !BlackHasCheckingMove(child))
                return true;
        }
    }
    return false;
}

// White to move: the scan, then the sixth-rank steps (or, in check, an unstoppable pawn).
bool WhitePromotesOnItsMove(TChessboard& node) {
    if (HasSafeSeventhRankPromotion(node)) return true;
    if (node.m_chWhiteCheck != -1) return HasUnstoppableWhitePawn(node);
    return node.m_nPlies != 1 && HasSafeSixthRankStep(node);
}

// Black to move: every legal reply leaves White a winning promotion line.
bool EveryBlackReplyLetsWhitePromote(TChessboard& node) {
    if (node.m_nPlies == 0) return false;
    TMove replies[256];
    int legal = 0;
    return EveryMadeBlackMove(
               node, replies, GenerateBlackReplies(node, replies),
               [](TChessboard& child, const TMove&) { return TestWhitePromotionLines(child); }, &legal) &&
           legal > 0;
}

} // namespace

bool HasSafeWhitePromotion(TChessboard& node, int) {
    if (node.m_aPieceCounts[CNT_WQ] && (node.m_nFlags114 & F114_WHITE_QUEEN_PROMOTED)) return true;
    return HasSafeSeventhRankPromotion(node);
}

bool HasSafeWhitePromotionAfterQueenPromotion(TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    if (node.m_aPieceCounts[CNT_WQ] && parent && (parent->m_LastMove.promo & PROMO_KIND_MASK) == PROMO_QUEEN)
        return true;
    return HasSafeSeventhRankPromotion(node);
}

bool WillWhitePawnPromote(TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_WP]) return false;
    if (node.WhiteToMove() ? WhitePromotesOnItsMove(node) : EveryBlackReplyLetsWhitePromote(node)) return true;
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN]) return false;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    for (int s = 0; s < 64; ++s) {
        if (node.m_aBoard[s] != WP) continue;
        const int f = FileOf(s), r = RankOf(s);
        if (!(kr < r || 7 - r < board_geometry::Abs(kf - f))) continue;
        bool blocked = false;
        for (int rr = r + 1; rr < 8 && !blocked; ++rr)
            for (int ff = f - 1; ff <= f + 1 && !blocked; ++ff)
                if (OnBoard(ff, rr) && IsBlackPiece(node.At(ff, rr))) blocked = true;
        if (!blocked) return true;
    }
    return false;
}

bool CanWhiteCaptureOnSquareAndPromote(TChessboard& node, int square) {
    bool seventh = false;
    for (int s = 48; s < 64 && !seventh; ++s) seventh = node.m_aBoard[s] == WP;
    if (!seventh || square < 0 || square >= 64 || !node.WhiteToMove() || node.m_nPlies == 0) return false;
    TMove captures[32];
    const uint8_t count = ListWhiteCapturesOnSquare(node, square, captures);
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = captures[i];
        if (!MakeWhiteMove(child, move)) continue;
        if (child.WhiteToMove() ? WhitePromotesOnItsMove(child)
                                : child.m_aPieceCounts[CNT_WP] && EveryBlackReplyLetsWhitePromote(child))
            return true;
    }
    return false;
}
