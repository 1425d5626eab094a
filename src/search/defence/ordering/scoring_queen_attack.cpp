#include "search/defence/ordering/scoring_queen_attack.h"

#include "chess/board/attacks.h"
#include "chess/board/officer_counts.h"
#include "chess/predicates/move_lists/defence_probes.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "search/defence/ordering/defence_ordering_tests.h"

namespace {

using board_geometry::Abs;

bool IsLineClear(const TChessboard& b, int from, int to) {
    return board_geometry::LineIsClear(b.m_aBoard, from, to);
}

// The white material with which the queen can be lost at all: no rook and
// at most one minor piece.
bool MayWhiteQueenBeLost(const TChessboard& child) {
    const uint8_t* n = child.m_aPieceCounts;
    return n[CNT_WR] == 0 && n[CNT_WB] + n[CNT_WN] <= 1;
}

// The queen-loss test of the child, answered once per reply: the direct and
// the discovered attack may both ask it of the same board.
struct TQueenLoss {
    TChessboard& child;
    int queen;
    int8_t known = -1;

    bool Lost() {
        if (known < 0) known = IsWhiteQueenLost(child, queen) ? 1 : 0;
        return known != 0;
    }
};

// The attacker keeps the queen under fire: a coarse point in long-problem
// mode, else two fine points; then the queen-loss test.
void QueenAttackTerms(TDefenceFrame& f, const TChessboard& node, TQueenLoss& loss) {
    if (node.m_nFlags112 & 0x2)
        f.m_shCoarse = int16_t(f.m_shCoarse - 1);
    else
        f.m_shFine = int16_t(f.m_shFine - 2);
    if (loss.Lost()) f.m_shCoarse = int16_t(f.m_shCoarse - 7);
}

// A checking rook or knight on the queen's line: `points` coarse, one more
// against a White left with at most two officers.
void CheckTerm(TDefenceFrame& f, const TChessboard& child, int points) {
    if (child.m_chWhiteCheck < 0) return;
    if (WhiteOfficers(child) <= 2) ++points;
    f.m_shCoarse = int16_t(f.m_shCoarse - points);
}

// The reply's piece attacks the queen from its new square.
template <bool bSmall>
void DirectAttack(TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply,
                  TQueenLoss& loss) {
    const TChessboard& node = *f.m_pNode;
    const TChessboard& child = loss.child;
    const int queen = loss.queen;
    // Shallow nodes and the small shapes take the attacker as protected and
    // the knight's square as safe.
    const bool askGuard = !bSmall && !facts.m_bMinimalAnalysis;
    const int tf = reply.m_chToFile, tr = reply.m_chToRank, to = SquareOf(tf, tr);
    const int qf = FileOf(queen), qr = RankOf(queen);
    // A pawn marked as blocked still takes and attacks as a pawn.
    switch (uint8_t(reply.m_chMovedPiece & ~BLOCKED_PAWN_MARK)) {
    case BR:
        if (tf != qf && tr != qr) return;
        // A rook on the queen's line that checks counts even when it is
        // blocked or unprotected.
        if (IsLineClear(child, to, queen) && (!askGuard || IsSquareAttackedByBlack(child, tf, tr)))
            QueenAttackTerms(f, node, loss);
        CheckTerm(f, child, 2);
        return;
    case BB:
        if (Abs(tf - qf) != Abs(tr - qr) || !IsLineClear(child, to, queen)) return;
        if (askGuard && !IsSquareAttackedByBlack(child, tf, tr)) return;
        QueenAttackTerms(f, node, loss);
        return;
    case BN:
        // The geometry first: it turns most knights away without a board test.
        if (Abs(qr - tr) * Abs(qf - tf) != 2) return;
        if (askGuard && IsAttackedByWhite(child, tf, tr)) return;
        QueenAttackTerms(f, node, loss);
        CheckTerm(f, child, 3);
        return;
    case BP:
        if (tr != qr + 1 || Abs(tf - qf) != 1) return;
        if (askGuard && !IsSquareAttackedByBlack(child, tf, tr)) return;
        QueenAttackTerms(f, node, loss);
        return;
    default:
        return; // the king and the queen attack nothing here
    }
}

// The reply opened the line of a black line piece behind its from-square
// onto the queen.
void DiscoveredAttack(TDefenceFrame& f, TQueenLoss& loss) {
    TChessboard& child = loss.child;
    const int queen = loss.queen;
    // The term only ever scores a lost queen: without the material for that
    // the line is not looked at.
    if (!MayWhiteQueenBeLost(child)) return;
    const int from = child.m_LastMove.from;
    if (from > 63 || from == queen) return;
    const int df = FileOf(from) - FileOf(queen), dr = RankOf(from) - RankOf(queen);
    if (df && dr && Abs(df) != Abs(dr)) return;
    // The uncovered piece moves along the line: without a black piece of that
    // kind there is none to find, and when the only one has just moved to a
    // square off the line beyond the from-square, none stands there.
    const bool diagonal = df && dr;
    const uint8_t* n = child.m_aPieceCounts;
    const int pieces = diagonal ? n[CNT_BB] + n[CNT_BQ] : n[CNT_BR] + n[CNT_BQ];
    if (pieces == 0) return;
    const int to = child.m_LastMove.to;
    const auto& direction = board_geometry::kLineTables.direction;
    if (pieces == 1 && to < 64 && (child.m_aBoard[to] & (diagonal ? BISHOP : ROOK)) &&
        direction[from][to] != direction[queen][from])
        return;
    if (!IsLineClear(child, queen, from)) return;
    if (FindUncoveredLinePiece(child, FileOf(queen), RankOf(queen)) > 63) return;
    if (loss.Lost()) f.m_shCoarse = int16_t(f.m_shCoarse - 7);
}

} // namespace

bool IsWhiteQueenLost(TChessboard& child, int queen) {
    if (!MayWhiteQueenBeLost(child)) return false;
    if (HasSafeWhiteQueenMove(child, queen)) return false;
    return !TestWhitePromotionLines(child);
}

template <bool bSmall>
void ScoreQueenAttackStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    TChessboard& child = *reply.m_pChild;
    // Complete slots hold at most one white queen, and its square.
    if (!(frame.m_pNode->m_bSlotsComplete & child.m_aPieceCounts[CNT_WQ])) return;
    const int queen = child.m_aWhitePieceSquares[SLOT_Q];
    if (queen > 63) return;
    TQueenLoss loss{child, queen};
    DirectAttack<bSmall>(frame, facts, reply, loss);
    DiscoveredAttack(frame, loss);
}

template void ScoreQueenAttackStage<false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
template void ScoreQueenAttackStage<true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
