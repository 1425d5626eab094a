// The predicates of the special-heuristics test and of the sea-snake
// analysis lift pieces, move the kings and the pendulum piece for a moment
// and play moves on the stack records below the node; every one of them
// leaves the node exactly as it found it. Run over the published perft
// positions, their children and some published directmates.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/line_pin_tests.h"
#include "chess/predicates/heuristic_tests/cutoff_predicates.h"
#include "chess/predicates/kings/sea_snake_lines.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "search/analysers/candidate/analyser_predicates.h"
#include "search/heuristics/kings/king_approach.h"
#include "search/heuristics/kings/king_edge_predicates.h"
#include "search/heuristics/kings/king_placement.h"
#include "search/seasnake/king_route_squares.h"
#include "search/heuristics/kings/sea_snake_patterns.h"
#include "search/heuristics/kings/sea_snake_squares.h"
#include "search/heuristics/logging_test_predicates.h"
#include "chess/predicates/mobility/black_piece_immobility.h"
#include "search/heuristics/mobility/mobility_counts.h"
#include "chess/predicates/mobility/shut_in_pieces.h"
#include "search/heuristics/mobility/piece_freedom.h"
#include "search/heuristics/mobility/unblock_figure_predicates.h"
#include "search/heuristics/pawns/global_register_reduction.h"
#include "search/heuristics/pawns/promoted_piece_predicates.h"
#include "search/heuristics/pawns/promotion_race.h"
#include "search/heuristics/pawns/safe_promotion.h"
#include "search/heuristics/relaxation_predicates.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"
#include "support/perft_positions.h"
#include "support/shared_data.h"

namespace search_heuristics_heuristic_predicates_keep_node_test {

namespace {

struct TKeepNode {
    int calls = 0;
    std::vector<std::string> failures;

    void Check(TChessboard& node, const std::string& name, const std::function<void()>& call) {
        TNodeSnapshot before(node);
        call();
        ++calls;
        const std::string diff = before.Differences(node);
        if (!diff.empty() && failures.size() < 10) failures.push_back(name + ": " + diff);
    }

    // A sea-snake description around the first black officer found: its
    // square and a free neighbour as the pendulum squares.
    static SeaSnakeRecord DescriptionOf(const TChessboard& n) {
        SeaSnakeRecord r;
        ClearSeaSnakeRecord(r);
        for (int s = 0; s < 64; ++s) {
            const uint8_t code = n.m_aBoard[s];
            if (code != BB && code != BR && code != BQ && code != BN) continue;
            for (int t = 0; t < 64; ++t)
                if (KingDistance(s, t) == 1 && n.m_aBoard[t] == EMPTY) {
                    r.m_chPendulumSquare2 = uint8_t(s);
                    r.m_chPendulumSquare1 = uint8_t(t);
                    r.m_chPendulumPiece = code;
                    r.m_chApproachSquare = uint8_t(t);
                    return r;
                }
        }
        return r;
    }

