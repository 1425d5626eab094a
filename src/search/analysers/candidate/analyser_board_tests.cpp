#include "search/analysers/candidate/analyser_board_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/queries/covering_finders.h"
#include "chess/queries/reach_tests.h"

namespace {

bool OnEdge(int square) {
    const int f = FileOf(square), r = RankOf(square);
    return f == 0 || f == 7 || r == 0 || r == 7;
}

// The target of the route from the pawn on `square`, or -1 when the route
// does not exist (the push square taken, nothing black to capture).
int RouteTarget(const TChessboard& node, int square, TPromotionRoute route) {
    const uint8_t* a = node.m_aBoard;
    const int f = FileOf(square);
    auto capturable = [&](int t) { return IsBlackPiece(a[t]) && a[t] != BK; };
    switch (route) {
    case TPromotionRoute::Push:
        return a[square + 8] == EMPTY ? square + 8 : -1;
    case TPromotionRoute::CaptureLeft:
        return f > 0 && capturable(square + 7) ? square + 7 : -1;
    case TPromotionRoute::CaptureRight:
        return f < 7 && capturable(square + 9) ? square + 9 : -1;
    }
    return -1;
}

// The capture and push tests of the route rule for the pawn on `square` and the target.
bool RouteIsSafe(TChessboard& node, int square, int target, bool capture, bool support) {
    bool safe = false, supported = false;
    {
        TLiftedPiece pawn(node, square);
        safe = IsSquareSafeFromBlack(node, target);
        if (!safe && capture && support &&
            CanWhitePawnCaptureOnSquare(node, FileOf(target), RankOf(target))) {
            const int other = target == square + 7 ? square - 2 : square + 2;
            TLiftedPiece second(node, other);
            uint8_t attackers[32];
            supported = ListBlackAttackersOfSquare2(node, FileOf(target), RankOf(target), attackers) <= 1;
        }
    }
    if (safe) return PinAllowsMove(node, true, square, target);
    return supported;
}

} // namespace

bool IsSquareSafeFromBlack(TChessboard& node, int square) {
    return !CanBlackTakeOnSquare(node, FileOf(square), RankOf(square));
}

bool IsPromotionRouteSafe(TChessboard& node, int square, TPromotionRoute route) {
    const int target = RouteTarget(node, square, route);
    if (target < 0) return false;
    return RouteIsSafe(node, square, target, route != TPromotionRoute::Push, true);
}

bool HasWhitePromotionThreat(TChessboard& node) {
    const uint8_t* a = node.m_aBoard;
    const int check = node.m_chWhiteCheck;
    // The seventh rank only: a pawn elsewhere has no route onto the eighth.
    for (int s = 48; s < 56; ++s) {
        if (a[s] != WP) continue;
        if (check == -1) {
            for (TPromotionRoute route :
                 {TPromotionRoute::Push, TPromotionRoute::CaptureLeft, TPromotionRoute::CaptureRight})
                if (IsPromotionRouteSafe(node, s, route)) return true;
            continue;
        }
        const int f = FileOf(s);
        if (check == 64 || RankOf(check) != 7) continue;
        if ((f > 0 && check == s + 7) || (f < 7 && check == s + 9))
            if (RouteIsSafe(node, s, check, true, false)) return true;
    }
    return false;
}

bool IsStoppedBlackPawn(const TChessboard& node, int square, bool first) {
    const uint8_t* a = node.m_aBoard;
    if (first && (a[square] & ~BLOCKED_PAWN_MARK) != BP) return false;
    if (RankOf(square) == 0) return false;
    const int f = FileOf(square), b = square - 8;
    if (a[b] == EMPTY && !IsStoppedBlackPawn(node, b, false)) return false;
    if (f > 0 && IsWhitePiece(a[b - 1]) && !IsWhitePiece(a[square - 1]) &&
        !IsStoppedBlackPawn(node, b - 1, false))
        return false;
    if (f == 7) return true;
    if (IsWhitePiece(a[b + 1]) && !IsWhitePiece(a[square + 1])) return IsStoppedBlackPawn(node, b + 1, false);
    return true;
}

bool IsMinorPieceLeavingEdge(const TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    if (!parent) return false;
    const int a = node.m_LastMove.from, b = node.m_LastMove.to;
    if (a > 63 || b > 63 || a == b || !OnEdge(a) || OnEdge(b)) return false;
    const uint8_t piece = node.m_aBoard[b];
    if (piece != BB && piece != BN) return false;
    if (IsSquareAttackedByBlack(*parent, FileOf(a), RankOf(a))) return false;
    if (!IsSquareAttackedByBlack(node, FileOf(b), RankOf(b))) return false;
    if (piece == BN) return true;
    // The bishop stands on both squares, so its open neighbours are those without a black piece.
    return CountOpenDiagonalNeighbours(*parent, a) == 1 && CountOpenDiagonalNeighbours(node, b) > 1;
}

uint8_t FindFigureSlot(const TChessboard& node, int square) {
    for (int k = 0; k < 8; ++k)
        if (node.m_aFigureSquares[k] == square) return uint8_t(k);
    return 0xFF;
}

bool IsExtraListedFigure(const TChessboard& node, int square) {
    const TSearchData& sd = *node.m_pSearchData;
    for (int k = 0; k < sd.m_nUnblockFigures && k < 8; ++k)
        if (node.m_aFigureSquares[k] == square)
            return sd.m_aExtraUnblockSquares.Contains(sd.m_aUnblockSquares[k]);
    return false;
}

bool IsForcedMateModeAbove3(const TChessboard& node) {
    return (node.m_nHeuristics & SH_FINDFORCEDMATE) && node.m_pSearchData->m_nFFMMode > 3;
}

