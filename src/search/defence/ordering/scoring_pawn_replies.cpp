#include "search/defence/ordering/scoring_pawn_replies.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/queries/black_pieces_to_square.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "problems/problem.h"
#include "search/defence/ordering/defence_ordering_tests.h"
#include "search/defence/short_threat_searches.h"

namespace {

// Room for an attacker list of one square (every finder stays within 16).
constexpr int kPawnAttackerListSize = 32;



// What White's attack on the pawn's square on the second rank comes to.
enum class ESecondRank : uint8_t { Free, Held, Lost };

// Some pawn of the list stands further advanced than rank `rank`.
bool HasPawnBelowRank(const SquareList23& list, int rank) {
    for (int i = 0; i < list.Count(); ++i)
        if (list[i] < 64 && RankOf(list[i]) < rank) return true;
    return false;
}

// The SH_SAVEQUEEN/ROOK stopper test of a pawn on (file, 1): coarse -7 when
// White cannot win the pawn and a defended black piece bears on the
// promotion square.
void SaveQueenStopperTest(TDefenceFrame& f, TChessboard& child, int file, ESecondRank state) {
    const int square = SquareOf(file, 1);
    uint8_t white[kPawnAttackerListSize];
    uint8_t n = ListWhiteAttackersOfSquare2(child, file, 1, white);
    if (child.m_nHeuristics & SH_SWEEPINGWHITEROOK) KeepWhiteRookSquares(child, white, &n);
    if (n > 0 && PickLeastValuablePiece(child, n, white) < 64) {
        uint8_t capturer = 0;
        const bool retaken = FindBlackCapturer(child, file, 1, capturer) != 0 ||
                             (n == 1 && KingDistance(child.BlackKingSquare(), square) <= 1);
        if (!retaken) return; // White wins the pawn
    }
    const bool defended =
        state == ESecondRank::Held || (state == ESecondRank::Free && IsSquareAttackedByBlack(child, file, 1));
    if (!defended && CanWhiteQueenReachSquareSafely(child, file, 1)) return;

    uint8_t pieces[kPawnAttackerListSize];
    const int count = FindBlackPiecesThatCanGoTo(child, file, 0, pieces);
    for (int i = 0; i < count; ++i) {
        const int s = pieces[i] & 0x3F;
        if (IsSquareAttackedByBlack(child, FileOf(s), RankOf(s))) {
            AddCoarse(f, -7);
            return;
        }
    }
}

// The pawn terms proper; they may end early, the tail runs in any case.
template <bool bSmall>
void PawnAdvanceTerms(TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    const TChessboard& node = *f.m_pNode;
    TChessboard& child = *reply.m_pChild;
    const int from = reply.m_Move.from, to = reply.m_Move.to;
    const int tf = FileOf(to), tr = RankOf(to);

    // Out of reach in the plies left, or the reply promotes.
    if (child.m_nPlies / 2 < tr + 1 || tr == 0) return;

    // A road blocked by a white piece or a black pawn.
    if (!facts.m_bPawnEndgameFocus) {
        for (int r = tr - 1; r >= 0; --r) {
            const uint8_t code = child.m_aBoard[SquareOf(tf, r)];
            if (IsWhitePiece(code) || IsBlackPawnCode(code)) {
                if (facts.m_nWhiteOfficers + facts.m_nBlackOfficers < 3) AddFine(f, 4);
                return;
            }
        }
    }

    const bool light = bSmall || facts.m_bLightAnalysis;
    if (!(node.m_nFlags112 & 0x2)) {
        AddFine(f, tr <= 2 ? -2 : -1);
        if (tr != 1 || node.m_aBoard[tf] != EMPTY) {
            if (!light && IsSquareSafeForBlack(child, tf, tr) != 0) AddFine(f, -1);
            return;
        }
        // On the second rank in front of an empty promotion square.
        const bool a = IsAttackedByWhite(child, tf, 1) != 0;
        ESecondRank state = ESecondRank::Free;
        if (a) state = IsSquareAttackedByBlack(child, tf, 1) ? ESecondRank::Held : ESecondRank::Lost;
        if (state != ESecondRank::Lost) {
            const bool p = IsAttackedByWhite(child, tf, 0) != 0;
            if (!p || IsSquareAttackedByBlack(child, tf, 0)) {
                AddFine(f, node.m_aPieceCounts[CNT_BQ] == 0 ? -6 : -3);
                if (a || p) AddFine(f, 1);
            }
        }
        if (!light && (node.m_nHeuristics & SH_SAVEQUEENROOK)) SaveQueenStopperTest(f, child, tf, state);
        return;
    }

    // Long-problem mode.
    if (!light && facts.m_bPawnEndgameFocus &&
        (HasPawnBelowRank(facts.m_aOtherBlackPawns, tr) || HasPawnBelowRank(facts.m_aRunningBlackPawns, tr)))
        AddFine(f, -3);
    else
        AddCoarse(f, -1);
    if (from - to == 16) AddFine(f, -1);
    if (tr == 1) {
        AddFine(f, -2);
        if (!light && node.m_aBoard[tf] == EMPTY && IsSquareAttackedByBlack(child, tf, 1) &&
            IsSquareAttackedByBlack(child, tf, 0))
            AddCoarse(f, -4);
    }
}

} // namespace

template <bool bSmall>
void ScorePawnReply(TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    PawnAdvanceTerms<bSmall>(f, facts, reply);

    TChessboard& node = *f.m_pNode;
    const TChessboard& child = *reply.m_pChild;
    const int from = reply.m_Move.from, to = reply.m_Move.to;
    const int bk = node.BlackKingSquare();

    // A pawn leaving its king's side gives the king a new flight square.
    const int dFrom = KingDistance(from, bk);
    if (dFrom == 1 && KingDistance(to, bk) > dFrom && !IsAttackedByWhite(child, FileOf(from), RankOf(from))) {
        AddCoarse(f, -1);
        if (!BlackKingHasFlightSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank)) AddCoarse(f, -1);
    }
    // The double step, outside a heuristic context.
    if (from - to == 16 && !facts.m_bPawnEndgameFocus && node.m_nRelaxStage < 2 &&
        !(node.m_pProblem && node.m_pProblem->m_bSafeMode.load(std::memory_order_relaxed)))
        AddFine(f, 2);
    // The long diagonal a1-h8.
    if ((node.m_nFlags112 & 0x200) && FileOf(to) == RankOf(to)) AddCoarse(f, -1);
    // White's king just moved, with officers on both sides.
    const uint8_t last = node.m_LastMove.to;
    if (last < 64 && node.m_aBoard[last] == WK && facts.m_nWhiteOfficers >= 3 && facts.m_nBlackOfficers >= 3)
        AddFine(f, 1);
}

template void ScorePawnReply<false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
template void ScorePawnReply<true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
