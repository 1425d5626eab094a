// The rules every move of the endgame pass runs after the capture rules: what
// the move wins against what it may lose, the promotion guard's attack on a
// loose pawn's square, and then either the check rules or the quiet-move
// rules. Lower scores are tried earlier; the scores wrap as signed bytes.
#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/predicates/captures/capture_tests.h"
#include "chess/predicates/kings/king_cut_tests.h"
#include "chess/predicates/mobility/figure_list.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/kings/king_zone_patterns.h"
#include "search/analysers/material/capture_reply_tests.h"
#include "search/analysers/material/small_patterns.h"
#include "search/analysers/pawns/pawn_patterns.h"
#include "search/ordering/endgame/endgame_capture_tests.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "chess/board/piece_kinds.h"

namespace {

constexpr uint8_t kSquareMask = 0x3F; // finders mark pinned and x-ray entries in the top bits


bool HasNoBlackManButKing(const TChessboard& b) {
    const uint8_t* c = b.m_aPieceCounts;
    return c[CNT_BQ] + c[CNT_BR] + c[CNT_BB] + c[CNT_BN] + c[CNT_BP] == 0;
}

// Rule 1: a gain that the move's loss outweighs is worth one unit; a capture
// that leaves Black a bare king still wins when White keeps mating material.
void WeighGainAgainstLoss(TChessboard& node, const TEndgamePathFacts& e, TEndgameMoveScore& m) {
    if (m.nLoss < 2 || m.nGain == 0) return;
    if (m.nLoss >= m.nGain && (!e.bUnstoppablePromotion || m.nGain < 2))
        m.nGain = 1;
    else if (m.nGain >= 3 && e.bUnstoppablePromotion)
        m.nGain = uint8_t(m.nGain + 2);
    TChessboard& child = *m.pChild;
    if (!HasNoBlackManButKing(child)) return;
    const uint8_t* c = child.m_aPieceCounts;
    const bool heavyMover = (m.chMovingPiece & ROOK) != 0;
    const bool keepsHeavy = c[CNT_WR] + c[CNT_WQ] - (heavyMover ? 1 : 0) != 0;
    const uint8_t minors = uint8_t(c[CNT_WN] + c[CNT_WB] - (heavyMover ? 0 : 1));
    const int bishopsBefore = (m.chMovingPiece & KIND_MASK) == BISHOP ? 1 : 0;
    const bool keepsMinors = minors >= 2 && node.m_aPieceCounts[CNT_WB] != bishopsBefore;
    if (keepsHeavy || keepsMinors || CanSomePawnPromoteSafely(node, child)) m.nGain = uint8_t(m.nLoss + 1);
}

// Rule 3: the promotion guard attacks the move's square, and a loose black
// pawn's square holds a piece that attacks it too.
void ApplyGuardAndLoosePawns(const TEndgamePassFacts& p, TEndgameMoveScore& m) {
    const int guard = p.chPromotionGuard;
    const int to = m.move.to;
    if (guard < 0 || guard > 63 || to == guard || p.listLooseBlackPawns.Count() == 0) return;
    const TChessboard& child = *m.pChild;
    if (!PieceAttacksSquare(child, to, guard)) return;
    for (int i = 0; i < p.listLooseBlackPawns.Count(); ++i) {
        const int s = p.listLooseBlackPawns[i];
        if (s != to && s < 64 && PieceAttacksSquare(child, to, s)) {
            AddFine(m, -7);
            return;
        }
    }
}

// The piece on `s` attacked the moving piece's square and stops defending
// anything once that square is empty.
bool AttackedTheMover(TChessboard& node, int s, int from) {
    return PieceAttacksSquare(node, from, s) && !IsSquareAttackedByBlackWithout(node, FileOf(s), RankOf(s), from);
}

// Rule 4: a checking move.
void ApplyCheckRules(TChessboard& node, const TEndgamePassFacts& p, TEndgameMoveScore& m) {
    TChessboard& child = *m.pChild;
    const int from = m.move.from, to = m.move.to;
    const int target = p.chTargetSquare;
    if (p.nTargetValue != 0 && target < 64) {
        const int bk = node.BlackKingSquare();
        if (KingDistance(bk, target) >= 2 || IsAttackedByWhiteWithout(child, FileOf(target), RankOf(target), bk))
            AddCoarse(m, -p.nTargetValue);
    }
    if (m.nLoss < 2) {
        // The black pieces White could win if the king were not in the way:
        // off its square it neither screens them nor guards them.
        uint8_t squares[16], flags[16];
        int n;
        {
            TRawSquareLift king(child, child.BlackKingSquare());
            n = ListCapturableBlackPieces(child, squares, flags, true);
        }
        const bool quiet = node.m_aBoard[to] == EMPTY || m.move.IsNull();
        int best = 0, bestSquare = -1;
        for (int i = 0; i < n; ++i) {
            const int s = squares[i] & kSquareMask;
            const int value = PieceValue(node.m_aBoard[s]);
            if (value <= best) continue;
            if (HasBlackCounterReply(child, s) || IsFigureStillOnSquare(child, s)) continue;
            if (quiet && AttackedTheMover(node, s, from) && CheckKeepsPieceTest(child)) continue;
            best = value;
            bestSquare = s;
        }
        if (best != 0) {
            if (quiet && AttackedTheMover(node, bestSquare, from))
                AddFine(m, -2 * best);
            else
                AddCoarse(m, -best);
        }
    }
    if (p.bRescore) AddCoarse(m, -3);
}

// Rule 5: a quiet (non-checking) move.
void ApplyQuietRules(TChessboard& node, const TEndgamePassFacts& p, TEndgameMoveScore& m) {
    TChessboard& child = *m.pChild;
    const int to = m.move.to;
    // Any white officer left hanging weighs on a quiet move: the hanging-piece
    // finder of the analysers (queens, rooks, then bishops and knights) is the
    // one made for this rule and the knight's approach rule of this pass.
    const uint8_t attacked = FindEnPriseWhitePiece(child);
    const int v = (attacked > 63 || attacked == to) ? 0 : PieceValue(child.m_aBoard[attacked]);
    AddCoarse(m, v - p.nTargetValue);

    // A promotion while a white piece hangs: the new piece defends it against
    // Black's one attacker and cannot be taken for nothing.
    const uint8_t* c = child.m_aPieceCounts;
    const int target = p.chTargetSquare;
    if (m.move.Kind() == 0 || p.nTargetValue < 2 || target > 63) return;
    if (c[CNT_BQ] + c[CNT_BR] + c[CNT_BB] + c[CNT_BN] != 1) return;
    uint8_t attackers[16];
    if (FindBlackAttackersOfSquare(child, FileOf(target), RankOf(target), attackers) != 1) return;
    const int attacker = attackers[0] & kSquareMask;
    if (!IsBlackOfficer(node.m_aBoard[attacker]) || !PieceAttacksSquareThrough(child, target, to, attacker)) return;
    uint8_t capturers[16];
    const int n = ListBlackCapturersOfSquare(child, FileOf(to), RankOf(to), capturers);
    bool safe = n == 0;
    if (n == 1) {
        const int capturer = capturers[0] & kSquareMask;
        safe = IsBlackOfficer(node.m_aBoard[capturer]) && IsAttackedByWhiteWithout(child, FileOf(to), RankOf(to), capturer);
    }
    if (safe) AddCoarse(m, -std::min<int>(PieceValue(m.move.Kind()), v));
}

} // namespace

void ApplyEndgameBalanceRules(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                              TEndgamePassFacts& p, TEndgameMoveScore& m) {
    (void)facts;
    WeighGainAgainstLoss(node, e, m);

    m.nNetLoss = int8_t(m.nLoss - m.nGain);
    if (m.bDeepPawnCapture)
        AddFine(m, m.nNetLoss);
    else
        AddCoarse(m, m.nNetLoss);

    ApplyGuardAndLoosePawns(p, m);

    if (m.pChild->m_chBlackCheck != -1)
        ApplyCheckRules(node, p, m);
    else
        ApplyQuietRules(node, p, m);
}
