#include "search/seasnake/king_route_squares.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "search/heuristics/kings/king_placement.h"
#include "chess/predicates/kings/king_route.h"
#include "chess/queries/reach_tests.h"

#include "problems/problem.h"
#include "search/heuristics/kings/sea_snake_squares.h"
#include "search/heuristics/kings/sea_snake_patterns.h"

namespace {

// White passes on the node's child record even in check, and is then taken
// out of check.
TChessboard& PassForWhite(TChessboard& node) {
    TChessboard& pass = ChildOnNextRecord(node);
    MakeWhiteNullMove(pass);
    pass.m_chWhiteCheck = -1;
    return pass;
}

// The placement test of a form: form 0 is the placement test itself (the
// generator's gate before a king capture of the pendulum piece), the deeper
// ones the placement forms with their own answers.
template <int Form>
bool PlacementTest(TChessboard& node, int file, int rank, const SeaSnakeRecord& route, SquareList23* list) {
    return TestWhiteKingPlacement<Form + 1>(node, file, rank, route, list, 0, nullptr);
}

// The black pawn on `pawn` attacks `square` (diagonally below it) without
// being pinned off that diagonal against its king.
bool PawnAttacksFreely(const TChessboard& node, int pawn, int square) {
    if (!IsBlackPawnCode(node.m_aBoard[pawn])) return false;
    return !MoveExposesBlackKing(node, FileOf(pawn), RankOf(pawn), FileOf(square), RankOf(square));
}

bool AttackedWithKingLifted(TChessboard& node, int file, int rank) {
    return IsSquareAttackedByBlackWithout(node, file, rank, node.WhiteKingSquare()) != 0;
}

} // namespace

template <int Form>
uint8_t ExpandKingRouteSquares(TChessboard& node, int file, int rank, const SeaSnakeRecord& route,
                               SquareList23* list, uint8_t* flag) {
    if (node.WhiteToMove()) {
        if (node.m_nPlies < 2) return 0;
        return ExpandKingRouteSquares<Form>(PassForWhite(node), file, rank, route, list, flag);
    }
    if (flag) *flag = 0;
    const int square = SquareOf(file, rank);
    const uint8_t code = node.m_aBoard[square];
    const bool guardOnPendulum = square == route.m_chPendulumSquare1 && code == route.m_chPendulumPiece;
    if (code != EMPTY && code != WK && !IsBlackPawnCode(code) && !guardOnPendulum) return 0;
    if (!AttackedWithKingLifted(node, file, rank)) return PlacementTest<Form>(node, file, rank, route, list);
    if (!flag || rank >= 6 || node.m_aPieceCounts[CNT_BP] == 0) return 0;

    // The black pawns diagonally above, when the first unpinned one exists.
    int pawns[2];
    int count = 0;
    const int left = OnBoard(file - 1, rank + 1) ? square + 7 : -1;
    const int right = OnBoard(file + 1, rank + 1) ? square + 9 : -1;
    const bool leftFree = left >= 0 && PawnAttacksFreely(node, left, square);
    const bool rightFree = right >= 0 && PawnAttacksFreely(node, right, square);
    if (!leftFree && !rightFree) return 0;
    for (int pawn : {left, right})
        if (pawn >= 0 && IsBlackPawnCode(node.m_aBoard[pawn])) pawns[count++] = pawn;

    {
        TLiftedPiece first(node, pawns[0]);
        if (count == 2) {
            TLiftedPiece second(node, pawns[1]);
            if (AttackedWithKingLifted(node, file, rank)) return 0;
        } else if (AttackedWithKingLifted(node, file, rank)) {
            return 0;
        }
    }
    for (int i = 0; i < count; ++i) {
        const int pawn = pawns[i];
        if (IsSquareAttackedByBlack(node, FileOf(pawn), RankOf(pawn))) return 0;
        SquareList23 local;
        local.Clear();
        uint8_t localFlag = 0;
        if (!ExpandKingRouteSquares<Form>(node, FileOf(pawn), RankOf(pawn), route, &local, &localFlag))
            return 0;
    }
    SquareList23 local;
    local.Clear();
    uint8_t localFlag = 0;
    {
        TLiftedPiece first(node, pawns[0]);
        if (count == 2) {
            TLiftedPiece second(node, pawns[1]);
            *flag = ExpandKingRouteSquares<Form>(node, file, rank, route, &local, &localFlag);
        } else {
            *flag = ExpandKingRouteSquares<Form>(node, file, rank, route, &local, &localFlag);
        }
    }
    return 0;
}

