#include "chess/predicates/pawns/pawn_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"

namespace {

int AbsInt(int x) { return x < 0 ? -x : x; }

// A promoting pawn far enough from the black king that the king cannot help
// guard the promotion square in time.
bool IsFarFromBlackKing(const TChessboard& node, int pawn) {
    const int pf = FileOf(pawn), pr = RankOf(pawn);
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    if (AbsInt(pf - kf) > 2) return true;
    if (kr > pr) return false;
    if (kr < pr) return true;
    if (AbsInt(pf - kf) == 1) return false;
    if (pr == 6) return true;
    if (pr + 1 > 7) return false;
    uint8_t attackers[64];
    return ListWhiteAttackersOfSquare2(node, (pf + kf) / 2, pr + 1, attackers) >= 2;
}

bool IsWhiteOrBlackPawnCode(uint8_t code) { return code == WP || (code & ~BLOCKED_PAWN_MARK) == BP; }
// The check and pin conditions shared by both step tests.
bool StepKeepsWhiteKingSafe(const TChessboard& node, int ff, int fr, int tf, int tr) {
    const int check = node.m_chWhiteCheck;
    if (check != -1 && check != SquareOf(tf, tr)) return false;
    return !MoveExposesWhiteKing(node, ff, fr, tf, tr);
}

// With the pawn lifted: no black man can take on the target, and the black
// king stands off it or White guards it.
bool IsTargetSafe(TChessboard& node, int ff, int fr, int tf, int tr) {
    TRawSquareLift lifted(node, SquareOf(ff, fr));
    uint8_t capturer = 0;
    if (FindBlackCapturer(node, tf, tr, capturer)) return false;
    const bool kingNext =
        AbsInt(node.m_chBlackKingFile - tf) <= 1 && AbsInt(node.m_chBlackKingRank - tr) <= 1;
    return !kingNext || IsAttackedByWhite(node, tf, tr);
}

bool OnBoardSquares(int ff, int fr, int tf, int tr) { return OnBoard(ff, fr) && OnBoard(tf, tr); }

} // namespace

uint8_t HasSafePromotingWhitePawn(TChessboard& node, uint8_t* farFromKing) {
    if (node.m_aPieceCounts[CNT_WP] == 0) return 0;
    if (farFromKing) *farFromKing = 1;
    bool any = false;
    for (int s = 0; s < 64; ++s) {
        if (node.m_aBoard[s] != WP || !CanWhitePawnPromoteSafely(node, s)) continue;
        if (!farFromKing) return 1;
        any = true;
        if (IsFarFromBlackKing(node, s)) {
            *farFromKing = 0;
            return 1;
        }
    }
    return any ? 1 : 0;
}

uint8_t IsPassedPawnWithoutMan(TChessboard& node, int pawnSquare, int liftSquare) {
    if (pawnSquare < 0 || pawnSquare > 63) return 0;
    const int pf = FileOf(pawnSquare);
    auto scan = [&]() {
        for (int r = RankOf(pawnSquare) + 1; r <= 6; ++r) {
            if (IsWhiteOrBlackPawnCode(node.At(pf, r))) return false;
            if (pf > 0 && IsBlackPawnCode(node.At(pf - 1, r))) return false;
            if (pf < 7 && IsBlackPawnCode(node.At(pf + 1, r))) return false;
        }
        return true;
    };
    if (liftSquare < 0 || liftSquare > 63 || liftSquare == pawnSquare) return scan() ? 1 : 0;
    TLiftedPiece lifted(node, liftSquare);
    return scan() ? 1 : 0;
}

uint8_t IsSafeWhitePawnStep(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank) {
    if (!OnBoardSquares(fromFile, fromRank, toFile, toRank)) return 0;
    if (!StepKeepsWhiteKingSafe(node, fromFile, fromRank, toFile, toRank)) return 0;
    return IsTargetSafe(node, fromFile, fromRank, toFile, toRank) ? 1 : 0;
}

uint8_t IsSafeCheckingPawnStep(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank) {
    if (!OnBoardSquares(fromFile, fromRank, toFile, toRank)) return 0;
    if (!StepKeepsWhiteKingSafe(node, fromFile, fromRank, toFile, toRank)) return 0;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const int df = kf - toFile, dr = kr - toRank;
    if ((df == 0 && dr == 0) || (df != 0 && dr != 0 && AbsInt(df) != AbsInt(dr))) return 0;
    {
        TRawSquareLift lifted(node, SquareOf(fromFile, fromRank));
        const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
        for (int f = toFile + sf, r = toRank + sr; f != kf || r != kr; f += sf, r += sr)
            if (node.At(f, r) != EMPTY) return 0;
    }
    return IsTargetSafe(node, fromFile, fromRank, toFile, toRank) ? 1 : 0;
}

uint8_t CanReachSquareByPawnSteps(const TChessboard& node, int file, int rank, int target) {
    if (target < 0 || target > 63 || !OnBoard(file, rank)) return 0;
    // The start itself is not reached: the target must lie above it.
    if (RankOf(target) <= rank) return 0;
    return CanWhitePawnPathReach(node, file, rank, target) ? 1 : 0;
}