    void AllPredicates(TChessboard& n, bool expensive) {
        const bool white = n.WhiteToMove();
        const SeaSnakeRecord record = DescriptionOf(n);
        SquareList23 list{}, guards{}, excluded{};
        SquareList64 ignored{}, listed{};
        for (int s = 0; s < 64; ++s) {
            const int f = FileOf(s), r = RankOf(s);
            const uint8_t code = n.m_aBoard[s];
            Check(n, "square " + std::to_string(s), [&] {
                IsBlackPieceImmobile(n, s, true, true);
                IsBlackPieceImmobile(n, s, false, true);
                IsSquareLostToBlackPawnOrBishop(n, f, r);
                FindDiagonalSquareNextToBlackKing(n, s);
                IsSquareNextToUnblockFigure(n, s);
                HasHemmedWhiteAttacker(n, f, r);
                FindUnlistedWhitePawnGuard(n, f, r, list);
                IsSquareHeldByBlack(n, f, r, excluded, guards, ignored);
                uint8_t single = 0;
                IsSquareCoveredByLeastValuableAttacker(n, f, r, f, r, single, guards);
                IsSquareOnWhiteMajorLine(n, f, r);
                HasNonBlackNeighbourSquare(n, f, r);
                AddSquaresAttackedByPiece(n, s, list);
                FindPromotablePawnNextToSquare(n, s);
                uint8_t closed = 0;
                if (code == WP) IsWhitePawnLineFree(n, s, closed);
                if (IsWhitePiece(code)) {
                    IsWhitePieceMobile(n, f, r);
                    IsWhitePieceImmobile(n, s);
                    if (code == WB || code == WR) IsLinePieceFlanked(n, f, r, FileOf(n.BlackKingSquare()), r);
                }
                if (IsBlackPiece(code) && code != BK) {
                    for (int t = 0; t < 64; t += 9) IsBlackMoveToSquareSafe(n, s, t);
                    IsOnLineToBlackKing(n, f, r, f, r > 0 ? r - 1 : r + 1, (s + 9) & 63);
                    if (code == BB) {
                        SquareList23 squares{};
                        TMoveList moves;
                        if (white && n.m_nPlies > 2)
                            IsBlackBishopTrapped(n, f, r, squares, moves, guards, excluded, ignored);
                        FindLinePieceSeaSnakeSquare(n, s, nullptr, excluded);
                    }
                    if (code == BR || code == BQ) FindLinePieceSeaSnakeSquare(n, s, &list, excluded);
                    if ((code & ~BLOCKED_PAWN_MARK) == BP) CanBlackPawnRunThrough(n, s);
                    IsBlackMovelessWithoutPiece(n, s);
                }
                if (IsWhitePiece(code) && code != WK)
                    IsOnLineToWhiteKing(n, f, r, f, r < 7 ? r + 1 : r - 1, (s + 7) & 63);
            });
        }
        Check(n, "whole-board tests", [&] {
            HasBlackPieceNearBlackKing(n, 1);
            CountBlackPawnsInKingBox(n, 1);
            CountWhitePawnsInKingBox(n, 2);
            AreWhitePawnsIrrelevant(n);
            IsLastMoveByPromotedBlackPiece(n);
            IsBlackRookSafe(n);
            IsBlackKingNearlySurrounded(n);
            HasWhitePawnInArea(n, 0, 0, 7, 7);
            CountImmobileWhitePieces(n);
            AreBlackPawnsFrozen(n);
            GetWhitePromotionDistance(n);
            HasBlackRealPiece(n);
            CountMajorPiecesReachingBlackKing(n);
            CountMinorPiecesReachingBlackKing(n);
            HasWhiteDiscoveredCheckBattery(n);
            DidLastMoveTouchRootBlackKingSquare(n);
            IsLastMoveReversal(n);
            CountWhiteQueensNearBlackKing(n);
            CountBlackMajorUnblockFigures(n);
            IsBlackQueenCaptureUnanswered(n);
            IsBlackKingRestrainedForPromotion(n);
            IsPawnPairBesideBlackKingPattern(n);
            ListImmuredBishopPawns(n);
            FindCaptureSquareNextToBlackKing(n);
            FindRookForSeaSnake(n, record);
            CountMobileWhitePieces(n);
            FindMobileBlackPiece(n);
            CountMobileBlackPiecesUpToTwo(n);
            CountMovableBlackPieces(n);
            DoAllWhiteKingMovesLeaveBlackAMove(n);
            if (n.m_pPrev) {
                CanWhiteRecaptureLikeForLike(n);
                CanWhitePawnBackUpSquare(n, n.m_LastMove.to);
                CanWhitePawnMoveToSquareWin(n, n.m_LastMove.to);
                CanWhiteCaptureOnSquareKeepingPromotion(n, n.m_LastMove.to);
                if (white) {
                    CanWhiteCaptureIntoKnownMate(n);
                    GetPromotionDistanceAfterKingRecapture(n, n.m_LastMove.to);
                    CanWhiteCaptureOnSquareAndPromote(n, n.m_LastMove.to);
                }
            }
            GetSafePromotionDistance(n, true);
            HasPromotedQueenOrSafePromotion(n);
            HasSafeWhitePromotionAfterQueenPromotion(n);
            WillWhitePawnPromote(n);
            TChessboard copy = n;
            ReduceToGlobalRegisterPosition(copy);
            CanWhiteStalemateInOne(n);
            uint8_t pawnOnRoute = 0, next = 0;
            CanWhiteKingReachApproachInTime(n, nullptr, -1, pawnOnRoute, next);
            AddSeaSnakeSetSquares(n, list);
            if (record.m_chPendulumSquare2 < 64)
                CanWhiteKingReachSquareOnlyAfterCapture(n, record.m_chPendulumSquare2, record.m_chPendulumSquare2,
                                                        record.m_chPendulumSquare1);
            if (white) {
                CanWhiteKeepBlackKingOnEdge(n);
                CanWhiteQueenGiveCheck(n);
                HasRunningBlackPawn(n);
                FindShortMateWithoutRepetition(n, 2);
            } else {
                ClassifyBlackMobility(n);
                HasBlackReplyCutOrShortMate(n);
                for (int s = 0; s < 64; ++s)
                    if (IsBlackPiece(n.m_aBoard[s]) && n.m_aBoard[s] != BK) {
                        CountFreeBlackPieceMoves(n, s);
                        HasUsefulBlackPieceMove(n, s);
                    }
            }
        });
        if (expensive)
            Check(n, "searches", [&] {
                if (white) {
                    CanWhiteWinMaterialKeepingNet(n);
                    TMove move;
                    FindWhiteMoveWithShortMateReplies(n, &move);
                    TMove entries[256];
                    ListSeaSnakeEntryMoves(n, entries);
                } else {
                    AreAllBlackRepliesMatedInFour(n);
                }
                CountBlackPiecesWithFreeMoves(n);
                for (int s = 0; s < 64; s += 9) {
                    TestWhiteKingPlacement<3>(n, FileOf(s), RankOf(s), record, &list);
                    ExpandKingRouteSquares<1>(n, FileOf(s), RankOf(s), record, nullptr, nullptr);
                }
                if (n.m_pPrev && white) ListWhiteKingMateSquares(n, listed, n.m_LastMove);
                if (record.m_chPendulumSquare2 < 64) {
                    FindWhiteKingSeaSnakeSquare(n, record);
                    FindApproachSquare(n, record);
                }
            });
    }

