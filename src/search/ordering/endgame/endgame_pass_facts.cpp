// The endgame pass's facts about pawns: the promotion race, the pure pawn
// ending, the most advanced free white pawn, the black pawns that run and
// those White's single piece can catch, and the white king's routes to the
// black pawns in a locked position. Computed once per call, before the move
// loop; the rules only read them.
#include "chess/board/attacks.h"
#include "chess/predicates/pawns/promotion_tests.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/kings/king_zone_patterns.h"
#include "search/analysers/pawns/pawn_patterns.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "search/probes/endgame_board_tests.h"
#include "search/probes/pawn_catching.h"

namespace {

void CollectPromotionRace(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                          TEndgamePassFacts& p) {
    if (e.bUnstoppablePromotion || CanWhitePawnPromoteInTime(node)) {
        p.bPromotionRace = p.bPromotionRaceOrBishop = true;
        return;
    }
    p.bPromotionRace = false;
    // A lone queen against a black minor piece: would the race be won without it?
    const int minor = e.chBlackMinorSquare;
    p.bPromotionRaceOrBishop = facts.nLoneQueenMode != 0 && minor >= 0 && minor < 64 &&
                               (TestWhitePromotionWithoutPiece(node, minor) || HasPromotionWithoutPiece(node, minor));
}

void CollectPawnEnding(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                       TEndgamePassFacts& p) {
    p.bPawnEnding = facts.nWhitePieces == 0 && facts.nBlackPieces == 0;
    p.bPawnEndingQueens = e.bUnstoppablePromotion && p.bPawnEnding && HasPromotingSeventhRankPawn(node);
    p.aLooseBlackPawns.Clear();
    p.aLooseWhitePawns.Clear();
    p.nLooseBlackPawnDistance = p.nLooseBlackPawnKingDistance = 127;
    p.nLooseWhitePawnDistance = -1;
    if (!p.bPawnEnding) return;
    uint8_t blackKingCode = 127;
    p.nLooseBlackPawnDistance = int8_t(RateNearestLooseBlackPawn(node, p.aLooseBlackPawns, blackKingCode));
    p.nLooseBlackPawnKingDistance = int8_t(blackKingCode);
    // 255 (none) reads as -1.
    p.nLooseWhitePawnDistance = int8_t(RateFarthestLooseWhitePawn(node, p.aLooseWhitePawns));
}

void CollectFreePawn(TChessboard& node, const TEndgamePathFacts& e, TEndgamePassFacts& p) {
    const uint8_t square = e.chFreeWhitePawn;
    if (square > 63) {
        p.chFreePawnRank = p.chFreePawnFile = -1;
        p.bOtherPawnMoves = false;
        return;
    }
    const int f = FileOf(square), r = RankOf(square);
    p.chFreePawnRank = int8_t(r);
    p.chFreePawnFile = int8_t(f);
    p.bOtherPawnMoves = OtherWhitePawnHasSafeMove(node, square);
    if (r == 6) {
        TLiftedPiece pawn(node, square);
        uint8_t attackers[32];
        p.bPromotionSquareContested = FindBlackAttackersOfSquare(node, f, 7, attackers) > 0;
        if (p.bPromotionSquareContested) {
            p.chPromotionSquareAttacker = attackers[0] & 63;
            p.bPromotionSquareGuarded = IsAttackedByWhite(node, f, 7) != 0;
        }
    }
    p.bFreePawnGuarded = IsAttackedByWhite(node, f, r) != 0;
    p.bFreePawnAttacked = IsSquareAttackedByBlack(node, f, r) != 0;
    p.bFreePawnBlocked = r < 7 && (node.m_aBoard[SquareOf(f, r + 1)] & WHITE) != 0;
}

// The black king with at most one of its men next to it, against at most two
// white minor pieces.
bool IsBlackKingLonely(const TChessboard& node, const WhiteMoveSortFacts& facts) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WR] || n[CNT_WQ] || n[CNT_WB] + n[CNT_WN] > 2 || facts.nBlackPieces == 0) return false;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    int men = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
            if ((df || dr) && OnBoard(kf + df, kr + dr) && IsBlackPiece(node.m_aBoard[SquareOf(kf + df, kr + dr)]))
                ++men;
    return men < 2;
}

