#include "search/analysers/candidate/root_preanalysis.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "chess/board/attacks.h"
#include "chess/board/lines.h"
#include "chess/board/position_cache.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/free_diagonals.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "search/seasnake/king_route_squares.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/queries/square_finders.h"
#include "problems/problem.h"
#include "search/heuristics/kings/sea_snake_patterns.h"
#include "search/seasnake/detection.h"
#include "search/seasnake/route_tracing.h"

uint8_t CountRookMovesFromSquare(const TChessboard& node, int square) {
    return CountLineMovesFromSquare(node, square, false, WHITE);
}

uint8_t CountBishopMovesFromSquare(const TChessboard& node, int square) {
    return CountLineMovesFromSquare(node, square, true, WHITE);
}

bool CanReachZoneAlongDiagonal(const uint8_t* board, int a, int b) {
    if (a < 0 || a > 63 || b < 0 || b > 63) return false;
    const int bf = FileOf(b), br = RankOf(b);
    const int L = std::max(0, bf - 3), R = std::min(7, bf + 3), B = std::max(0, br - 3), T = std::min(7, br + 3);
    const int x = FileOf(a), y = RankOf(a);
    const int dx = x < L ? L - x : x > R ? x - R : 0;
    const int dy = y < B ? B - y : y > T ? y - T : 0;
    const int n = std::max(dx, dy);
    if (n <= 1) return true;
    const int k = n - 1;
    // The first k squares from a in the direction are on the board and empty.
    auto freePath = [&](int df, int dr) {
        if (df > 0) return dr > 0 ? IsDiagonalPathFree(board, x, y, k) : IsDiagonalPathFreeDownRight(board, x, y, k);
        return dr > 0 ? IsDiagonalPathFreeUpLeft(board, x, y, k) : IsDiagonalPathFreeDownLeft(board, x, y, k);
    };
    auto shape = [&](int F, int G) { return std::abs(std::abs(x - F) - std::abs(y - G)) <= 3; };
    auto tryDir = [&](int df, int dr, int F, int G) { return shape(F, G) && freePath(df, dr); };
    if (x <= L + 1) {
        if (y <= B + 1) return tryDir(1, 1, L, B);
        if (y >= T - 1) return tryDir(1, -1, L, T);
        return tryDir(1, 1, L, T) || tryDir(1, -1, L, B);
    }
    if (x >= R - 1) {
        if (y <= B + 1) return tryDir(-1, 1, R, B);
        if (y >= T - 1) return tryDir(-1, -1, R, T);
        return tryDir(-1, 1, R, T) || tryDir(-1, -1, R, B);
    }
    if (y >= T - 1) return tryDir(1, -1, R, T) || tryDir(-1, -1, L, T);
    return tryDir(1, 1, R, B) || tryDir(-1, 1, L, B);
}

bool HasUsefulBishopStep(const TChessboard& node, int square) {
    if (square < 0 || square > 63) return false;
    const bool white = node.m_aBoard[square] == WB;
    const int sf = FileOf(square), sr = RankOf(square);
    const int blackKing = node.BlackKingSquare();
    static constexpr int kSteps[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto& step : kSteps) {
        const int f = sf + step[0], r = sr + step[1];
        if (f < 0 || f > 7 || r < 0 || r > 7) continue;
        const int s = r * 8 + f;
        if (KingDistance(s, blackKing) == 1) return true;
        if (f < 2 || f > 5 || r < 2 || r > 5) continue;
        const uint8_t code = node.m_aBoard[s];
        if (white ? IsWhitePiece(code) : IsBlackPiece(code)) continue;
        const bool exposes = white ? MoveExposesWhiteKing(node, sf, sr, f, r) : MoveExposesBlackKing(node, sf, sr, f, r);
        if (!exposes) return true;
    }
    return false;
}

uint8_t CountWhiteReachesNearBlackKing(const TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    uint8_t sum = 0;
    for (int f = std::max(0, kf - 2); f <= std::min(7, kf + 2); ++f)
        for (int r = std::max(0, kr - 2); r <= std::min(7, kr + 2); ++r) {
            if (f == kf && r == kr) continue;
            uint8_t found[32];
            sum = uint8_t(sum + FindPiecesReachingSquare(node, f, r, found));
        }
    return sum;
}

