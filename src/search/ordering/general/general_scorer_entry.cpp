#include "search/ordering/general/general_scorer_entry.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/trace.h"
#include "chess/predicates/kings/counts.h"
#include "chess/predicates/kings/king_cut_tests.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/king_route.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "problems/problem.h"
#include "search/analysers/kings/king_zone_services.h"
#include "search/analysers/kings/small_tests.h"
#include "search/analysers/material/small_patterns.h"
#include "search/ordering/general/general_scorer_facts.h"
#include "search/ordering/general/general_scorer_stages.h"
#include "search/probes/king_walk_squares.h"
#include "chess/board/square_tests.h"
#include "search/analysers/kings/king_zone_patterns.h"
#include "search/analysers/material/capture_reply_tests.h"
#include "search/analysers/pawns/pawn_patterns.h"
#include "search/analysers/searches/short_search_wrappers.h"

namespace {

using board_geometry::OnSameDiagonal;
using board_geometry::Sign;

int BlackKingEdgeBits(const TChessboard& node) {
    return (node.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT;
}

// Black's last move undid Black's move before it (from and to swapped), with
// three generations of the line above the node.
bool BlackMovedBack(const TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    if (!parent || !parent->m_pPrev || !parent->m_pPrev->m_pPrev) return false;
    const TMove last = node.m_LastMove, before = parent->m_pPrev->m_LastMove;
    return last.from == before.to && last.to == before.from;
}

void CountMaterial(const TChessboard& node, TGeneralScorerFacts& g) {
    const uint8_t* n = node.m_aPieceCounts;
    g.nWQ9 = uint8_t(9 * n[CNT_WQ]);
    g.nWR5 = uint8_t(5 * n[CNT_WR]);
    g.nWN = n[CNT_WN];
    g.nWB = n[CNT_WB];
    g.nWP = n[CNT_WP];
    g.nBQ9 = uint8_t(9 * n[CNT_BQ]);
    g.nBR5 = uint8_t(5 * n[CNT_BR]);
    g.nBN = n[CNT_BN];
    g.nBB = n[CNT_BB];
    g.nBP = n[CNT_BP];
}

void FindMainDiagonalPiece(const TChessboard& node, TGeneralScorerFacts& g) {
    g.chDiagonalSquare = 0xFF;
    g.nDiagonalFree = 0;
    if (!node.m_pSearchData || node.m_pSearchData->m_nMainDiagonalSquare > 63) return;
    const uint8_t square = TraceRootPieceSquare(node, node.m_pSearchData->m_nMainDiagonalSquare);
    if (square > 63 || square == node.BlackKingSquare() || !OnSameDiagonal(square, node.BlackKingSquare()))
        return;
    g.chDiagonalSquare = square;
    g.nDiagonalFree = uint8_t(CountFreeSquaresOnBlackKingLine(node, square));
}

uint8_t KingZoneScore(const TChessboard& node) {
    int score = CountWhiteAttacksOnBlackKingZone(node) + CountBlackPiecesNextToBlackKing(node);
    if (BlackKingEdgeBits(node) == 0) score += 4;
    if (BlackKingInCorner(node)) score += 1;
    return uint8_t(score);
}

// The black king's flight squares counted with the king off its square, so
// that a line through it covers the square behind.
uint8_t BlackKingFlightsLifted(TChessboard& node) {
    const int king = node.BlackKingSquare();
    node.m_aBoard[king] = EMPTY;
    const uint8_t flights = CountBlackKingFlightSquares(node);
    node.m_aBoard[king] = BK;
    return flights;
}

void FindQueenAgainstRookLine(TChessboard& node, TGeneralScorerFacts& g) {
    TSearchData& sd = *node.m_pSearchData;
    g.bQueenAgainstRook = sd.m_nMarkedSquare <= 63 && node.m_aPieceCounts[CNT_BR] > 0;
    if (!g.bQueenAgainstRook || node.m_nPlies < 23) return;
    const int limit =
        QueenLineLimit(node.m_nPlies, node.m_aPieceCounts[CNT_BP], node.m_aPieceCounts[CNT_WP]);
    g.nQRLineLength = FindShortestRookWin(node, g.mvQRLine, limit);
    if (g.nQRLineLength != 0) return;
    sd.m_chQueenHuntDefender = int8_t(GetLoneUnprotectedPawnAttacker(node, sd.m_nMarkedSquare));
    if (sd.m_chQueenHuntDefender > 0) {
        g.nQRLineLength = FindShortestTargetWin(node, g.mvQRLine);
        if (g.nQRLineLength == 0) return;
        TMove other{};
        const uint8_t length = FindShortestTargetWinB(node, other);
        if (length != 0 && length <= g.nQRLineLength + 2) {
            g.nQRLineLength = length;
            g.mvQRLine = other;
        }
        return;
    }
    g.nQRLineLength = FindShortestTargetWinMixed(node, g.mvQRLine);
}

// The squares on the diagonals of White's first bishop of the played colour
// where the white king, standing there, would leave the black king a flight
// (it shuts the bishop off the net) are closed to the walk; a bishop that
// cannot reach the black king's zone bars nothing.
void BarBishopNetSquares(TChessboard& node, int8_t* table) {
    const int mode = node.m_nColorPlay & 3;
    int bishop = -1;
    for (int s = 0; s < 64 && bishop < 0; ++s)
        if (node.m_aBoard[s] == WB && (FileOf(s) + RankOf(s) + mode) % 2 == 0) bishop = s;
    if (bishop < 0 || !IsPieceNearBlackKing(node, FileOf(bishop), RankOf(bishop))) return;
    const int king = node.WhiteKingSquare();
    const int8_t kingFile = node.m_chWhiteKingFile, kingRank = node.m_chWhiteKingRank;
    node.m_aBoard[king] = EMPTY;
    for (int df : {-1, 1})
        for (int dr : {-1, 1})
            for (int f = FileOf(bishop) + df, r = RankOf(bishop) + dr; OnBoard(f, r); f += df, r += dr) {
                const int s = SquareOf(f, r);
                if (table[s] != KING_ROUTE_OPEN || node.m_aBoard[s] != EMPTY) continue;
                node.m_aBoard[s] = WK;
                node.m_chWhiteKingFile = int8_t(f);
                node.m_chWhiteKingRank = int8_t(r);
                if (BlackKingHasFlightSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank))
                    table[s] = KING_ROUTE_CLOSED;
                node.m_aBoard[s] = EMPTY;
            }
    node.m_chWhiteKingFile = kingFile;
    node.m_chWhiteKingRank = kingRank;
    node.m_aBoard[king] = WK;
}

} // namespace

