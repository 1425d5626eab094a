#include "search/defence/ordering/scoring_heuristic_word.h"

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/position_cache.h"
#include "chess/board/search_data.h"
#include "chess/predicates/captures/capture_tests.h"
#include "chess/predicates/move_lists/defence_probes.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "problems/problem.h"
#include "search/analysers/pawns/pawn_route_tests.h"
#include "search/defence/attack_reach.h"
#include "search/defence/black_promotion_tests.h"
#include "search/defence/blocked_figures_tests.h"
#include "search/defence/king_zone_tests.h"

namespace {

// The terms below are called apart (never in line): most replies meet a word
// that asks for none of them, and the stage's common path then saves no
// registers for them.

// The figures that must stay blocked: a reply that frees one, or that moves
// one to a square from where it goes on safely, is a likely refutation.
template <EDefenceKind Kind>
[[gnu::noinline]] void UnblockedFiguresTerm(TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    TChessboard& node = *f.m_pNode;
    TChessboard& child = *reply.m_pChild;
    const TSearchData& sd = *f.m_pSearchData;
    const int from = reply.m_Move.from, to = reply.m_Move.to;
    const uint32_t h = node.m_nHeuristics;

    // The forced-mate kind narrowed the word to the forced-mate bit at entry,
    // so the figures come from the word it saved: the figure that moved is
    // followed on the child by hand, and the use of the target square is
    // asked instead of the figure behind it. A node that kept its own word
    // is scored as any other.
    const bool savedWord = Kind == EDefenceKind::ForcedMate && !(h & SH_DONTLETFIGUREUNBLOCK);
    if (savedWord) {
        for (uint8_t& s : child.m_aFigureSquares)
            if (s == from) {
                s = uint8_t(to);
                break;
            }
    }

    int8_t u = 0;
    if (const uint8_t k = HasUnblockFigureBeenFreed(node, from, to)) {
        switch (reply.m_Move.Kind()) {
        case 0:
        case QUEEN: u = int8_t(-2 * k); break;
        case ROOK: u = int8_t(-k); break;
        default: u = int8_t(-(k / 2)); break;
        }
    }
    if (node.m_nRootPlies - node.m_nPlies < 9) u = int8_t(u - ScoreUnblockByVacatedSquare(node, from, to));
    if (savedWord)
        u = int8_t(u + CanBlockedFigureUseSquare(child, uint8_t(from), to));
    else
        u = int8_t(u + (TestUnblockFigureBehindSquare(child, from, to) ? 1 : 0));

    const uint8_t* squares = sd.m_bUnblockEff ? node.m_aFigureSquares : sd.m_aUnblockSquares;
    const int count = sd.m_nUnblockFigures < 8 ? sd.m_nUnblockFigures : 8;
    for (int i = 0; i < count; ++i) {
        if (squares[i] != from) continue;
        if (CanMovedPieceContinueSafely(child, reply.m_Move)) {
            u = int8_t(u - 2);
            if (reply.m_chCapturedKind != 0 && !IsAttackedByWhite(child, FileOf(to), RankOf(to))) u = int8_t(u - 1);
        }
        break;
    }
    f.m_nUnblockScore = u;

    if ((node.m_nFlags114 & 0x4000) && !facts.m_bLightAnalysis) {
        if (FindWhiteKingRouteStepWithPromotions(child) & 0x80) f.m_shCoarse = int16_t(f.m_shCoarse - 4);
        if (HasBlackPawnLostDefence(child)) f.m_shCoarse = int16_t(f.m_shCoarse + 2);
        if (h & SH_KEYSQUARE) {
            if (reply.m_chMovedPiece == BK || IsUnblockFigureSquare(node, from))
                f.m_shFine = int16_t(f.m_shFine - 6);
            else if (IsBlackPawnCode(reply.m_chMovedPiece) && // a pawn marked as blocked takes near it too
                     KingDistance(from, node.BlackKingSquare()) <= 3)
                f.m_shFine = int16_t(f.m_shFine - 6);
        }
    }
    f.m_shCoarse = int16_t(f.m_shCoarse + u);
}

// Black keeps every figure while its king is held surrounded: a king reply
// that keeps or gains flights, a piece that hits a white figure, or a piece
// that leaves the white men around its king alone (it is free to break out
// elsewhere), breaks the picture White relies on.
[[gnu::noinline]] void SurroundedKingTerm(TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    TChessboard& node = *f.m_pNode;
    TChessboard& child = *reply.m_pChild;
    const int to = reply.m_Move.to;
    if (reply.m_chMovedPiece == BK) {
        const int a = facts.m_bMinimalAnalysis ? FlightsWithKingLifted(node) : facts.m_nBlackKingFlights;
        const int b = FlightsWithKingLifted(child);
        if (b > a)
            f.m_shFine = int16_t(f.m_shFine - 2);
        else if (b == a)
            f.m_shFine = int16_t(f.m_shFine - 1);
    } else {
        if (DoesBlackPieceAttackWhiteFigure(child, to)) f.m_shFine = int16_t(f.m_shFine - 2);
        if (!DoesBlackPieceAttackWhiteNearKing(child, to)) f.m_shFine = int16_t(f.m_shFine - 2);
    }
    if (reply.m_chCapturedKind != 0 && KingDistance(child.BlackKingSquare(), to) <= 2)
        f.m_shCoarse = int16_t(f.m_shCoarse - 2);
}

// The sea snake: White's king walks a route that Black's pendulum piece
// cannot stop; replies that break the pattern come first.
[[gnu::noinline]] void SeaSnakeTerm(TDefenceFrame& f, const TDefenceReplyInfo& reply) {
    TChessboard& node = *f.m_pNode;
    const TChessboard& child = *reply.m_pChild;
    const SeaSnakeRecord& ss = f.m_pSearchData->m_SeaSnake;
    const uint8_t a = ss.m_chPendulumSquare2, b = ss.m_chPendulumSquare1, k = ss.m_chApproachSquare;
    const int from = reply.m_Move.from, to = reply.m_Move.to;
    const int wk = node.WhiteKingSquare();

    if (child.m_chWhiteCheck != -1) f.m_shCoarse = int16_t(f.m_shCoarse - 12);
    const bool kingOnApproach = k < 64 && node.m_aBoard[k] == WK;
    if (!kingOnApproach && (from == a || from == b) && (to == a || to == b)) f.m_shCoarse = int16_t(f.m_shCoarse - 10);

    if (KingDistance(wk, from) <= 1 && from - to == 8 && !IsSquareAttackedByBlack(node, FileOf(from), RankOf(from)) &&
        node.m_pProblem) {
        // The entry is immutable: the pointer keeps it alive while it is read.
        const TPositionCacheEntryPtr entry = FindInPositionCache(node.m_pProblem->m_PositionCache, &node, a, b);
        if (entry && entry->m_aSquareMap[from] > 0 && (KingDistance(wk, to) >= 2 || entry->m_aSquareMap[to] <= 0))
            f.m_shCoarse = int16_t(f.m_shCoarse - 20);
    }
    if (reply.m_chCapturedKind >= BISHOP) f.m_shCoarse = int16_t(f.m_shCoarse - 20);
}

} // namespace

