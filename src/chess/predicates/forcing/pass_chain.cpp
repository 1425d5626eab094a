#include "chess/predicates/forcing/pass_chain.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "chess/predicates/checks/safe_checks.h"
#include "chess/predicates/checks/white_checks.h"
#include "chess/predicates/mobility/blocked.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "chess/predicates/mobility/free_piece_moves.h"
#include "chess/predicates/mobility/single_queen_pattern.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/queries/reach_tests.h"

namespace {

// Keeps the caller's copy of the two stack records a search plays on.
class TSavedRecords {
  public:
    explicit TSavedRecords(const TChessboard& node) {
        m_pFirst = NextStackRecord(node);
        TChessboard below = node;
        --below.m_nPlies;
        m_pSecond = NextStackRecord(below);
        m_First = *m_pFirst;
        m_Second = *m_pSecond;
    }
    ~TSavedRecords() {
        *m_pSecond = m_Second;
        *m_pFirst = m_First;
    }
    TSavedRecords(const TSavedRecords&) = delete;
    TSavedRecords& operator=(const TSavedRecords&) = delete;

  private:
    TChessboard* m_pFirst;
    TChessboard* m_pSecond;
    TChessboard m_First, m_Second;
};

// Black's reply from `reply` to the position `after` keeps the shuffle: it
// takes the last black move of `node` back without a repetition inside the
// solve, or brings another man onto the square that move left while Black has
// no free piece move afterwards.
bool ReplyKeepsShuffle(const TChessboard& node, TChessboard& after, const TMove& reply) {
    const TMove& last = node.m_LastMove;
    if (reply.from == last.to && reply.to == last.from) return !RepeatsEarlierPositionOfLine(after);
    if (reply.to != last.from) return false;
    if (after.m_nPlies <= 1) return false;
    const int free = (after.m_nHeuristics & SH_SEASNAKE) ? HasBlackPieceMoveWithoutQuickMate(after)
                                                         : HasBlackPieceMoveWithoutMateInOne(after);
    return free <= 0;
}

// ---- IsQuietMateThreat

// The square is safe for a white man arriving there from the pawn on `pawn`:
// the black king does not stand next to it or White's other men guard it,
// and no other black man can take there. The capture test may keep the pawn
// on its square: the threat holds only when every black man but the king is
// walled in by black men, and a walled-in line piece looks through no square.
bool SafeForPromotion(TChessboard& node, int pawn, int target) {
    const int tf = FileOf(target), tr = RankOf(target);
    if (KingDistance(target, node.BlackKingSquare()) <= 1) {
        TLiftedPiece lifted(node, pawn);
        if (!IsAttackedByWhite(node, tf, tr)) return false;
    }
    uint8_t found = 0;
    return !FindBlackCapturer(node, tf, tr, found);
}

// The white pawn on `pawn` takes on `target`: safe and not pinned off that
// diagonal; when the target is not safe, a second white pawn that can take
// there too and leaves fewer than two black attackers of it.
bool PromotingCaptureQualifies(TChessboard& node, int pawn, int target) {
    const int pf = FileOf(pawn), pr = RankOf(pawn), tf = FileOf(target), tr = RankOf(target);
    if (MoveExposesWhiteKing(node, pf, pr, tf, tr)) return false;
    if (SafeForPromotion(node, pawn, target)) return true;
    // The square diagonally below the target on the other side.
    if (!OnBoard(2 * tf - pf, tr - 1)) return false;
    const int other = target - 8 + (tf - pf);
    if (node.m_aBoard[other] != WP) return false;
    if (MoveExposesWhiteKing(node, FileOf(other), RankOf(other), tf, tr)) return false;
    TLiftedPiece second(node, other);
    uint8_t attackers[32];
    return ListBlackAttackersOfSquare2(node, tf, tr, attackers) < 2;
}

// A white pawn on the seventh rank promotes safely (by its push, or by a
// capture; in check only by taking a checker on the eighth rank).
bool SeventhRankPawnStandsIn(TChessboard& node, int pawn) {
    const int pf = FileOf(pawn), ahead = pawn + 8;
    if (node.m_chWhiteCheck == -1) {
        if (node.m_aBoard[ahead] == EMPTY && SafeForPromotion(node, pawn, ahead) &&
            !MoveExposesWhiteKing(node, pf, 6, pf, 7))
            return true;
        for (int side = -1; side <= 1; side += 2) {
            if (!OnBoard(pf + side, 7)) continue;
            const int target = ahead + side;
            if (IsBlackPiece(node.m_aBoard[target]) && PromotingCaptureQualifies(node, pawn, target))
                return true;
        }
        return false;
    }
    const int checker = node.m_chWhiteCheck;
    if (checker >= 64 || RankOf(checker) != 7 || board_geometry::Abs(FileOf(checker) - pf) != 1) return false;
    return PromotingCaptureQualifies(node, pawn, checker);
}

// A white pawn on the sixth rank will promote safely: with the black king on
// the eighth rank beside its file, both squares ahead held by White and out
// of Black's reach; else a capture or push after which the square ahead is
// free of black attacks and Black can neither come there nor check.
bool SixthRankPawnStandsIn(TChessboard& node, int pawn) {
    const int pf = FileOf(pawn);
    const uint8_t* a = node.m_aBoard;
    if (node.m_chBlackKingRank == 7 && board_geometry::Abs(node.m_chBlackKingFile - pf) == 1) {
        // All three tests look through the pawn: a black rook or queen
        // behind it on the file reaches both squares once it has moved on.
        TLiftedPiece lifted(node, pawn);
        uint8_t found = 0;
        if (IsAttackedByWhite(node, pf, 6) && IsAttackedByWhite(node, pf, 7) &&
            !MoveExposesWhiteKing(node, pf, 5, pf, 6) && !FindBlackAttacker(node, pf, 6, found) &&
            !FindBlackAttacker(node, pf, 7, found))
            return true;
    }
    int targets[3];
    int count = 0;
    for (int side = -1; side <= 1; side += 2) {
        const int target = pawn + 8 + side;
        if (OnBoard(pf + side, 6) && IsBlackPiece(a[target]) && a[target + 8] == EMPTY)
            targets[count++] = target;
    }
    if (a[pawn + 8] == EMPTY && a[pawn + 16] == EMPTY) targets[count++] = pawn + 8;
    for (int i = 0; i < count; ++i) {
        const int target = targets[i];
        if (IsSquareAttackedByBlack(node, FileOf(target), RankOf(target))) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = MakeMove4(pawn, target);
        if (!MakeWhiteMove(child, move)) continue;
        const int tf = FileOf(target);
        if (!IsSquareAttackedByBlack(child, tf, 7) && !CanOtherBlackPieceCoverSquare(child, tf, 7) &&
            !BlackHasCheckingMove(child))
            return true;
    }
    return false;
}

// Without a white queen and White to move: a white pawn stands in for it.
bool PawnStandsInForQueen(TChessboard& node) {
    for (int s = 48; s < 56; ++s)
        if (node.m_aBoard[s] == WP && SeventhRankPawnStandsIn(node, s)) return true;
    if (node.m_chWhiteCheck == -1) {
        if (node.m_nPlies > 1)
            for (int s = 40; s < 48; ++s)
                if (node.m_aBoard[s] == WP && SixthRankPawnStandsIn(node, s)) return true;
        return false;
    }
    return HasUnstoppableWhitePawn(node);
}

// With White's first queen (if any) lifted: every black man blocked and the
// single-queen pattern in place.
bool BlockedWithoutQueen(TChessboard& node, uint8_t form) {
    int queen = 0;
    while (queen < 64 && node.m_aBoard[queen] != WQ)
        ++queen;
    auto test = [&] {
        const bool blocked = form == 1 ? IsBlackBlockedWithoutQueen(node) : IsBlackBlockedWithoutQueen2(node);
        return blocked && IsSingleQueenMatePattern(node);
    };
    if (queen == 64) return test();
    TLiftedPiece lifted(node, queen);
    return test();
}

} // namespace