bool IsLoneRookAgainstPawns(const TChessboard& node, const WhiteMoveSortFacts& facts) {
    const uint8_t* n = node.m_aPieceCounts;
    return n[CNT_WR] == 1 && !n[CNT_WQ] && !n[CNT_WB] && !n[CNT_WN] && facts.nBlackPieces == 0 && n[CNT_BP] > 0;
}

// The first step of the white king's route to `pawn`, and of the route
// around a black man standing on that step.
void MapKingRoute(TChessboard& node, uint8_t pawn, TEndgamePassFacts& p) {
    uint8_t route[64];
    const int king = node.WhiteKingSquare();
    SquareList23 excluded;
    excluded.Clear();
    if (FindWhiteKingRouteAvoiding(node, king, pawn, route, excluded)) {
        const uint8_t step = route[1];
        p.mapKingRouteFirstStep.Set(pawn, step);
        if (IsBlackPawnColumnGuarded(node, pawn)) p.aGuardedPawnColumns.Add(pawn);
        if (step < 64 && step != pawn && IsBlackPiece(node.m_aBoard[step])) {
            excluded.Add(step);
            if (FindWhiteKingRouteAvoiding(node, king, pawn, route, excluded))
                p.mapKingRouteFirstStep2.Set(pawn, route[1]);
        }
    }
}

void CollectKingRoutes(TChessboard& node, const WhiteMoveSortFacts& facts, TEndgamePassFacts& p) {
    p.aStoppableBlackPawns.Clear();
    p.aFreeRunningBlackPawns.Clear();
    p.aGuardedPawnColumns.Clear();
    p.mapKingRouteFirstStep.Clear();
    p.mapKingRouteFirstStep2.Clear();
    if (facts.nLockedPosition <= 0) return;
    SplitUndefendedBlackPawns(node, p.aStoppableBlackPawns, p.aFreeRunningBlackPawns);
    for (const SquareList23* list : {&p.aStoppableBlackPawns, &p.aFreeRunningBlackPawns})
        for (int i = 0; i < list->Count(); ++i)
            MapKingRoute(node, (*list)[i], p);
}

} // namespace

void CollectEndgamePassFacts(TChessboard& node, const TMove*, int, WhiteMoveSortFacts& facts,
                             const TEndgamePathFacts& e, TEndgamePassFacts& p) {
    const uint8_t* n = node.m_aPieceCounts;
    CollectPromotionRace(node, facts, e, p);
    CollectPawnEnding(node, facts, e, p);
    CollectFreePawn(node, e, p);
    p.bBlackKingLonely = IsBlackKingLonely(node, facts);
    p.bRookPatternFound = IsLoneRookAgainstPawns(node, facts) && RookAgainstPawnsPattern(node, p.aRookPatternFiles);

    p.aRunningBlackPawns = e.aBlackPawnsPassing;
    p.aRunningBlackPawns.Merge(e.aBlackPawnsFailing);
    p.aDangerousBlackPawns.Clear();
    CollectDangerousBlackPawns(node, p.aRunningBlackPawns, p.aDangerousBlackPawns);

    const int whitePieces = n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN];
    if (facts.nPawnCatchMode && whitePieces == 1 && n[CNT_BP] >= 2 &&
        CanCatchTwoBlackPawns(node, p.aDangerousBlackPawns))
        facts.bTwoPawnCatch = 1;

    for (uint8_t& entry : p.aCatchablePawns)
        entry = 0;
    for (int i = 0; i < p.aDangerousBlackPawns.Count(); ++i) {
        const uint8_t s = p.aDangerousBlackPawns[i];
        if (s > 63) continue;
        p.aCatchablePawns[s] =
            facts.nWhitePieces == 1 && CanCatchBlackPawn(node, s, FindFirstWhiteFigure(node), 3) ? 1 : 0;
    }

    const bool noRunners = e.chAdvancedBlackPawn < 0 && e.aBlackPawnsPassing.Count() == 0 &&
                           e.aBlackPawnsFailing.Count() == 0;
    p.bBlackPawnsFar = facts.nLockedPosition <= 0 && !noRunners && RateBlackKingReachOfPawns(node, p.aRunningBlackPawns) != 0;
    p.chRookMiddleFile = facts.nPawnCatchMode ? RookBetweenTwoPawnsFile(node, p.aRunningBlackPawns) : 0;

    CollectKingRoutes(node, facts, p);
}