int QueenLineLimit(int pliesLeft, int blackPawns, int whitePawns) {
    const int n = (pliesLeft - 4 * std::max(0, blackPawns - whitePawns) - 11) / 2;
    return std::clamp(n, 0, 9);
}

TWhiteKingRoute FindWhiteKingRouteToNet(TChessboard& node) {
    const int blackKing = node.BlackKingSquare();
    const bool oneColour = (node.m_nHeuristics & SH_ONECOLORPLAYPOSSIBLE) != 0;
    const int mode = node.m_nColorPlay & 3;
    int8_t table[64];
    for (int s = 0; s < 64; ++s) {
        bool open;
        if (s == blackKing) {
            open = true;
        } else {
            const uint8_t code = node.m_aBoard[s];
            open = !(IsWhitePiece(code) && code != WK) && !IsSquareAttackedByBlack2(node, FileOf(s), RankOf(s)) &&
                   (KingDistance(s, blackKing) == 1 || !IsSquareForbiddenForKing(node, s));
            // One-colour play keeps the king on the squares of its colour.
            const int parity = (FileOf(s) + RankOf(s)) & 1;
            if (oneColour && ((mode == 1 && parity == 0) || (mode == 2 && parity == 1))) open = false;
        }
        table[s] = open ? KING_ROUTE_OPEN : KING_ROUTE_CLOSED;
    }
    if (oneColour && mode != 0 && (node.m_nHeuristics & SH_KEEPKINGONTHEEDGE))
        BarBishopNetSquares(node, table);
    uint8_t path[64];
    const int8_t length = FindKingRoute(node, node.m_chWhiteKingFile, node.m_chWhiteKingRank,
                                        node.m_chBlackKingFile, node.m_chBlackKingRank, table, path, 0, nullptr, 0xFF);
    if (length < 2) return {};
    return {path[1], uint8_t(length - 1)};
}

bool HasTwoRooksCornerNetShape(const TChessboard& node) {
    if (node.m_chWhiteCheck != -1 || node.m_chBlackCheck != -1 || BlackKingEdgeBits(node) != 0) return false;
    if (g_aEdgeDistance[node.m_chBlackKingFile] > 1 || g_aEdgeDistance[node.m_chBlackKingRank] > 1) return false;
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WR] != 2 || n[CNT_WQ] != 0 || n[CNT_WB] + n[CNT_WN] != 1) return false;
    return n[CNT_BB] + n[CNT_BN] == 1 && n[CNT_BR] == 0 && n[CNT_BQ] == 0;
}

bool IsTwoRooksCornerNet(TChessboard& node) {
    return HasTwoRooksCornerNetShape(node) && CountRooksCuttingBlackKing(node) != 0;
}

void SetUpTwoRooksNet(TChessboard& node, TGeneralScorerFacts& g, bool cornerNet) {
    constexpr uint16_t kTwoRooksNetBit = 0x200;
    g.bTwoRooksNet = false;
    if (!cornerNet) {
        node.m_nFlags114 &= uint16_t(~kTwoRooksNetBit);
        return;
    }
    node.m_nFlags114 |= kTwoRooksNetBit;
    uint8_t rookSquare = 0xFF;
    g.chCutRank = FindRookCutRank(node, rookSquare);
    g.chCutFile = FindRookCutFile(node, rookSquare);
    auto onEdge = [](uint8_t line) { return line == 0 || line == 7; };
    // A cut that does not run along an edge leaves the net off; the flag
    // stays set so that the node is known to have the material for it.
    if (!onEdge(g.chCutRank) || !onEdge(g.chCutFile)) return;
    g.bTwoRooksNet = true;
    g.nNetMeasure = MeasureTwoRooksNet(node, g.chCutFile, g.chCutRank);
}

