// Every board predicate that looks at a node (lifting pieces, moving the white
// king or queen for a moment, playing moves on the stack records below it)
// leaves the node exactly as it found it. The two heuristic switches change
// the node on purpose and are not asked here.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"
#include "chess/board/trace.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/captures/last_moved_piece.h"
#include "chess/predicates/checks/battery_lines.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "chess/predicates/checks/checking_white_moves.h"
#include "chess/predicates/checks/heavy_piece_patterns.h"
#include "chess/predicates/checks/safe_checks.h"
#include "chess/predicates/checks/white_checking_play.h"
#include "chess/predicates/forcing/queen_trap_replies.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/predicates/heuristic_tests/one_colour_play.h"
#include "chess/predicates/kings/black_king_neighbourhood.h"
#include "chess/predicates/kings/counts.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/kings/king_zone_patterns.h"
#include "chess/predicates/checks/move_attack.h"
#include "chess/predicates/kings/step_stopping.h"
#include "chess/predicates/mates/mate_by_safe_checks.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/black_mobility_tests.h"
#include "chess/predicates/mobility/mobility_predicates.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/predicates/mobility/shut_in_pieces.h"
#include "chess/predicates/mobility/unblocked_figures.h"
#include "chess/predicates/move_lists/move_list_services.h"
#include "chess/predicates/pawns/sea_snake_pawns.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "chess/queries/board_scans.h"
#include "chess/queries/white_attack_analysis.h"
#include "globalreg/store/register_list.h"
#include "search/analysers/material/material_gain.h"
#include "search/defence/ordering/defence_ordering_tests.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"
#include "support/perft_positions.h"
#include "support/shared_data.h"