template <EDefenceKind Kind, bool bSmall>
bool ScoreHeuristicWordStage(TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    TChessboard& node = *f.m_pNode;
    const int from = reply.m_Move.from, to = reply.m_Move.to;

    // A black piece leaves the square in front of its own pawn's promotion.
    // The exact code: a pawn marked as blocked never pushes, so a piece in
    // front of it neither holds it back nor sets it free.
    if (from < 8 && node.m_aBoard[from + 8] == BP && !(to < 8 && node.m_aBoard[to + 8] == BP)) {
        f.m_shFine = int16_t(f.m_shFine - 7);
        if (!facts.m_bLightAnalysis && TestBlackPromotionSquare(*reply.m_pChild, from, 1) <= 0)
            f.m_shFine = int16_t(f.m_shFine - 1);
    }

    f.m_bKingStageDone = 0;
    f.m_nUnblockScore = 0;
    const uint32_t h = node.m_nHeuristics;
    if (h == 0) return false;

    if constexpr (!bSmall) {
        bool unblock = (h & SH_DONTLETFIGUREUNBLOCK) != 0;
        if constexpr (Kind == EDefenceKind::ForcedMate)
            unblock = unblock ||
                      ((h & SH_FINDFORCEDMATE) && (f.m_nSavedHeuristics & SH_DONTLETFIGUREUNBLOCK));
        if (unblock && node.m_nPlies > 2) UnblockedFiguresTerm<Kind>(f, facts, reply);
    }
    if ((h & SH_DONTLOSEANYFIGURES) && (h & SH_ASSERTBLACKKINGSURROUNDED)) SurroundedKingTerm(f, facts, reply);
    if (h & SH_SEASNAKE) SeaSnakeTerm(f, reply);
    return true;
}

template bool ScoreHeuristicWordStage<EDefenceKind::FindMate, false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
template bool ScoreHeuristicWordStage<EDefenceKind::FindMate, true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
template bool ScoreHeuristicWordStage<EDefenceKind::BestDefence, false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
template bool ScoreHeuristicWordStage<EDefenceKind::BestDefence, true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
template bool ScoreHeuristicWordStage<EDefenceKind::ForcedMate, false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
template bool ScoreHeuristicWordStage<EDefenceKind::ForcedMate, true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
