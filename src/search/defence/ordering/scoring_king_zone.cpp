#include "search/defence/ordering/scoring_king_zone.h"

#include "chess/board/board.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/queries/square_finders.h"
#include "search/defence/king_zone_tests.h"
#include "search/defence/ordering/scoring_checks.h"

namespace {

// Bit 11 of m_nFlags114: the room term of the edge heuristic is not wanted.
constexpr uint16_t kNoKingRoomTerm = 0x800;
// Bit 1 of m_nFlags112: long-problem mode.
constexpr uint16_t kLongProblem = 0x2;

// White takes the moved piece back with one of its direct attackers and the
// black king is again as far from the centre as before the reply: the gain
// was not real. A refused capture passes on to the next attacker.
bool CanWhiteUndoKingGain(TChessboard& child, int to, const uint8_t* attackers, int entries,
                          uint8_t stepsBefore) {
    for (int i = 0; i < entries; ++i) {
        const uint8_t from = attackers[i];
        if (from >= 64) continue;
        TChessboard& copy = ChildOnNextRecord(child);
        const bool promotes = child.m_aBoard[from] == WP && RankOf(to) == 7;
        TMove take = MakeMove4(from, to, promotes ? QUEEN : 0);
        if (!MakeWhiteMove(copy, take)) continue;
        if (CountBlackKingStepsToCentre(copy) >= stepsBefore) return true;
    }
    return false;
}

// Keeping the black king within the extended edge: a reply that brings the
// king nearer the open centre comes forward by the steps it gains, one that
// takes it farther goes back.
void KingRoomTerm(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    const TChessboard& node = *frame.m_pNode;
    TChessboard& child = *reply.m_pChild;
    if (child.m_aPieceCounts[CNT_WR] || child.m_aPieceCounts[CNT_WQ]) return;
    if (node.m_nFlags114 & kNoKingRoomTerm) return;
    const uint8_t before = facts.m_nBlackKingStepsToCentre;
    const uint8_t after = CountBlackKingStepsToFreedom(child);
    const int8_t d = int8_t(before - after);
    int8_t p = d;
    const int to = reply.m_Move.to;
    if (d > 0 && reply.m_chMovedPiece != BK && to < 64) {
        uint8_t attackers[64];
        const int entries = ListWhiteAttackersOfSquare2(child, FileOf(to), RankOf(to), attackers);
        int direct = 0;
        for (int i = 0; i < entries; ++i)
            if (attackers[i] < 64) ++direct;
        if (direct > 0) {
            uint8_t defenders[64];
            const int all = FindBlackAttackersOfSquare(child, FileOf(to), RankOf(to), defenders);
            int b = 0, last = NO_SQUARE;
            for (int i = 0; i < all; ++i)
                if (defenders[i] < 64) ++b, last = defenders[i];
            // A lone defender that is the king holds the square only against a single attacker.
            const bool trial = b == 0 || (b == 1 && last == node.BlackKingSquare() && entries >= 2);
            if (trial && CanWhiteUndoKingGain(child, to, attackers, entries, before)) p = 0;
        }
    }
    frame.m_shCoarse = int16_t(frame.m_shCoarse - ((node.m_nFlags112 & kLongProblem) ? 2 * p : p));
    if (!(p == 0 && before == 6 && after == 6)) frame.m_bKingStageDone = 1;
}

// Every square strictly between the two squares of one rank or file is empty.
bool IsOpenLine(const TChessboard& node, int a, int b) {
    const int df = FileOf(b) - FileOf(a), dr = RankOf(b) - RankOf(a);
    if (df && dr) return false;
    const int step = df ? (df > 0 ? 1 : -1) : (dr > 0 ? 8 : -8);
    for (int s = a + step; s != b; s += step)
        if (node.m_aBoard[s]) return false;
    return true;
}

// A white rook sweeps the black king's rank or file: pawn moves keep the
// sweep possible and go back (unless the pawn promotes where the rook cannot
// punish it); a piece stepping onto the king's line with nothing between
// blocks the rook and goes back too.
void SweepingRookTerm(TDefenceFrame& frame, const TDefenceReplyInfo& reply) {
    const TChessboard& node = *frame.m_pNode;
    TChessboard& child = *reply.m_pChild;
    const int from = reply.m_Move.from, to = reply.m_Move.to;
    int16_t& coarse = frame.m_shCoarse;
    // A pawn marked as blocked is still a pawn.
    if ((reply.m_chMovedPiece & ~BLOCKED_PAWN_MARK) == BP) {
        if (child.m_chWhiteCheck >= 0 || reply.m_chCapturedKind) return;
        if (from - to == 16) {
            coarse = int16_t(coarse + 7);
            return;
        }
        if (RankOf(to) >= 1) {
            coarse = int16_t(coarse + 5);
            return;
        }
        const int lower = (reply.m_Move.promo & PROMO_KIND_MASK) == QUEEN ? 2 : 1;
        uint8_t reaching[64];
        const int n = FindPiecesReachingSquare(child, FileOf(to), 0, reaching);
        for (int i = 0; i < n; ++i) {
            if (reaching[i] >= 64 || node.m_aBoard[reaching[i]] != WR) continue;
            uint8_t defender;
            coarse = int16_t(coarse + (FindBlackAttacker(child, FileOf(to), 0, defender) ? -lower : 5));
            return;
        }
        coarse = int16_t(coarse - lower);
        return;
    }
    if (reply.m_chMovedPiece == BK) return;
    const int king = node.BlackKingSquare();
    if (to != king && IsOpenLine(node, to, king)) coarse = int16_t(coarse + 3);
}

// The piece that holds a diagonal of the black king leaves its square: what
// it takes, and more so when it leaves the king's diagonals, brings it forward.
void MainDiagonalTerm(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    const TChessboard& node = *frame.m_pNode;
    if (facts.m_chMainDiagonalSquare >= 64 || facts.m_chMainDiagonalSquare != reply.m_Move.from) return;
    if (reply.m_chCapturedKind)
        frame.m_shCoarse = int16_t(frame.m_shCoarse - OrderingWeight(reply.m_chCapturedKind, HasNoHeavyPieces(node)));
    const int to = reply.m_Move.to, king = node.BlackKingSquare();
    int df = FileOf(to) - FileOf(king), dr = RankOf(to) - RankOf(king);
    df = df < 0 ? -df : df;
    dr = dr < 0 ? -dr : dr;
    if (df != dr) frame.m_shCoarse = int16_t(frame.m_shCoarse - 20);
}

} // namespace

template <bool bSmall>
void ScoreKingZoneAndLineStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    const uint32_t word = frame.m_pNode->m_nHeuristics;
    if constexpr (!bSmall)
        if ((word & SH_KEEPKINGWITHINEXTEDGE) && !facts.m_bLightAnalysis) KingRoomTerm(frame, facts, reply);
    if (word & SH_SWEEPINGWHITEROOK) SweepingRookTerm(frame, reply);
    MainDiagonalTerm(frame, facts, reply);
}

template void ScoreKingZoneAndLineStage<false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
template void ScoreKingZoneAndLineStage<true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
