#include "search/defence/ordering/node_analysis.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/board/trace.h"
#include "chess/movegen/make_move.h"
#include "chess/queries/black_mobility.h"
#include "chess/queries/square_finders.h"
#include "chess/queries/unstoppable_pawns.h"
#include "chess/queries/white_attack_analysis.h"
#include "search/analysers/capture_tests.h"
#include "search/analysers/pawn_route_tests.h"
#include "search/defence/black_promotion_tests.h"
#include "search/defence/checking_move.h"
#include "search/defence/king_zone_tests.h"
#include "search/defence/material_counters.h"
#include "search/defence/material_tests.h"
#include "search/defence/ordering/node_analysis_needs_interim.h"
#include "search/defence/promotion_tests.h"
#include "search/ordering/ordering_stages_interim.h"

namespace {

// Piece values of the material a black reply must win against White's only officer.
int OfficerValue(uint8_t code) {
    switch (code & KIND_MASK) {
    case KING: return 10;
    case PAWN: return 1;
    case BISHOP: return 3;
    case ROOK: return 5;
    case QUEEN: return 9;
    case KNIGHT: return 3;
    default: return 0;
    }
}

int WhiteOfficers(const TChessboard& b) {
    const uint8_t* n = b.m_aPieceCounts;
    return n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN];
}

int BlackOfficers(const TChessboard& b) {
    const uint8_t* n = b.m_aPieceCounts;
    return n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN];
}

// White stops a black pawn on `t`: the white king next to it with the square
// not covered by Black once the king has left, or a white piece takes there.
bool WhiteStopsSquare(TChessboard& node, int t) {
    const int wk = node.WhiteKingSquare();
    if (KingDistance(wk, t) <= 1 && !IsSquareAttackedByBlackWithout(node, FileOf(t), RankOf(t), wk)) return true;
    uint8_t taker = 0;
    return CanWhiteCaptureOnSquare(node, FileOf(t), RankOf(t), taker) != 0;
}

// Black takes a white piece on `t` at once. When Black is in check from
// elsewhere only the king may do it, and only if `t` is not covered once the
// king has left its square.
bool BlackTakesOnSquare(TChessboard& node, int t) {
    const int bk = node.BlackKingSquare();
    const int f = FileOf(t), r = RankOf(t);
    if (node.m_chBlackCheck == -1 || node.m_chBlackCheck == t) {
        if (KingDistance(bk, t) <= 1 && !IsAttackedByWhite(node, f, r)) return true;
        uint8_t capturer = 0;
        return FindBlackCapturer(node, f, r, capturer) != 0;
    }
    return KingDistance(bk, t) == 1 && !IsAttackedByWhiteWithout(node, f, r, bk);
}

// A black pawn on the second rank at `s` that can reach the first rank on
// `t`: White cannot stop the square with the pawn lifted, and the move does
// not expose the black king.
bool PawnReachesFirstRank(TChessboard& node, int s, int t) {
    const uint8_t pawn = node.m_aBoard[s];
    node.m_aBoard[s] = EMPTY;
    const bool stopped = WhiteStopsSquare(node, t);
    node.m_aBoard[s] = pawn;
    if (stopped) return false;
    return !MoveExposesBlackKing(node, FileOf(s), RankOf(s), FileOf(t), RankOf(t));
}

bool SecondRankPawnPasses(TChessboard& node, int s) {
    const uint8_t* a = node.m_aBoard;
    const int file = FileOf(s);
    if (node.m_chBlackCheck == -1) {
        if (a[s - 8] == EMPTY && PawnReachesFirstRank(node, s, s - 8)) return true;
        if (file != 0 && IsWhitePiece(a[s - 9]) && PawnReachesFirstRank(node, s, s - 9)) return true;
        if (file != 7 && IsWhitePiece(a[s - 7]) && PawnReachesFirstRank(node, s, s - 7)) return true;
        return false;
    }
    const int checker = node.m_chBlackCheck;
    if (file != 0 && checker == s - 9 && PawnReachesFirstRank(node, s, s - 9)) return true;
    if (file != 7 && checker == s - 7 && PawnReachesFirstRank(node, s, s - 7)) return true;
    return false;
}

