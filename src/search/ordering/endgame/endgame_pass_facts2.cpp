// The endgame pass's second group of facts: the black pieces White may go for,
// the check on the white king, the kings' distances, the White moves that short
// searches find winning, the lone queen's technique and a first promotion test.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/predicates/captures/capture_tests.h"
#include "chess/predicates/mobility/shut_in_pieces.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "search/defence/promotion_tests.h"
#include "search/analysers/kings/king_zone_patterns.h"
#include "search/analysers/material/capture_reply_tests.h"
#include "search/analysers/material/material_search.h"
#include "search/analysers/material/small_patterns.h"
#include "search/analysers/pawns/pawn_promotion_wins.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "search/ordering/general/general_scorer_entry.h"
#include "search/probes/endgame_board_tests.h"

namespace {

constexpr int kMoveListRoom = 248;

bool IsOneColourPlay(const TChessboard& node) {
    return (node.m_nColorPlay & 3) != 0;
}

int FindWhiteQueenSquare(const TChessboard& node) {
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == WQ) return s;
    return -1;
}

// A lone black piece away from its king.
void CollectGuardSquare(const TChessboard& node, const WhiteMoveSortFacts& facts, TEndgamePassFacts& p) {
    p.bGuardSquareRule = false;
    const uint8_t* c = node.m_aPieceCounts;
    const bool twoMinors = facts.nWhitePieces == 2 && c[CNT_WB] + c[CNT_WN] == 2;
    if (c[CNT_WP] != 0 || !(facts.nWhitePieces == 1 || twoMinors) || facts.nBlackPieces == 0) return;
    const int bkf = node.m_chBlackKingFile, bkr = node.m_chBlackKingRank;
    const bool cornered = (bkf == 0 || bkf == 7) && (bkr == 0 || bkr == 7);
    if (cornered && HasBlackPieceNextToBlackKing(node)) return;
    const uint8_t s = FindFirstBlackPiece(node);
    if (s > 63) return;
    p.chGuardSquare = s;
    p.chGuardSquareFile = int8_t(FileOf(s));
    p.chGuardSquareRank = int8_t(RankOf(s));
    p.nGuardSquareDistance = uint8_t(KingDistance(s, node.BlackKingSquare()));
    if (p.nGuardSquareDistance < 2) return;
    if (IsSquareAttackedByBlack(node, FileOf(s), RankOf(s))) {
        p.bGuardSquareBlackAttacked = true;
        return;
    }
    p.bGuardSquareBlackAttacked = false;
    p.bGuardSquareWhiteAttacked = IsAttackedByWhite(node, FileOf(s), RankOf(s)) != 0;
    p.chGuardSquarePiece = node.m_aBoard[s];
    p.bGuardSquareRule = true;
}

// Attack counts over the black pawns.
void CollectPawnAttackCounts(TChessboard& node, const TEndgamePathFacts& e, TEndgamePassFacts& p) {
    const SquareList23* list =
        (e.aBlackPawnsFailing.Count() != 0 && node.m_aPieceCounts[CNT_WQ] != 0) ? &p.aRunningBlackPawns : nullptr;
    uint8_t counts[7];
    p.nPawnAttackers = uint8_t(BlackPawnAttackCounts(node, counts, list));
    p.nAttackedBlackPawns = counts[0];
    p.nTakeableBlackPawns = counts[1];
    p.nAttackedAdvancedPawns = counts[2];
    p.nTakeableAdvancedPawns = counts[3];
    p.nUnguardedTakeablePawns = counts[4];
    p.nPawnKingDistance = counts[5];
    p.nPawnKingDistance2 = counts[6];
}