uint8_t FindShuffleForcingCheck(TChessboard& node, TMove* out) {
    if (node.m_nPlies < 2) return 0;
    TSavedRecords saved(node);
    TMove checks[248];
    const uint8_t n = GenerateWhiteChecks(node, checks);
    const int found = FirstMadeWhiteMove(node, checks, n, [&](TChessboard& child, const TMove&) {
        TMove replies[248];
        const int m = GenerateBlackReplies(child, replies);
        for (int j = 0; j < m; ++j) {
            TChessboard& after = ChildOnNextRecord(child);
            TMove reply = replies[j];
            const int8_t made = MakeBlackMove(after, reply, 0);
            if (made == 0) continue;
            if (made < 0 || !ReplyKeepsShuffle(node, after, replies[j])) return false;
        }
        return true;
    });
    if (found < 0) return 0;
    out[0] = checks[found];
    return 1;
}

bool IsQuietMateThreat(TChessboard& node, uint8_t form) {
    const uint8_t* n = node.m_aPieceCounts;
    if (node.m_nPlies <= 7 || n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] <= 1) return false;
    const int queens = n[CNT_WQ];
    bool standsIn = queens == 1;
    if (queens == 0 && node.WhiteToMove()) standsIn = PawnStandsInForQueen(node);
    if (!standsIn) {
        const bool onePawnOnly = !n[CNT_WQ] && !n[CNT_WR] && !n[CNT_WB] && !n[CNT_WN] && n[CNT_WP] == 1;
        if (!onePawnOnly) return false;
    }
    return BlockedWithoutQueen(node, form);
}