// A black pawn on the third rank at `s` (Black not in check) that reaches the
// first rank in two moves.
bool ThirdRankPawnPromotes(TChessboard& node, int s) {
    const int f = FileOf(s);
    const uint8_t* a = node.m_aBoard;
    const int wkf = node.m_chWhiteKingFile, wkr = node.m_chWhiteKingRank;
    if (wkr == 0 && (wkf == f - 1 || wkf == f + 1)) {
        // The white king beside the pawn's file on the first rank: both squares
        // in front must be covered by Black and out of reach of every white
        // piece with the pawn gone, and the push must not expose the black king.
        const uint8_t pawn = node.m_aBoard[s];
        node.m_aBoard[s] = EMPTY;
        uint8_t capturer = 0;
        const bool held = IsSquareAttackedByBlack(node, f, 1) && IsSquareAttackedByBlack(node, f, 0) &&
                          !FindWhiteCapturer(node, f, 1, capturer) && !FindWhiteCapturer(node, f, 0, capturer);
        node.m_aBoard[s] = pawn;
        return held && !MoveExposesBlackKing(node, f, RankOf(s), f, 1);
    }
    int candidates[3];
    int n = 0;
    if (f != 0 && IsWhitePiece(a[SquareOf(f - 1, 1)]) && a[SquareOf(f - 1, 0)] == EMPTY) candidates[n++] = f - 1;
    if (f != 7 && IsWhitePiece(a[SquareOf(f + 1, 1)]) && a[SquareOf(f + 1, 0)] == EMPTY) candidates[n++] = f + 1;
    if (a[SquareOf(f, 1)] == EMPTY && a[SquareOf(f, 0)] == EMPTY) candidates[n++] = f;
    for (int k = 0; k < n; ++k) {
        const int c = candidates[k];
        if (IsAttackedByWhite(node, c, 1)) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move{};
        move.from = uint8_t(s);
        move.to = uint8_t(SquareOf(c, 1));
        if (MakeBlackMove(child, move, 0) <= 0) continue;
        if (!IsAttackedByWhite(child, c, 0) && !AnalyseWhiteAttackOnSquare(child, c, 0) && !WhiteHasCheckingMove(child))
            return true;
    }
    return false;
}

uint8_t FindPromotionThreat(TChessboard& node) {
    const uint8_t* a = node.m_aBoard;
    for (int s = 8; s < 16; ++s)
        if (a[s] == BP && SecondRankPawnPasses(node, s)) return uint8_t(s);
    if (node.m_chBlackCheck != -1) return FindPromotableBlackPawn(node);
    for (int s = 16; s < 24; ++s)
        if (a[s] == BP && ThirdRankPawnPromotes(node, s)) return uint8_t(s);
    return NO_SQUARE;
}

uint8_t FindLoneOfficerSquare(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    uint8_t wanted = n[CNT_BR] ? BR : n[CNT_BB] ? BB : n[CNT_BN] ? BN : BQ;
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == wanted) return uint8_t(s);
    return NO_SQUARE;
}

uint8_t LoneOfficerDanger(TChessboard& node, int s) {
    const int f = FileOf(s), r = RankOf(s);
    uint8_t taker = 0, defender = 0;
    const bool w = CanWhiteCaptureOnSquare(node, f, r, taker) != 0;
    const bool b = FindBlackCapturer(node, f, r, defender) != 0;
    const bool kingFar = KingDistance(node.BlackKingSquare(), s) >= 2;
    if (!w) return KingDistance(node.WhiteKingSquare(), s) == 1 && !b && kingFar ? 2 : 0;
    if (b) return 1;
    if (kingFar) return 2;
    uint8_t defenders[32];
    return FindWhiteDefendersOfSquare(node, f, r, defenders) >= 2 ? 2 : 1;
}

int8_t BlackKingEdgeValue(const TChessboard& node) {
    const int d = (node.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT;
    if (d != 0) return int8_t(1 - d);
    const int f = node.m_chBlackKingFile, r = node.m_chBlackKingRank;
    const bool corner = (f == 0 || f == 7) && (r == 0 || r == 7);
    if (node.m_nFlags112 & 0x8) return corner ? 3 : 1;
    if (node.m_nFlags112 & F112_LONG_PROBLEM) return corner ? 20 : 12;
    return corner ? 8 : 4;
}

bool BlackMaterialEdge(const TChessboard& node) {
    if (node.m_nFlags112 & 0x100) return true;
    const uint8_t* n = node.m_aPieceCounts;
    const int w = 9 * n[CNT_WQ] + 5 * n[CNT_WR] + 3 * (n[CNT_WB] + n[CNT_WN]) + n[CNT_WP];
    const int b = 9 * n[CNT_BQ] + 5 * n[CNT_BR] + 3 * (n[CNT_BB] + n[CNT_BN]) + n[CNT_BP];
    return b >= 2 * w - 2;
}

} // namespace