// Each white knight against the running black pawns.
void CollectKnightCatch(TChessboard& node, TEndgamePathFacts& e, TEndgamePassFacts& p) {
    const uint8_t* c = node.m_aPieceCounts;
    if (c[CNT_WN] == 0 || c[CNT_WR] != 0 || c[CNT_WQ] != 0) return;
    if (e.chAdvancedBlackPawn < 0 && e.aBlackPawnsPassing.Count() == 0 && e.aBlackPawnsFailing.Count() == 0) return;
    for (int s = 0; s < 64; ++s) {
        if (node.m_aBoard[s] != WN) continue;
        p.aKnightCatch[s] =
            KnightAgainstBlackPawns(node, s, e.chAdvancedBlackPawn, e.aBlackPawnsPassing, e.aBlackPawnsFailing);
        if (p.aKnightCatch[s] != 0) e.bBlackPawnOutruns = false;
    }
}

// The moves that short searches find winning.
void CollectWinningMoveLists(TChessboard& node, TEndgamePassFacts& p) {
    const uint8_t* c = node.m_aPieceCounts;
    const bool oneColour = IsOneColourPlay(node);
    const int blackPieces = c[CNT_BQ] + c[CNT_BR] + c[CNT_BB] + c[CNT_BN];
    p.nWinningMoves = 0;
    if (node.m_nPlies >= 15 && !oneColour) {
        // The search may list a move more than once, beyond the room of the
        // stored list; the rules only ask whether a move is listed.
        TMove found[kPawnPromotionCandidateRoom];
        const int n = std::min(kMoveListRoom, FindPawnPromotionWinningMoves(node, 9, found, 0));
        std::copy(found, found + n, p.aWinningMoves);
        p.nWinningMoves = uint8_t(n);
    }
    p.nMaterialMoves = 0;
    const bool blackHasTargets = blackPieces >= 2 || c[CNT_BQ] + c[CNT_BR] != 0;
    if (node.m_nPlies >= 13 && !oneColour && blackHasTargets)
        p.nMaterialMoves = uint8_t(std::min(kMoveListRoom, FindMaterialWinningMoves(node, 5, 10, 0, p.aMaterialMoves)));
    p.nPawnGainMoves = 0;
    if (node.m_nPlies >= 13 && blackPieces == 0 && !oneColour)
        p.nPawnGainMoves = uint8_t(std::min(kMoveListRoom, FindMaterialWinningMoves(node, 5, 1, 0, p.aPawnGainMoves)));
}

// One loose black pawn: White can take it now.
bool CanWhiteTakeLoosePawn(TChessboard& node, int s) {
    const int king = node.WhiteKingSquare();
    const int f = FileOf(s), r = RankOf(s);
    const bool kingTakes = KingDistance(king, s) == 1 && !IsSquareAttackedByBlackWithout(node, f, r, king);
    if (node.m_chWhiteCheck != -1 && node.m_chWhiteCheck != s) return kingTakes;
    uint8_t capturer;
    if (kingTakes || CanWhiteCaptureOnSquare(node, f, r, capturer)) return true;
    // A pawn that has just made a double step may be taken en passant.
    const bool doubleStep = node.m_LastMove.to == s && node.m_LastMove.from == s + 16;
    if (node.m_aBoard[s] != BP || r != 4 || !doubleStep || !node.WhiteToMove()) return false;
    for (int side = -1; side <= 1; side += 2) {
        if (!OnBoard(f + side, r) || node.m_aBoard[s + side] != WP) continue;
        if (!TestWhiteMovePin(node, MakeMove4(s + side, s + 8))) return true;
    }
    return false;
}

} // namespace