uint8_t CountQuietMateThreats(TChessboard& node, int count, const TMove* moves) {
    uint8_t threats = 0;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = *NextStackRecord(node);
        child = node;
        child.m_pPrev = &node;
        TMove move = moves[i];
        if (!MakeWhiteMove<false>(child, move)) continue;
        if (child.m_chBlackCheck != -1 || IsMovedWhitePieceEnPrise(child)) continue;
        if (PassAndTestMateInOneIfStuck(child) || PassAndTestMateInTwo(child)) ++threats;
    }
    return threats;
}

void PrepareSeaSnakeRootData(TChessboard& node) {
    TChessProblem* problem = node.m_pProblem;
    if (!problem || !node.m_pSearchData) return;
    TSearchData& sd = *node.m_pSearchData;
    const SeaSnakeRecord& record = sd.m_SeaSnake;
    if (record.m_chPendulumSquare2 == 255 || record.m_chPendulumSquare1 == 255) return;
    if (FindInPositionCache(problem->m_PositionCache, &node, record.m_chPendulumSquare2, record.m_chPendulumSquare1))
        return;
    TSeaSnakeCandidateMap candidates;
    if (sd.m_bSeaSnakeState) {
        const int whiteKing = node.WhiteKingSquare();
        int triangle = 255;
        if (node.WhiteToMove() && KingDistance(whiteKing, node.BlackKingSquare()) <= 2)
            triangle = FindWhiteKingTriangleSquare(node);
        // The king only goes to an empty square, so nothing is lost on the way back.
        const bool moved = triangle < 64 && !node.m_aBoard[triangle];
        if (moved) {
            node.m_aBoard[whiteKing] = EMPTY;
            PutPiece(node, triangle, WK);
        }
        SeaSnakeRecord route;
        ClearSeaSnakeRecord(route);
        TSeaSnakeTraceLists lists;
        ClearSeaSnakeTraceLists(lists);
        if (!(moved && IsAttackedByWhite(node, node.m_chBlackKingFile, node.m_chBlackKingRank)))
            TraceSeaSnakeRoute(node, route, 9, lists, 0);
        if (moved) {
            node.m_aBoard[triangle] = EMPTY;
            PutPiece(node, whiteKing, WK);
        }
        if (route.m_chPendulumSquare2 < 64) {
            route.m_chPendulumPiece = node.m_aBoard[route.m_chPendulumSquare2];
            const uint8_t second = route.m_chPendulumSquare1;
            if ((second < 64 && IsWhitePiece(node.m_aBoard[second])) ||
                IsBlackMovelessWithoutPiece(node, route.m_chPendulumSquare2))
                route.m_chPendulumSquare2 = route.m_chPendulumSquare1 = 255;
        }
        // The white pieces tied to their posts are the candidate squares.
        SquareList23 untiedPawns{};
        std::vector<SeaSnakeWalkItem> walk;
        FindSeaSnakeCandidates(node, route, lists.m_Tied, lists.m_PawnScan, untiedPawns, lists.m_Free, candidates,
                               walk);
        sd.m_SeaSnakeSquares1 = lists.m_Tied;
    }
    // The squares Black leaves to the white king along the record's route go
    // into the problem's position cache, so the search starts from the root's
    // route map; the opened squares of this pass are not kept.
    int8_t mask[64];
    for (int s = 0; s < 64; ++s) {
        SquareList23 scratch;
        scratch.m_nCount = 0;
        mask[s] = !IsSquareAttackedByBlack(node, FileOf(s), RankOf(s)) &&
                          ExpandKingRouteSquares<1>(node, FileOf(s), RankOf(s), record, &scratch, nullptr)
                      ? 1
                      : 0;
    }
    KingRouteOutputMap opened;
    problem->m_PositionCache.StoreIfAbsent(&node, mask, record.m_chPendulumSquare2, record.m_chPendulumSquare1,
                                           record.m_chApproachSquare, opened);
    problem->m_SeaSnakeGuardMap = std::move(candidates);
}