namespace chess_predicates_board_predicates_keep_node_test {

namespace {

bool AcceptGain(TChessboard&) {
    return false;
}

// The exchange, mobility and catalogue predicates on one node.
void CatalogueOnNode(TChessboard& n, const TMove* moves, int count, bool expensive) {
    const uint8_t* a = n.m_aBoard;
    const bool white = n.WhiteToMove();
    const int king = n.BlackKingSquare();
    TMove out[256];
    uint8_t squares[64];
    for (int s = 0; s < 64; ++s) {
        const int f = FileOf(s), r = RankOf(s);
        const uint8_t code = a[s];
        if (white) {
            FindWhiteMovesAttackingSquare(n, f, r, out);
            if (IsBlackPiece(code)) FindWhiteCapturesOnSquare(n, f, r, squares);
            if (IsWhitePiece(code) && code != WK) HasSafeCheckingMove(n, s);
        }
        IsSquareHeldByBlackPawn(n, f, r);
        IsSquareAttackedByWhiteWithoutKing(n, f, r);
        ListKnightChecksOnWhiteKing(n, f, r, out);
        IsFileOpenAhead(n, f, r);
        CountOpenDiagonalNeighbours(n, s);
        GetCheapestWhiteCapturerCode(n, f, r);
        if (!code) {
            uint8_t targets[16], attackers[16];
            FindUncoveredWhiteAttacks(n, s, targets, attackers);
            TSquarePair pairs[16];
            ListWhitePiecesMovingToSquare(n, f, r, pairs);
        }
        switch (code) {
        case WB:
            IsWhiteBishopShutInByOwnPawns(n, s);
            break;
        case WR:
            IsWhiteRookShutInByBlackPawns(n, s);
            IsWhiteRookShutInByOwnPawns(n, s);
            break;
        case WQ:
            IsWhiteQueenShutIn(n, s);
            HasSafeWhiteQueenMove(n, s);
            break;
        case WN:
            AllKnightSquaresHeldByBlackPawns(n, s);
            CanWhiteKnightMove(n, f, r);
            break;
        case WP:
            CanWhitePawnPromoteSafely(n, s);
            CanWhitePawnPathReach(n, f, r, s + 16 < 64 ? s + 16 : s);
            break;
        case BR:
            CountBlackRookSafeDirections(n, s, MakeDirection(1, 0));
            break;
        case BQ:
            CountBlackQueenSafeDirections(n, s, MakeDirection(0, 1));
            break;
        default:
            break;
        }
        if (IsBlackPiece(code)) {
            CanBlackPieceMove(n, f, r);
            AreKnightSquaresBlackOrOff(n, f, r, 1);
            ReachesBlackKingZone(n, f, r);
            if (!white) {
                HasSafeBlackPieceMove(n, s, false);
                HasSafeBlackPieceMove2(n, s, true);
            }
            if ((code & ~BLOCKED_PAWN_MARK) == BP) {
                IsSquareSafeForBlack(n, f, r);
                IsBlackPawnConeClear(n, f, r);
                CountOtherMobileBlackPawns(n, s);
                IsFileAboveSquareContested(n, f, r, -1);
            }
            if (code != BK && KingDistance(s, king) == 1 && white)
                for (int t = 0; t < 64; ++t)
                    if (t != s && KingDistance(t, king) <= 1 && !IsBlackPiece(a[t]))
                        ListWhiteMovesStoppingStep(n, f, r, FileOf(t), RankOf(t), out);
        }
        TraceSquareBackThroughMoves(n, s);
        TraceSquareAfterFirstMove(n, s);
        if (IsBlackPiece(code) && code != BK) CameFromBlackPawnNotAfterQueenLoss(n, s);
    }
    for (int mode : {0, 1, -1, 254, kKingMovesBySafePromotion}) {
        CountBlackKingMoves(n, 2, mode);
        CountBlackKingMovesHalvingEdges(n, 1, mode);
    }
    HasMoreBlackKingFlightSquares(n, 2);
    HasBlackKingStepIntoCentre(n);
    HasCapturableBlackNeighbour(n);
    IsBlackKingFencedAtDistanceTwo(n);
    CountFreeSquaresTwoFromBlackKing(n);
    CanBlackOfficerReachKingNeighbour(n);
    CountBlackPawnsNearBlackKing(n);
    SquareList23 zone{};
    CollectAttackersOfBlackKingZone(n, zone);
    NextBlackPieceSquare(n.m_aBoard, 255);
    FindLastWhitePawnSquare(n);
    CanSomeBlackPieceMove(n);
    CountUnlistedBlackPieces(n);
    AreBlackPiecesBlockedAfterCapture(n);
    CanWhitePawnPromoteInTime(n);
    GetBestBlackPromotionGainSimple(n);
    if (n.m_pPrev) {
        IsMovedWhitePieceEnPrise(n);
        IsMovedBlackPieceEnPrise(n);
        IsBlackQueenAttackedByLastMove(n);
        DoesMovedBlackPawnThreatenPiece(n);
    }
    for (int i = 0; i < count && i < 40; ++i) {
        if (!white) continue;
        TestWhiteMovePinLegality(n, moves[i]);
        CanBlackTakeMovedWhitePiece(n, moves[i]);
        DoesWhiteMoveAttackSquare(n, moves[i], king);
        IsSquareAttackedByBlackAfterMove(n, FileOf(king), RankOf(king), moves[i]);
    }
    if (white) {
        GenerateLegalWhiteMovesFiltered(n, out);
        CountMobileBlackPieces2(n);
    } else {
        AreBlackMovesLosingHeavyPieces(n);
        TMove escape{};
        FindOnlyBlackEscape(n, escape);
        SquareList64 list{};
        ListMobileWhitePieces(n, &list);
    }
    if (expensive) {
        if (white)
            IsMateBySafeChecks(n, 3);
        else
            AreBlackRepliesAllLost(n);
        bool (*saved)(TChessboard&) = n.m_pSearchData->m_pfnGainTest;
        n.m_pSearchData->m_pfnGainTest = AcceptGain;
        if (n.m_nPlies >= 5) CanWhiteWinMaterialForCallback(n, 2, 0);
        n.m_pSearchData->m_pfnGainTest = saved;
    }
}

struct TKeepNode {
    int calls = 0;
    std::vector<std::string> failures;

