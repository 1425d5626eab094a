#include "search/defence/black_promotion_tests.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/square_lists.h"
#include "chess/predicates/kings/step_stopping.h"
#include "chess/queries/square_geometry.h"
#include "chess/queries/white_attack_analysis.h"

namespace {
bool SharesLine(int a, int b) {
    const int df = std::abs(FileOf(a) - FileOf(b)), dr = std::abs(RankOf(a) - RankOf(b));
    return df == 0 || dr == 0 || df == dr;
}
} // namespace

bool CanBlackPawnPromote(const TChessboard& node, int square) {
    const int king = node.WhiteKingSquare();
    if (KingDistance(king, square) <= 2 && node.m_chWhiteKingRank < RankOf(square) + 2) return false;
    const uint8_t* c = node.m_aPieceCounts;
    if (c[CNT_WQ] + c[CNT_WR] + c[CNT_WB] + c[CNT_WN] == 0) return true;
    uint8_t taker;
    return !CanWhiteCaptureOnSquare(node, FileOf(square), 0, taker) &&
           !CanWhiteCaptureOnSquare(node, FileOf(square), RankOf(square), taker);
}

uint8_t FindPromotableBlackPawn(const TChessboard& node) {
    for (int s = 0; s < 16; ++s)
        if (node.m_aBoard[s] == BP && CanBlackPawnPromote(node, s)) return uint8_t(s);
    return NO_SQUARE;
}

bool IsBlackPromotionSquareSafe(TChessboard& node, int square) {
    if (node.m_chWhiteCheck < 0 || square >= 16 || !IsBlackPawnCode(node.m_aBoard[square])) return false;
    const int f = FileOf(square);
    int z = f;
    // A pawn marked as blocked promotes only by taking.
    if (IsWhitePiece(node.m_aBoard[z]) || node.m_aBoard[square] != BP) {
        if (f > 0 && IsWhitePiece(node.m_aBoard[f - 1]))
            z = f - 1;
        else if (f < 7 && IsWhitePiece(node.m_aBoard[f + 1]))
            z = f + 1;
        else
            return false;
    }
    const int king = node.WhiteKingSquare();
    if (SharesLine(king, z)) return false;
    if (KingDistance(king, square) == 1 && !IsSquareAttackedByBlack(node, f, 1)) return false;
    const int last = node.m_LastMove.to;
    if (last >= 64 || !SharesLine(last, z)) return false;
    if (KingDistance(last, z) <= 1) {
        TLiftedPiece pawn(node, square);
        if (!IsSquareAttackedByBlack(node, FileOf(z), 0)) return false;
    }
    if (KingDistance(king, z) > 2) return true;
    SquareList23 between{};
    ListCommonNeighbourSquares(king, z, between);
    for (int i = 0; i < between.m_nCount; ++i)
        if (!IsSquareAttackedByBlack(node, FileOf(between[i]), RankOf(between[i]))) return false;
    return true;
}

namespace {

constexpr int kAnswerRoom = 256;

// White loses the man on (file, 0): short of material, Black bears on the
// square and on the one above it, and no other white man can come to it.
bool IsFirstRankManLost(TChessboard& node, int file) {
    if (!IsWhiteMaterialWeak(node)) return false;
    const int s = file, above = file + 8, bk = node.BlackKingSquare();
    if (!((KingDistance(bk, s) == 1 && !IsAttackedByWhite(node, file, 0)) ||
          IsSquareAttackedByBlack2(node, file, 0)))
        return false;
    if (!(KingDistance(bk, above) == 1 || IsSquareAttackedByBlack2(node, file, 1) ||
          !IsAttackedByWhite(node, file, 1)))
        return false;
    TMove moves[kAnswerRoom];
    const int n = FindWhiteMovesOntoSquare(node, file, 0, moves);
    return std::all_of(moves, moves + n, [&](const TMove& m) { return m.from == s; });
}

bool SameAnswer(const TMove& a, const TMove& b) {
    return a.from == b.from && a.to == b.to && (a.promo & 0x1F) == (b.promo & 0x1F);
}

// 1 when the best answer meets the promotion cleanly, 2 when the worst is
// only a check, -1 otherwise; the answers are sorted by their mark.
int8_t JudgeAnswers(const TMove* answers, int n) {
    if (answers[0].score == STOP_CLEAN) return 1;
    return answers[n - 1].score == STOP_BY_CHECK ? 2 : -1;
}

} // namespace

int8_t TestBlackPromotionSquare(TChessboard& node, int file, uint8_t mode) {
    if (file < 0 || file > 7) return 1;
    const int s = file;
    if (IsWhitePiece(node.m_aBoard[s]) && IsFirstRankManLost(node, file)) return -1;
    if (mode != 1 || !IsBlackPawnCode(node.m_aBoard[s + 8])) return 1;

    int targets[3], promotions = 0;
    // A pawn marked as blocked has no push, only its captures.
    if (node.m_aBoard[s + 8] == BP && node.m_aBoard[s] == EMPTY &&
        !MoveExposesBlackKing(node, file, 1, file, 0))
        targets[promotions++] = file;
    for (int side : {-1, 1}) {
        const int t = file + side;
        if (t >= 0 && t <= 7 && IsWhitePiece(node.m_aBoard[t]) && !MoveExposesBlackKing(node, file, 1, t, 0))
            targets[promotions++] = t;
    }
    if (promotions == 0) return 1;

    TMove lists[3][kAnswerRoom];
    int counts[3];
    for (int i = 0; i < promotions; ++i) {
        counts[i] = ListWhiteMovesStoppingStep(node, file, 1, targets[i], 0, lists[i]);
        if (counts[i] == 0) return 0;
    }
    if (promotions == 1) return JudgeAnswers(lists[0], counts[0]);

    // Only the answers that meet every promotion stay.
    TMove* common = lists[0];
    int kept = 0;
    for (int j = 0; j < counts[0]; ++j) {
        bool everywhere = true;
        for (int i = 1; i < promotions && everywhere; ++i)
            everywhere = std::any_of(lists[i], lists[i] + counts[i],
                                     [&](const TMove& m) { return SameAnswer(m, lists[0][j]); });
        if (everywhere) common[kept++] = lists[0][j];
    }
    if (kept == 0) return 0;
    std::stable_sort(common, common + kept, [](const TMove& a, const TMove& b) { return a.score < b.score; });
    return JudgeAnswers(common, kept);
}
