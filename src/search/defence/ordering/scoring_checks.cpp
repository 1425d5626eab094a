#include "search/defence/ordering/scoring_checks.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/predicates/captures/last_moved_piece.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/check_answers.h"
#include "chess/queries/reach_tests.h"
#include "search/defence/attack_reach.h"
#include "search/defence/material_counters.h"

namespace {

// The checker cannot simply be won back: one coarse point, two against a
// White left with at most two officers.
void CheckerSafeTerm(TDefenceFrame& f, const TChessboard& child) {
    f.m_shCoarse = int16_t(f.m_shCoarse - (WhiteOfficers(child) <= 2 ? 2 : 1));
}

// A black piece on `square` of the child that White may not take with
// profit: no white attacker, or a black defender besides the king.
bool BlackPieceHolds(const TChessboard& child, int square) {
    const int f = FileOf(square), r = RankOf(square);
    return !IsAttackedByWhite(child, f, r) || IsSquareAttackedByBlack2(child, f, r);
}

// The check skewers the white piece on `skewered` behind the king; X is the
// checking square. White's king next to the checker may take it, unless
// Black covers it, and a knight check after that capture may win the piece.
void SkewerTerm(TDefenceFrame& f, TChessboard& node, TChessboard& child, int x, int skewered,
                const TDefenceNodeFacts& facts) {
    const int wk = node.WhiteKingSquare();
    if (KingDistance(wk, x) > 1) {
        if (!IsAttackedByWhite(child, FileOf(x), RankOf(x))) CheckerSafeTerm(f, child);
        return;
    }
    uint8_t list[32];
    const int entries = ListWhiteCapturersOfSquare(child, FileOf(x), RankOf(x), list);
    // Pinned or x-ray entries (marked with bit 0x40 or 0x80) cannot take.
    int n = 0;
    for (int i = 0; i < entries; ++i)
        if (list[i] < 64) ++n;
    if (n == 0) {
        CheckerSafeTerm(f, child);
        return;
    }
    if (n != 1) return;
    if (IsSquareAttackedByBlack(child, FileOf(x), RankOf(x))) {
        CheckerSafeTerm(f, child);
        return;
    }
    if (node.m_aPieceCounts[CNT_BN] == 0) return;
    if ((node.m_aBoard[skewered] & ROOK) == 0 && facts.m_nWhiteOfficers > 2) return;
    // The king takes the undefended checker; can a black knight then check
    // the king and hit the skewered piece at once? The answer of the move
    // maker is not consulted: the knight test is asked on what it leaves.
    TChessboard& copy = ChildOnNextRecord(child);
    TMove take = MakeMove4(wk, x, 0);
    MakeWhiteMove(copy, take);
    if (CanBlackKnightForkSquare(copy, skewered)) {
        f.m_shCoarse = int16_t(f.m_shCoarse - (WhiteOfficers(child) <= 2 ? 2 : 1));
        f.m_shCoarse = int16_t(f.m_shCoarse - OrderingWeight(child.m_aBoard[x], HasNoHeavyPieces(node) &&
                                                                                  !facts.m_bBlackPromotionThreat));
    }
}

} // namespace

void ScoreCheckingReply(TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    TChessboard& node = *f.m_pNode;
    TChessboard& child = *reply.m_pChild;
    const int t = reply.m_Move.to;
    const int tf = FileOf(t), tr = RankOf(t);
    const bool noHeavy = HasNoHeavyPieces(node);
    const bool minorsThree = noHeavy && !facts.m_bBlackPromotionThreat;

    f.m_bDiscoveredCheck = 0;
    const int check = child.m_chWhiteCheck;
    if (check != -1) {
        if (f.m_bSecondPass) {
            f.m_shCoarse = int16_t(f.m_shCoarse - 15);
        } else {
            // The kind of check.
            if (reply.m_Move.Kind() == KNIGHT) {
                f.m_shFine = int16_t(f.m_shFine - 2);
            } else if (node.m_nFlags112 & 0x2) {
                f.m_shCoarse = int16_t(f.m_shCoarse - 3);
                if (reply.m_chMovedPiece == BQ) f.m_shFine = int16_t(f.m_shFine - 1);
            } else if (node.m_nPlies >= 20 && CanLastMovedPieceBeWon(child)) {
                f.m_shFine = int16_t(f.m_shFine + OrderingWeight(reply.m_chMovedPiece, minorsThree) - 5);
            } else {
                f.m_shFine = int16_t(f.m_shFine - 6);
            }

            // A discovered (or double) check.
            if (check != t) {
                f.m_bDiscoveredCheck = 1;
                if (KingDistance(node.WhiteKingSquare(), t) <= 1 && !IsSquareAttackedByBlack(child, tf, tr)) {
                    // The white king takes the piece that moved.
                    f.m_bDiscoveredCheck = 0;
                } else if (facts.m_nWhiteOfficers <= 2) {
                    if (reply.m_chCapturedKind != 0)
                        f.m_shFine = int16_t(f.m_shFine - OrderingWeight(reply.m_chCapturedKind, noHeavy));
                    const uint8_t s = GetWhiteQueenOrRookSquare(child);
                    if (s < 64 && PieceAttacksSquare(child, s, t))
                        f.m_shCoarse = int16_t(f.m_shCoarse - OrderingWeight(node.m_aBoard[s], noHeavy));
                }
            }

            if (!facts.m_bMinimalAnalysis) {
                // Skewer of a white piece behind the king, then the attack term.
                const uint8_t v = FindSkeweredWhitePiece(child);
                if (v < 64 && !CanWhiteInterposeOnCheckLine(child)) {
                    const int x = check == 64 ? t : check;
                    SkewerTerm(f, node, child, x, v, facts);
                }
                if (!facts.m_bNoWhiteMaterialEdge) return;
                if ((v < 64 || DoesBlackPieceAttackWhiteFigure(child, t)) && !CanWhitePawnCaptureOnSquare(child, tf, tr) &&
                    BlackPieceHolds(child, t))
                    f.m_shCoarse = int16_t(f.m_shCoarse - 5);
            }
        }
    }
    if (!facts.m_bNoWhiteMaterialEdge) return;

    // A line piece that moved to pin a white piece against the white king:
    // a knight, or a rook on a diagonal, or a bishop on a rank or file (the
    // queen and the piece of the line's own kind move along it). The node's
    // white men are the child's, or one more where the reply took one.
    const int last = child.m_LastMove.to;
    const uint8_t* counts = node.m_aPieceCounts;
    if (last < 64 && (child.m_aBoard[last] & 0x0C) != 0 && (counts[CNT_WN] | counts[CNT_WB] | counts[CNT_WR]) &&
        DoesLastMovePinWhitePiece(child) &&
        BlackPieceHolds(child, t))
        f.m_shCoarse = int16_t(f.m_shCoarse - 5);
}
