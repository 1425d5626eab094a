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

using board_geometry::Abs;
using board_geometry::LineIsClear;

namespace {

bool WhitePawnMoveLegal(const TChessboard& node, int from, int to) {
    return !MoveExposesWhiteKing(node, FileOf(from), RankOf(from), FileOf(to), RankOf(to));
}

// A new white piece on X (the promoting pawn already lifted) cannot be taken.
bool SafeForNewPiece(TChessboard& node, int x) {
    const int f = FileOf(x), r = RankOf(x);
    const bool kingNext = KingDistance(node.BlackKingSquare(), x) == 1;
    const int check = node.m_chBlackCheck;
    if (check == -1 || check == x) {
        uint8_t found = 0;
        return (!kingNext || IsAttackedByWhite(node, f, r)) && !FindBlackCapturer(node, f, r, found);
    }
    return !kingNext || IsAttackedByWhiteWithout(node, f, r, node.BlackKingSquare());
}

// Step A for the white pawn on (f, 6), White not in check.
bool SeventhRankPawnPromotes(TChessboard& node, int p) {
    uint8_t* a = node.m_aBoard;
    const int f = FileOf(p);
    if (!a[p + 8]) {
        bool safe;
        {
            TLiftedPiece pawn(node, p);
            safe = SafeForNewPiece(node, p + 8);
        }
        if (safe && WhitePawnMoveLegal(node, p, p + 8)) return true;
    }
    for (int side = -1; side <= 1; side += 2) {
        if (f + side < 0 || f + side > 7) continue;
        const int x = p + 8 + side;
        if (!IsBlackPiece(a[x])) continue;
        const bool legal = WhitePawnMoveLegal(node, p, x);
        TLiftedPiece pawn(node, p);
        if (SafeForNewPiece(node, x)) {
            if (legal) return true;
            continue;
        }
        // Two pawns against one defender: the second pawn takes back and
        // promotes (either pawn may take first, so the first one's pin is not asked).
        const int second = p + 2 * side;
        if (f + 2 * side < 0 || f + 2 * side > 7 || a[second] != WP) continue;
        if (!CanWhitePawnCaptureOnSquare(node, FileOf(x), 7)) continue;
        TLiftedPiece backer(node, second);
        uint8_t attackers[32];
        if (ListBlackAttackersOfSquare2(node, FileOf(x), 7, attackers) < 2) return true;
    }
    return false;
}

// Step B for the white pawn on (f, 5).
template <bool CheckTest> bool SixthRankPawnPromotes(TChessboard& node, int p) {
    uint8_t* a = node.m_aBoard;
    const int f = FileOf(p);
    if (node.m_chBlackKingRank == 7 && Abs(node.m_chBlackKingFile - f) == 1) {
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

template <bool CheckTest> bool PromotionLines(TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_WP]) return false;
    if (!node.WhiteToMove()) return PromotionLinesAfterEveryReply<CheckTest>(node);
    uint8_t* a = node.m_aBoard;
    const int check = node.m_chWhiteCheck;
    if (CanWhitePromoteAtOnce(node)) return true;
    if (check != -1) return HasUnstoppableWhitePawn(node);
    if (node.m_nPlies == 1) return false;
    for (int p = 40; p < 48; ++p)
        if (a[p] == WP && SixthRankPawnPromotes<CheckTest>(node, p)) return true;
    return false;
}

// The white pawns on squares 48-63, in square order.
int SeventhRankPawns(const TChessboard& node, int* out) {
    int n = 0;
    for (int s = 48; s < 64; ++s)
        if (node.m_aBoard[s] == WP) out[n++] = s;
    return n;
}

} // namespace

bool CanWhitePromoteAtOnce(TChessboard& node) {
    uint8_t* a = node.m_aBoard;
    const int check = node.m_chWhiteCheck;
    for (int p = 48; p < 56; ++p) {
        if (a[p] != WP) continue;
        if (check == -1) {
            if (SeventhRankPawnPromotes(node, p)) return true;
            continue;
        }
        // In check only the capture of a checker on the last rank counts.
        if (check == 64 || RankOf(check) != 7 || Abs(FileOf(check) - FileOf(p)) != 1) continue;
        if (!WhitePawnMoveLegal(node, p, check)) continue;
        TLiftedPiece pawn(node, p);
        if (SafeForNewPiece(node, check)) return true;
    }
    return false;
}

bool TestWhitePromotionLines(TChessboard& node) {
    return PromotionLines<true>(node);
}

bool TestWhitePromotionLinesIgnoringChecks(TChessboard& node) {
    return PromotionLines<false>(node);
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