    static void FindApproachSquare(TChessboard& n, const SeaSnakeRecord& record) {
        if (n.m_nPlies < 7) FindWhiteKingApproachSquare(n, record.m_chPendulumSquare2, record.m_chPendulumSquare1, record);
    }
};

TEST(HeuristicPredicates, LeaveTheNodeAsTheyFoundIt) {
    TKeepNode keep;
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 7);
        keep.AllPredicates(root, true);
        TMove moves[248];
        const int n = GenerateMovesOfSideToMove(root, moves);
        for (int i = 0; i < n; i += 5) {
            TChessboard& child = ChildOnNextRecord(root);
            if (!MakeWhiteMove<false>(child, moves[i])) continue;
            keep.AllPredicates(child, i % 15 == 0);
        }
    }
    const std::vector<PublishedProblem> problems = ReadPublishedDirectmates();
    ASSERT_FALSE(problems.empty());
    for (size_t i = 0; i < problems.size(); i += 12) {
        TStandaloneBoard root;
        SetRootFromFEN(root, problems[i].fen, 2 * problems[i].moves - 1);
        keep.AllPredicates(root, problems[i].moves <= 3);
    }
    EXPECT_GT(keep.calls, 2000);
    for (const std::string& failure : keep.failures)
        ADD_FAILURE() << failure;
}

} // namespace

}  // namespace search_heuristics_heuristic_predicates_keep_node_test