bool ComputeSlowMateMode(const TChessboard& node, const TGeneralScorerFacts& g) {
    const uint8_t* n = node.m_aPieceCounts;
    const int pieces = n[CNT_WQ] + n[CNT_BQ] + n[CNT_WR] + n[CNT_BR] + n[CNT_WB] + n[CNT_BB] + n[CNT_WN] + n[CNT_BN];
    const int heavy = n[CNT_WQ] + n[CNT_BQ] + n[CNT_WR] + n[CNT_BR];
    const uint8_t depth = node.m_pSearchData ? node.m_pSearchData->m_nForcedMateDepth : 0;
    int limit = 41;
    if (node.m_nHeuristics & SH_SWEEPINGWHITEROOK)
        limit = 15;
    else if ((node.m_nHeuristics & SH_FINDFORCEDMATE) && depth >= 5 && pieces >= 9 && heavy >= 4)
        limit = 21;
    if (limit < node.m_nPlies || g.chSafePromotionPawn != 0xFF) return false;
    if (n[CNT_WQ] > 0 && node.m_chBlackKingRank >= 6 && KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()) < 3 &&
        HasFreeSeventhRankPawnNearBlackKing(node))
        return false;
    SquareList23 defenders{}, attackers{};
    if (CollectBlackDefendersOfKingZone(node, true, defenders) > 0) return true;
    return CollectAttackersOfBlackKingZone(node, attackers) < 3;
}

void CollectGeneralScorerFacts(TChessboard& node, int count, const TMove* moves, const WhiteMoveSortFacts&,
                               TGeneralScorerFacts& g) {
    const uint32_t heuristics = node.m_nHeuristics;
    const TChessProblem* problem = node.m_pProblem;

    g.aPinnedWhitePieces.Clear();
    ListPinnedWhitePieces(node, g.aPinnedWhitePieces);
    g.nPinnedWhitePieces = uint8_t(g.aPinnedWhitePieces.Count());

    g.chFirstBlackPawn = 0xFF;
    g.chFirstBlackPawnRank = 8;
    for (int s = 0; s < 64; ++s)
        if ((node.m_aBoard[s] & ~BLOCKED_PAWN_MARK) == BP) {
            g.chFirstBlackPawn = uint8_t(s);
            g.chFirstBlackPawnRank = uint8_t(RankOf(s));
            break;
        }

    g.bSafeMode = node.m_nRelaxStage >= 2 || (problem && problem->m_bSafeMode.load() != 0);
    g.bLastMoveTookMarked = LastMoveTookMarked(node);
    g.chSafePromotionPawn = FindSafePromotionPawn(node);

    g.bHasSafeCheck = HasUnanswerableCheck(node);
    g.bLastMoverLoose = IsLastMoverLoose(node);
    const uint8_t* n = node.m_aPieceCounts;
    g.bLoneWhiteBishop = n[CNT_WB] == 1 && n[CNT_WQ] == 0 && n[CNT_WR] == 0 && n[CNT_WN] == 0 && n[CNT_WP] == 0;
    g.nKingRingDefence = CountWhiteCoverOfBlackKingZone(node);

    g.chDiagonalSquare = 0xFF;
    g.nDiagonalFree = 0;
    if (heuristics & SH_DONTLEAVEMAINDIAGONAL) FindMainDiagonalPiece(node, g);

    g.nRookShuffle = BlackMovedBack(node) ? FindWhiteRookShuffle(node) : 0;

    g.chSweepTarget = -1; // none without the sweeping rook
    g.bWhiteCanWinPiece = false;
    if (heuristics & SH_SWEEPINGWHITEROOK) {
        g.chSweepTarget = FindSweepingRookTarget(node);
        g.bWhiteCanWinPiece = CanWhiteWinBlackPiece(node);
    }

    g.bWhiteCaptureInCheck = HasWhiteCaptureInCheck(node, moves, count);

    g.chRouteSteps = -1;
    g.chRouteFirstStep = 0xFF;
    if ((heuristics & SH_AREKINGSNEAR) && (heuristics & SH_ONECOLORPLAYPOSSIBLE)) {
        const TWhiteKingRoute route = FindWhiteKingRouteToNet(node);
        g.chRouteSteps = int8_t(route.nSteps);
        g.chRouteFirstStep = route.chFirstStep;
    }

    SetUpTwoRooksNet(node, g, IsTwoRooksCornerNet(node));
    g.bRemembered = false;

    g.nKingZoneScore = KingZoneScore(node);
    g.nBlackKingFlights = BlackKingFlightsLifted(node);
    CountMaterial(node, g);
    g.nKingZoneAttack = ScoreWhitePressureOnKingZone(node);
    g.bSlowMateMode = ComputeSlowMateMode(node, g);

    g.bQueenAgainstRook = false;
    g.nQRLineLength = 0;
    g.mvQRLine = TMove{};
    if (node.m_pSearchData) FindQueenAgainstRookLine(node, g);
}