template <bool bSmall> void AnalyseDefenceNode(TDefenceFrame& frame, TDefenceNodeFacts& facts) {
    TChessboard& node = *frame.m_pNode;
    TSearchData& sd = *node.m_pSearchData;
    const uint8_t* n = node.m_aPieceCounts;

    // The key white figure of SH_KEYWHITEFIGURE, for the stages and the tests they call.
    uint8_t key[2] = {NO_SQUARE, 0};
    if (node.m_nHeuristics & SH_KEYWHITEFIGURE) FindKeyWhiteFigure(node, key);
    if (sd.m_nKeyWhiteFigureSquare < 128) sd.m_nKeyWhiteFigureSquare3 = key[0];

    facts.m_nCapturableBlackPieces = 0;
    if (!bSmall && node.m_nPlies >= 34)
        facts.m_nCapturableBlackPieces =
            ListCapturableBlackPieces(node, facts.m_aCapturableSquares, facts.m_aCapturableFlags);

    const bool nested = sd.m_nShortMateNesting != 0 || sd.m_nOrderingNesting != 0;
    // The small shape of the short mate tests keeps no analysis for deep nodes.
    facts.m_bMinimalAnalysis = bSmall || node.m_nPlies <= 7 || nested;
    facts.m_bLightAnalysis = bSmall || node.m_nPlies <= 13 || nested;
    facts.m_nWhiteOfficers = uint8_t(WhiteOfficers(node));
    facts.m_nBlackOfficers = uint8_t(BlackOfficers(node));
    frame.m_bSecondPass = 0;
    if (!bSmall && !facts.m_bLightAnalysis && (node.m_nHeuristics & SH_KEEPKINGWITHINEXTEDGE))
        facts.m_nBlackKingStepsToCentre = CountBlackKingStepsToCentre(node);

    facts.m_chPromotingBlackPawn = NO_SQUARE;
    if (!bSmall && !facts.m_bMinimalAnalysis) facts.m_chPromotingBlackPawn = FindPromotionThreat(node);
    facts.m_bBlackPromotionThreat = facts.m_chPromotingBlackPawn != NO_SQUARE;

    facts.m_chLoneBlackOfficer = NO_SQUARE;
    facts.m_nLoneBlackOfficerDanger = 0;
    if (!bSmall && facts.m_nBlackOfficers == 1 && !facts.m_bLightAnalysis && !facts.m_bBlackPromotionThreat) {
        facts.m_chLoneBlackOfficer = FindLoneOfficerSquare(node);
        if (facts.m_chLoneBlackOfficer != NO_SQUARE)
            facts.m_nLoneBlackOfficerDanger = LoneOfficerDanger(node, facts.m_chLoneBlackOfficer);
    }

    facts.m_aRunningBlackPawns.Clear();
    facts.m_aOtherBlackPawns.Clear();
    facts.m_bRaceClassified = false;
    const int w = facts.m_nWhiteOfficers;
    facts.m_bLightWhiteMaterial =
        w == 1 || (w == 2 && n[CNT_WQ] + n[CNT_WR] == 0) ||
        ((node.m_nHeuristics & SH_KEEPKINGONTHEEDGE) && facts.m_nBlackOfficers != 0 &&
         CountAdvancedBlackPawns(node, true) >= 3);
    if (!bSmall && !facts.m_bMinimalAnalysis && !(node.m_nHeuristics & SH_FINDFORCEDMATE)) {
        if (!facts.m_bLightAnalysis && w < 3) {
            facts.m_bRaceClassified = true;
            ClassifyRunningBlackPawnsWithCaptures(node, facts.m_aRunningBlackPawns, facts.m_aRunningPawnFlags,
                                                  facts.m_aOtherBlackPawns);
            if (facts.m_bLightWhiteMaterial)
                for (int i = 0; i < facts.m_aRunningBlackPawns.Count(); ++i)
                    if (facts.m_aRunningPawnFlags[i] == 1) facts.m_aRunningPawnFlags[i] = 0;
        } else {
            ClassifyRunningBlackPawns(node, facts.m_aRunningBlackPawns, facts.m_aRunningPawnFlags,
                                      facts.m_aOtherBlackPawns);
        }
    }
    facts.m_bPawnEndgameFocus =
        facts.m_aRunningBlackPawns.Count() + facts.m_aOtherBlackPawns.Count() > 0 && facts.m_bLightWhiteMaterial;
}

