#include "chess/predicates/pawns/white_promotion_lines.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/queries/reach_tests.h"
#include "search/defence/promotion_tests.h" // Calls up: the seventh-rank promotion is the ordering's own test.

using board_geometry::Abs;
using board_geometry::LineIsClear;

namespace {

bool WhitePawnMoveLegal(const TChessboard& node, int from, int to) {
    return !MoveExposesWhiteKing(node, FileOf(from), RankOf(from), FileOf(to), RankOf(to));
}

// Step B for the white pawn on (f, 5).
template <bool CheckTest> bool SixthRankPawnPromotes(TChessboard& node, int p) {
    uint8_t* a = node.m_aBoard;
    const int f = FileOf(p);
    // The pawn walks through both squares ahead, so a man on either stops it.
    if (node.m_chBlackKingRank == 7 && Abs(node.m_chBlackKingFile - f) == 1 && !a[p + 8] && !a[p + 16]) {
        const bool legal = WhitePawnMoveLegal(node, p, p + 8);
        TLiftedPiece pawn(node, p);
        uint8_t found = 0;
        if (legal && IsAttackedByWhite(node, f, 6) && IsAttackedByWhite(node, f, 7) &&
            !FindBlackAttacker(node, f, 6, found) && !FindBlackAttacker(node, f, 7, found))
            return true;
    }
    int targets[3], n = 0;
    if (f > 0 && IsBlackPiece(a[p + 7]) && !a[p + 15]) targets[n++] = p + 7;
    if (f < 7 && IsBlackPiece(a[p + 9]) && !a[p + 17]) targets[n++] = p + 9;
    if (!a[p + 8] && !a[p + 16]) targets[n++] = p + 8;
    for (int i = 0; i < n; ++i) {
        const int t = targets[i], promotion = t + 8;
        if (IsSquareAttackedByBlack(node, FileOf(t), RankOf(t))) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move{uint8_t(p), uint8_t(t), 0, 0};
        if (!MakeWhiteMove(child, move)) continue;
        if (IsSquareAttackedByBlack(child, FileOf(promotion), 7)) continue;
        // Any man that could step onto the empty promotion square already
        // attacks it; what still stops the pawn is a man that comes to guard it.
        if (CanOtherBlackPieceCoverSquare(child, FileOf(promotion), 7)) continue;
        if (CheckTest && BlackHasCheckingMove(child)) continue;
        return true;
    }
    return false;
}

template <bool CheckTest> bool PromotionLines(TChessboard& node);

template <bool CheckTest> bool PromotionLinesAfterEveryReply(TChessboard& node) {
    if (node.m_nPlies == 0) return false; // no reply can be played
    TMove replies[256];
    int made = 0;
    const bool all = EveryMadeBlackMove(
        node, replies, GenerateBlackReplies(node, replies),
        [](TChessboard& child, const TMove&) { return PromotionLines<CheckTest>(child); }, &made);
    return all && made > 0;
}

// White to move, no seventh-rank pawn promoting at once.
template <bool CheckTest> bool PromotionLinesAfterSeventhRank(TChessboard& node) {
    if (node.m_chWhiteCheck != -1) return HasUnstoppableWhitePawn(node);
    if (node.m_nPlies == 1) return false;
    for (int p = 40; p < 48; ++p)
        if (node.m_aBoard[p] == WP && SixthRankPawnPromotes<CheckTest>(node, p)) return true;
    return false;
}

template <bool CheckTest> bool PromotionLines(TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_WP]) return false;
    if (!node.WhiteToMove()) return PromotionLinesAfterEveryReply<CheckTest>(node);
    return HasSecureWhitePromotion(node) || PromotionLinesAfterSeventhRank<CheckTest>(node);
}

// The white pawns on squares 48-63, in square order.
int SeventhRankPawns(const TChessboard& node, int* out) {
    int n = 0;
    for (int s = 48; s < 64; ++s)
        if (node.m_aBoard[s] == WP) out[n++] = s;
    return n;
}

} // namespace

bool TestWhitePromotionLines(TChessboard& node) {
    return PromotionLines<true>(node);
}

bool TestWhitePromotionLinesIgnoringChecks(TChessboard& node) {
    return PromotionLines<false>(node);
}

bool TestLaterWhitePromotionLines(TChessboard& node) {
    return PromotionLinesAfterSeventhRank<true>(node);
}

bool CanBlackPieceTakeSeventhRankPawn(TChessboard& node, int s) {
    uint8_t* a = node.m_aBoard;
    if (IsBlackPawnCode(a[s])) return false;
    int pawns[16];
    const int n = SeventhRankPawns(node, pawns);
    const uint8_t code = a[s];
    for (int i = 0; i < n; ++i) {
        const int p = pawns[i];
        const int df = Abs(FileOf(p) - FileOf(s)), dr = Abs(RankOf(p) - RankOf(s));
        switch (code) {
        case BK: {
            if (KingDistance(p, s) != 1) break;
            a[s] = EMPTY;
            const bool guarded = IsSquareAttackedByWhite(node, FileOf(p), RankOf(p));
            a[s] = BK;
            if (!guarded) return true;
            break;
        }
        case BB:
        case BR:
        case BQ: {
            const bool orthogonal = df == 0 || dr == 0, diagonal = df == dr;
            const bool kind = (orthogonal && (code & ROOK)) || (diagonal && (code & BISHOP));
            if (kind && LineIsClear(a, s, p) &&
                !MoveExposesBlackKing(node, FileOf(s), RankOf(s), FileOf(p), RankOf(p)))
                return true;
            break;
        }
        case BN:
            if (df * dr == 2 && !IsPinnedAgainstBlackKing(node, FileOf(s), RankOf(s))) return true;
            break;
        default:
            break;
        }
    }
    return false;
}

bool CanBlackPieceBlockPromotion(TChessboard& node, int s) {
    uint8_t* a = node.m_aBoard;
    if (IsBlackPawnCode(a[s])) return false;
    int pawns[16];
    const int n = SeventhRankPawns(node, pawns);
    for (int i = 0; i < n; ++i) {
        const int p = pawns[i], x = p + 8;
        if (RankOf(p) != 6 || a[x]) continue;
        TLiftedPiece pawn(node, p);
        if (IsSquareAttackedByBlack2(node, FileOf(x), 7)) continue;
        if (KingDistance(node.BlackKingSquare(), x) == 1) {
            const int king = node.BlackKingSquare();
            a[king] = EMPTY;
            const bool defended = IsSquareAttackedByWhite(node, FileOf(x), 7);
            a[king] = BK;
            if (!defended) continue;
        }
        if (IsBlackMovePossible(node, s, x, 0)) return true;
    }
    return false;
}

uint8_t CountBlackPawnsOnSecondRank(const TChessboard& node) {
    return CountAdvancedBlackPawns(node, false);
}
