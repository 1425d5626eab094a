#include "search/analysers/pawns/pawn_route_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/checks/line_capture_predicates.h"
#include "search/forcing/forcing_moves.h"
#include "chess/predicates/kings/king_route.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "search/analysers/pawns/pawn_races.h"
#include "chess/predicates/pawns/promotion_tests.h"
#include "search/probes/analyser_board_tests.h"

namespace {

// A legal capture (2) or only the quick tests (1).
uint8_t LegalCaptureStatus(TChessboard& node, int square) {
    return CanWhiteCaptureOn(node, FileOf(square), RankOf(square)) ? RUNNER_TAKEN : RUNNER_QUICK_ONLY;
}

// White takes the black pawn on `square` en passant: it has just made its
// double step onto the fifth rank, White is to move and a white pawn beside it
// may take without exposing the white king.
bool EnPassantTakes(const TChessboard& node, int square) {
    const TMove& last = node.m_LastMove;
    if (RankOf(square) != 4 || !node.m_pPrev || last.to != square || last.from != square + 16 ||
        !node.WhiteToMove())
        return false;
    const int f = FileOf(square);
    for (int side : {-1, 1}) {
        if (f + side < 0 || f + side > 7 || node.m_aBoard[square + side] != WP) continue;
        if (!TestWhiteMovePin(node, MakeMove4(square + side, square + 8))) return true;
    }
    return false;
}

template <bool Captures>
void Classify(TChessboard& node, SquareList23& runners, uint8_t* status, SquareList23& stopped) {
    for (int s = 0; s < 64; ++s) {
        if (!IsBlackPawnCode(node.m_aBoard[s])) continue;
        uint8_t flag = 0;
        if (!TestBlackPawnRun(node, FileOf(s), RankOf(s), &flag)) {
            if (flag == 1) stopped.Add(uint8_t(s));
            continue;
        }
        if constexpr (Captures) {
            const bool quick = IsQuicklyTakenByWhite(node, s);
            uint8_t st = RUNNER_NOT_TAKEN;
            const bool checkedElsewhere = node.m_chWhiteCheck != -1 && node.m_chWhiteCheck != s;
            if (quick || (!checkedElsewhere && EnPassantTakes(node, s))) st = LegalCaptureStatus(node, s);
            status[runners.Count()] = st;
        }
        runners.Add(uint8_t(s));
    }
}

// The obstacles in front of the white pawn on `square`, up to the eighth rank;
// the black king's own square counts as a black piece, not as a controlled one.
int ObstacleScore(const TChessboard& node, int square) {
    const int f = FileOf(square), blackKing = node.BlackKingSquare();
    int score = 0;
    for (int r = RankOf(square) + 1; r <= 7; ++r) {
        const int s = SquareOf(f, r);
        if (IsSquareAttackedByBlack2(node, f, r) ||
            (KingDistance(s, blackKing) == 1 && !IsAttackedByWhite(node, f, r)))
            score += 4;
        const uint8_t code = node.m_aBoard[s];
        if (IsWhitePiece(code))
            score += 1;
        else if (IsBlackPiece(code))
            score += 2;
    }
    return score;
}

// Black's remaining moves onto or towards the square each give up the last
// guard of the promotion square of one of White's seventh-rank pawns.
bool EveryMoveLetsPawnPromote(TChessboard& node, const TMove* moves, int count) {
    if (!node.m_aPieceCounts[CNT_WP]) return false;
    int pawns[8], n = 0;
    for (int s = 48; s < 56; ++s)
        if (node.m_aBoard[s] == WP) pawns[n++] = s;
    if (!n) return false;
    for (int i = 0; i < count; ++i) {
        bool lets = false;
        for (int k = 0; k < n && !lets; ++k)
            lets = DoesMoveAbandonPromotionSquare(node, moves[i], pawns[k]);
        if (!lets) return false;
    }
    return true;
}

} // namespace

bool IsQuicklyTakenByWhite(TChessboard& node, int square) {
    const int f = FileOf(square), r = RankOf(square);
    const int check = node.m_chWhiteCheck;
    if (KingDistance(node.WhiteKingSquare(), square) <= 1) {
        uint8_t* a = node.m_aBoard;
        const int king = node.WhiteKingSquare();
        a[king] = EMPTY;
        const bool defended = IsSquareAttackedByBlack(node, f, r);
        a[king] = WK;
        if (!defended) return true;
    }
    if (check != -1 && check != square) return false;
    uint8_t capturer;
    return CanWhiteCaptureOnSquare(node, f, r, capturer) != 0;
}

void ClassifyRunningBlackPawns(TChessboard& node, SquareList23& runners, uint8_t* status,
                               SquareList23& stopped) {
    Classify<false>(node, runners, status, stopped);
}

void ClassifyRunningBlackPawnsWithCaptures(TChessboard& node, SquareList23& runners, uint8_t* status,
                                           SquareList23& stopped) {
    Classify<true>(node, runners, status, stopped);
}

uint8_t FindMostAdvancedFreeWhitePawn(TChessboard& node) {
    int last = -1;
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == WP) last = s;
    if (last < 0) return NO_SQUARE;
    const int rank = RankOf(last);
    int pawnsOnRank = 0;
    for (int f = 0; f < 8; ++f)
        if (node.At(f, rank) == WP) ++pawnsOnRank;
    if (pawnsOnRank == 1) return uint8_t(last);
    int best = -1, bestScore = 0;
    for (int f = 7; f >= 0; --f) {
        const int s = SquareOf(f, rank);
        if (node.m_aBoard[s] != WP) continue;
        const int score = ObstacleScore(node, s);
        if (best < 0 || score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    return uint8_t(best);
}

uint8_t FindWhiteKingRouteStepWithPromotions(TChessboard& node) {
    const uint8_t step = FindWhiteKingRouteToBlackKing(node);
    if (step < 128) return step;
    const uint8_t* a = node.m_aBoard;
    const SquareList64& excluded = node.m_pSearchData->m_RouteExcludedSquares;
    const int blackKing = node.BlackKingSquare();
    int8_t allowed[64];
    for (int s = 0; s < 64; ++s) {
        const int f = FileOf(s), r = RankOf(s);
        if (IsWhitePiece(a[s]) && a[s] != WK)
            allowed[s] = KING_ROUTE_CLOSED;
        else if (s == blackKing)
            allowed[s] = KING_ROUTE_OPEN;
        else if (excluded.Contains(uint8_t(s)))
            allowed[s] = KING_ROUTE_CLOSED;
        else if (IsSquareAttackedByBlack2(node, f, r))
            allowed[s] = TestWhitePawnPromotionSquare(node, s) ? KING_ROUTE_OPEN : KING_ROUTE_CLOSED;
        else {
            TMove moves[256];
            int n = ListBlackApproachMoves(node, f, r, moves);
            n = RemoveMovesNearSquare(moves, n, blackKing, s);
            allowed[s] =
                n == 0 || EveryMoveLetsPawnPromote(node, moves, n) ? KING_ROUTE_OPEN : KING_ROUTE_CLOSED;
        }
    }
    uint8_t route[64];
    const int8_t length =
        FindKingRoute(node, node.m_chWhiteKingFile, node.m_chWhiteKingRank, node.m_chBlackKingFile,
                      node.m_chBlackKingRank, allowed, route, 0, nullptr, 255);
    return length > 0 ? route[1] : NO_SQUARE;
}