template <int Form>
void BuildKingRouteSquareMap(TChessboard& node, SeaSnakeRecord& route, KingRouteOutputMap& openedMap,
                             int8_t* squareMap) {
    const uint8_t a = route.m_chPendulumSquare2, b = route.m_chPendulumSquare1,
                  target = route.m_chApproachSquare;
    std::memset(squareMap, KING_ROUTE_AFTER_PAWNS, 64);
    if (target < 64) squareMap[target] = KING_ROUTE_OPEN;
    if (a < 64) squareMap[a] = KING_ROUTE_CLOSED;
    if (b < 64) squareMap[b] = KING_ROUTE_CLOSED;
    TChessProblem* problem = node.m_pProblem;
    SquareList23 opened;
    opened.Clear();
    if (problem && !problem->m_SeaSnakeOnlyAfter->empty()) AddSeaSnakeSetSquares(node, opened);

    KingRouteOutputMap waiting;
    for (int file = 0; file < 8; ++file)
        for (int rank = 0; rank < 8; ++rank) {
            const int s = SquareOf(file, rank);
            if (opened.Contains(uint8_t(s))) {
                squareMap[s] = KING_ROUTE_OPEN;
                continue;
            }
            if (s == a || s == b || s == target) continue;
            SquareList23 list;
            list.Clear();
            uint8_t flag = 0;
            const uint8_t d = ExpandKingRouteSquares<Form>(node, file, rank, route, &list, &flag);
            squareMap[s] = int8_t(d);
            if (d != 1 && flag) {
                squareMap[s] = KING_ROUTE_AFTER_PAWNS;
            } else if (d == 1 && list.Count() > 0) {
                squareMap[s] = KING_ROUTE_CLOSED;
                waiting[uint8_t(s)] = list;
            }
        }
    JoinWaitingKingRouteSquares(node, squareMap, waiting, target, openedMap);

    route.m_chTurnBackSquare = NO_SQUARE;
    // A stop or hand-over may have cut the square tests short, and the cache
    // would keep that map for the rest of the solve: it is neither stored nor used.
    if (!problem || !MayKingRouteSearchGoOn(node)) return;
    problem->m_PositionCache.Store(&node, squareMap, a, b, target, openedMap);
    if (TPositionCacheEntryPtr entry = FindInPositionCache(problem->m_PositionCache, &node, a, b))
        route.m_chTurnBackSquare = DeepenKingRouteStep(node, *entry, target);
}

template uint8_t ExpandKingRouteSquares<0>(TChessboard&, int, int, const SeaSnakeRecord&, SquareList23*,
                                           uint8_t*);
template uint8_t ExpandKingRouteSquares<1>(TChessboard&, int, int, const SeaSnakeRecord&, SquareList23*,
                                           uint8_t*);
template uint8_t ExpandKingRouteSquares<2>(TChessboard&, int, int, const SeaSnakeRecord&, SquareList23*,
                                           uint8_t*);
template uint8_t ExpandKingRouteSquares<3>(TChessboard&, int, int, const SeaSnakeRecord&, SquareList23*,
                                           uint8_t*);
template void BuildKingRouteSquareMap<1>(TChessboard&, SeaSnakeRecord&, KingRouteOutputMap&, int8_t*);
template void BuildKingRouteSquareMap<2>(TChessboard&, SeaSnakeRecord&, KingRouteOutputMap&, int8_t*);
template void BuildKingRouteSquareMap<3>(TChessboard&, SeaSnakeRecord&, KingRouteOutputMap&, int8_t*);