    // Runs the call and records what it changed on the node.
    void Check(TChessboard& node, const std::string& name, const std::function<void()>& call) {
        TNodeSnapshot before(node);
        call();
        ++calls;
        const std::string diff = before.Differences(node);
        if (!diff.empty() && failures.size() < 10) failures.push_back(name + ": " + diff);
    }

    void AllPredicates(TChessboard& n, bool expensive) {
        const uint8_t* a = n.m_aBoard;
        TMove moves[248];
        const int count = GenerateMovesOfSideToMove(n, moves);
        const bool white = n.WhiteToMove();
        const int king = n.BlackKingSquare();
        const int beside = FileOf(king) > 0 ? king - 1 : king + 1; // a square next to the black king
        Check(n, "flights", [&] {
            CountBlackKingFlightSquares(n);
            ListBlackKingFlightSquares(n);
            IsWhitePawnNextToBlackKing(n);
            IsBlackKingAreaCoveredByWhiteQueen(n, FileOf(king), RankOf(king));
        });
        for (int s = 0; s < 64; ++s) {
            const int f = FileOf(s), r = RankOf(s);
            const uint8_t code = a[s];
            Check(n, "square tests " + std::to_string(s), [&] {
                AnalyseWhiteAttackOnSquare(n, f, r);
                CountWhiteAttackedNeighbours(n, f, r);
                CountBlackPawnsAhead(n, f, r);
                IsBlackPawnAheadInZone(n, f, r);
                if (s < 40) CanBlackPawnCoverSquare(n, s);
                ListWhiteKingUnmaskingMoves(n, f, r, moves + 200);
                FindPinnedBlackPieceOnRank(n, s);
                GetSquareGuardInfo(n, s);
                TShieldLine line;
                FindBlackKingShieldLine(n, line, s);
                ListWhiteCapturesOnSquare(n, s, moves + 200);
                if (!code) HasBlackKingFlightWithQueenOn(n, s);
                if (code && code != WK && code != BK)
                    TestSquareWithPieceLifted(n, FileOf(king), RankOf(king), s);
                if (IsWhitePiece(code)) CanBlackPromoteWithThreat(n, s);
                if (code == WR) ClassifyRookLineToBlackKingZone(n, s);
                if (code == WP && RankOf(s) == 6) IsWhitePawnUnstoppable(n, s);
                if (code == BQ) CanBlackQueenGiveCheck(n, s);
                if (code == BB) IsBishopDetachable(n, s);
                if ((code & ~BLOCKED_PAWN_MARK) == BP) {
                    CanBlackPawnMoveFrom(n, s);
                    CanBlackPawnCaptureFrom(n, s);
                }
                if (IsBlackPiece(code)) {
                    CanBlackPieceTakeSeventhRankPawn(n, s);
                    CanBlackPieceBlockPromotion(n, s);
                }
                if (KingDistance(s, n.WhiteKingSquare()) == 1) CanBlackPawnAdvanceAfterKingMove(n, s);
            });
        }
        Check(n, "whole-board tests", [&] {
            HasSafeWhitePromotion(n);
            HasUnstoppableWhitePawn(n);
            CountAdvancedBlackPawns(n, true);
            CountUnrammedWhitePawns(n);
            CanSomeBlackPawnMove(n);
            CanSomeBlackPawnCapture(n);
            BlackPieceCanGiveCheck(n);
            CountBlackPawnsOnSecondRank(n);
            CountWhitePiecesNearBlackKing(n, 3);
            CountWhiteAttackersOfKingZone(n, true);
            SquareList23 defenders{};
            CollectBlackDefendersOfKingZone(n, true, defenders);
            IsBlackKingFencedByRook(n);
            DoBlackPawnsHoldCentre(n);
            CountBlackOfficersBeyondActiveDefenders(n);
            IsWhiteKnightCoveringBlackKing(n);
            CanWhiteKnightReachBlackKing(n);
            ArePawnsOnOneSquareColour(n, 0);
            ArePawnsOnOneSquareColour(n, 1);
            HasWhiteBishopsOnBothColours(n);
            IsRepetitionAfterKnightMoves(n, 8);
            TGlobalRegister* reg = GetGlobalRegisterOfPosition(n);
            if (reg) GlobalRegisterList().TouchPosType(reg);
        });
        if (n.m_pPrev) {
            Check(n, "last moved piece", [&] {
                CanLastMovedPieceBeWon(n);
                uint8_t out[2];
                ListEnPassantCapturers(n, n.m_LastMove, out);
            });
            if (!white && RankOf(n.m_LastMove.to) == 3)
                for (int side = -1; side <= 1; side += 2) {
                    const int f = FileOf(n.m_LastMove.to) + side;
                    if (f >= 0 && f <= 7 && a[SquareOf(f, 3)] == BP)
                        Check(n, "en passant discovered", [&] { IsEnPassantDiscoveredCheck(n, f, 3); });
                }
        }
        Check(n, "move lists", [&] {
            TMove list[248];
            uint8_t k = uint8_t(count);
            std::copy(moves, moves + count, list);
            AddWhiteKingApproachMoves(n, list, k);
            KeepMovesOfGuardingPieces(n, list, k);
        });
        for (int i = 0; i < count && i < 40; ++i) {
            const TMove m = moves[i];
            Check(n, "move " + std::to_string(m.from) + "-" + std::to_string(m.to), [&] {
                IsMoveGeometryValid(n, m);
                CountBlackKingFlightsAfterMove(n, m);
                if (white) {
                    IsCheckingWhiteMove(n, m);
                    if (a[m.from] == WP && RankOf(m.to) == 7) DoesPromotionGiveCheck(n, m);
                    if (a[m.from] == WP && FileOf(m.from) != FileOf(m.to) && !a[m.to]) {
                        IsCheckingEnPassant(n, m);
                        GetEnPassantDiscoveredChecker(n, m);
                    }
                    IsLineThroughSquareOpenAfterMove(n, m, king, m.to);
                    TestWhiteMoveAgainstKingEscape(n, m, beside, king);
                }
            });
        }
        Check(n, "black king probes", [&] {
            if (!white) BlackHasCheckingMove(n);
            CanBlackReachSquareWithoutMateInOne(n, FileOf(n.WhiteKingSquare()), RankOf(n.WhiteKingSquare()));
            CanBlackMoveWhileWhitePasses(n);
            CountBlackMovesWhileWhitePasses(n);
        });
        Check(n, "exchange and mobility tests", [&] { CatalogueOnNode(n, moves, count, expensive); });
        if (expensive)
            Check(n, "searches", [&] {
                TestWhitePromotionLines(n);
                TestWhitePromotionLinesIgnoringChecks(n);
                if (!white) {
                    AllBlackRepliesAllowMateInOne(n);
                    AllBlackRepliesMatedShort(n);
                }
            });
    }
};

TEST(BoardPredicates, LeaveTheNodeAsTheyFoundIt) {
    TKeepNode keep;
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 21);
        keep.AllPredicates(root, true);
        TMove moves[248];
        const int n = GenerateMovesOfSideToMove(root, moves);
        for (int i = 0; i < n; ++i) {
            TChessboard& child = ChildOnNextRecord(root);
            if (!MakeWhiteMove<false>(child, moves[i])) continue;
            keep.AllPredicates(child, i % 8 == 0);
        }
    }
    const std::vector<PublishedProblem> problems = ReadPublishedDirectmates();
    ASSERT_FALSE(problems.empty());
    for (size_t i = 0; i < problems.size(); i += 4) {
        TStandaloneBoard root;
        SetRootFromFEN(root, problems[i].fen, 2 * problems[i].moves - 1);
        keep.AllPredicates(root, true);
    }
    EXPECT_GT(keep.calls, 10000);
    for (const std::string& failure : keep.failures)
        ADD_FAILURE() << failure;
}

} // namespace

}  // namespace chess_predicates_board_predicates_keep_node_test