void CollectEndgamePassFacts2(TChessboard& node, const TMove* moves, int count, const WhiteMoveSortFacts& facts,
                              TEndgamePathFacts& e, TEndgamePassFacts& p) {
    (void)moves;
    (void)count;
    const bool oneColour = IsOneColourPlay(node);
    const int wk = node.WhiteKingSquare(), bk = node.BlackKingSquare();
    const bool plies17 = node.m_nPlies >= 17;

    CollectGuardSquare(node, facts, p);

    p.chWhiteCheckerCode = 0;
    if (node.m_chWhiteCheck != -1)
        p.chWhiteCheckerCode = FindWhiteCheckingPiece(node, p.chWhiteCheckerFile, p.chWhiteCheckerRank);

    std::fill(std::begin(p.aSquareMarks), std::end(p.aSquareMarks), uint8_t(0xFF));

    p.chTargetSquare = FindHangingWhitePiece(node);
    p.nTargetValue = p.chTargetSquare < 64 ? PieceValue(node.m_aBoard[p.chTargetSquare]) : 0;

    p.bRescore = false;

    p.nBlackMenNearWhiteKing = uint8_t(CountBlackMenNearSquare(node, node.m_chWhiteKingFile, node.m_chWhiteKingRank));
    p.nKingDistance = uint8_t(KingDistance(wk, bk));
    p.nKingManhattan = uint8_t(std::abs(FileOf(wk) - FileOf(bk)) + std::abs(RankOf(wk) - RankOf(bk)));

    p.nKingsSteps = -1;
    const uint32_t kingsNear = SH_AREKINGSNEAR | SH_ONECOLORPLAYPOSSIBLE;
    if ((node.m_nHeuristics & kingsNear) == kingsNear) {
        const TWhiteKingRoute route = FindWhiteKingRouteToNet(node);
        p.nKingsSteps = route.nSteps == 0xFF ? int8_t(-1) : int8_t(route.nSteps);
    }

    if (facts.nPawnCatchMode != 0) CollectPawnAttackCounts(node, e, p);
    CollectKnightCatch(node, e, p);
    CollectWinningMoveLists(node, p);

    p.nAfterQueenPromotion = 3;
    if (node.m_pPrev != nullptr && node.m_pPrev->m_LastMove.Kind() == QUEEN && CanWhiteWinMaterial(node, 3, 2, 0, -1))
        p.nAfterQueenPromotion = 1;

    p.chPromotionGuard = p.nWinningMoves != 0 ? int8_t(-1) : int8_t(FindSoleBlackPromotionGuard(node));

    ListLoneBlockingBlackPawns(node, p.listLooseBlackPawns);
    p.nShutInWhitePieces = ListShutInWhitePieces(node);

    p.nBlackKingToBishop = 255;
    const int minor = e.chBlackMinorSquare;
    if (plies17 && facts.nLoneQueenMode != 0 && minor >= 0 && minor < 64 && node.m_aBoard[minor] == BB)
        p.nBlackKingToBishop = GetDistanceFromBlackKingZone(node, minor, FindWhiteQueenSquare(node));
    p.nKingWalk = plies17 ? BlackKingWalkToWhiteKing(node) : uint8_t(255);
    p.nBlackKingRoom = (facts.nLoneQueenMode != 0 && plies17)
                           ? BlackKingRoom(node)
                           : uint8_t(((node.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT) + 1);

    const bool noRace = !p.bPromotionRace && !e.bUnstoppablePromotion;
    const bool loneQueenPlan = facts.nLoneQueenMode != 0 && noRace && p.nBlackKingToBishop == 255;
    p.bLoneQueenRules = loneQueenPlan && p.nKingWalk >= 5;
    const uint8_t colourBits = node.m_nColorPlay & 3;
    p.bColourTechnique = (loneQueenPlan && p.nKingWalk < 5) || colourBits == 1 || colourBits == 2;

    p.bLooseBlackPawnTaken = false;
    if (p.bLoneQueenRules) {
        for (int i = 0; i < p.listLooseBlackPawns.Count() && !p.bLooseBlackPawnTaken; ++i)
            p.bLooseBlackPawnTaken = CanWhiteTakeLoosePawn(node, p.listLooseBlackPawns[i]);
    }

    p.bWhiteWinsPiece = !oneColour && HasSafeWhiteWinningCapture(node);
    p.bSeventhRankPromotion = HasSecureWhitePromotion(node);
    if (oneColour) p.bColourPlayTest = CanWhiteCaptureBlackPiece(node);
}