template <bool bSmall> void AnalyseDefencePass(TDefenceFrame& frame, TDefenceNodeFacts& facts) {
    TChessboard& node = *frame.m_pNode;
    const uint8_t* n = node.m_aPieceCounts;

    facts.m_chFreeWhitePawn = NO_SQUARE;
    facts.m_chFreeWhitePawnFile = facts.m_chFreeWhitePawnRank = 0;
    facts.m_bFreeWhitePawnAttacked = facts.m_bFreeWhitePawnStopAttacked = false;
    if ((node.m_nFlags112 & 0x8) || facts.m_nWhiteOfficers == 0) {
        facts.m_chFreeWhitePawn = FindMostAdvancedFreeWhitePawn(node);
        if (facts.m_chFreeWhitePawn < 64) {
            const int f = FileOf(facts.m_chFreeWhitePawn), r = RankOf(facts.m_chFreeWhitePawn);
            facts.m_chFreeWhitePawnFile = int8_t(f);
            facts.m_chFreeWhitePawnRank = int8_t(r);
            facts.m_bFreeWhitePawnAttacked = IsSquareAttackedByBlack(node, f, r) != 0;
            facts.m_bFreeWhitePawnStopAttacked = r < 7 && IsSquareAttackedByBlack(node, f, r + 1) != 0;
        }
    }

    facts.m_nBlackKingEdgeValue = BlackKingEdgeValue(node);
    facts.m_nWhiteLinePieces = uint8_t(n[CNT_WQ] + n[CNT_WR] + n[CNT_WB]);
    std::memset(facts.m_aBlackKingLineCache, 0xFF, sizeof facts.m_aBlackKingLineCache);
    std::memset(facts.m_aWhiteKingLineCache, 0xFF, sizeof facts.m_aWhiteKingLineCache);
    facts.m_bWhitePawnPromotes = HasSecureWhitePromotion(node);
    facts.m_bNoWhiteMaterialEdge = BlackMaterialEdge(node);

    facts.m_chMainDiagonalSquare = NO_SQUARE;
    const uint8_t rootSquare = node.m_pSearchData->m_nMainDiagonalSquare;
    if ((node.m_nHeuristics & SH_DONTLEAVEMAINDIAGONAL) && rootSquare < 64) {
        const uint8_t s = TraceRootPieceSquare(node, rootSquare);
        if (s < 64) {
            const int df = FileOf(s) - node.m_chBlackKingFile, dr = RankOf(s) - node.m_chBlackKingRank;
            if (df == dr || df == -dr) facts.m_chMainDiagonalSquare = s;
        }
    }

    facts.m_nBlackKingFlights = 0;
    if (!bSmall && !facts.m_bMinimalAnalysis) {
        const int bk = node.BlackKingSquare();
        node.m_aBoard[bk] = EMPTY;
        facts.m_nBlackKingFlights = CountBlackKingFlightSquares(node);
        node.m_aBoard[bk] = BK;
    }

    facts.m_nBlackWinningMoves = 0;
    if (!bSmall && !facts.m_bLightAnalysis && facts.m_nWhiteOfficers == 1) {
        const uint8_t s = FindFirstWhiteFigure(node);
        const bool noHeavyBlack = n[CNT_BQ] + n[CNT_BR] == 0;
        if (s < 64 && !BlackTakesOnSquare(node, s) &&
            !(noHeavyBlack && FindMostAdvancedFreeWhitePawn(node) < 64)) {
            facts.m_nBlackWinningMoves = uint8_t(FindBlackMaterialWinningMoves(
                node, 3, int16_t(OfficerValue(node.m_aBoard[s]) - 1), 0, facts.m_aBlackWinningMoves));
        }
    }

    facts.m_chTrackedPawnSquare = NO_SQUARE;
    facts.m_nTrackedPawnDistance = 0;
    if (node.m_nFlags114 & 0x800) {
        for (int s = 63; s >= 0; --s)
            if (node.m_aBoard[s] == WP) {
                facts.m_chTrackedPawnSquare = uint8_t(s);
                break;
            }
        if (facts.m_chTrackedPawnSquare < 64)
            facts.m_nTrackedPawnDistance = int8_t(
                BlackKingDistanceScore(node, FileOf(facts.m_chTrackedPawnSquare), RankOf(facts.m_chTrackedPawnSquare)));
    }
}

template void AnalyseDefenceNode<false>(TDefenceFrame&, TDefenceNodeFacts&);
template void AnalyseDefenceNode<true>(TDefenceFrame&, TDefenceNodeFacts&);
template void AnalyseDefencePass<false>(TDefenceFrame&, TDefenceNodeFacts&);
template void AnalyseDefencePass<true>(TDefenceFrame&, TDefenceNodeFacts&);
