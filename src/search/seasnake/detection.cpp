#include "search/seasnake/detection.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/king_route.h"
#include "chess/predicates/kings/sea_snake_guard.h"
#include "chess/predicates/kings/sea_snake_lines.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "search/heuristics/mobility/mobility_counts.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "problems/problem.h"
#include "search/defence/king_zone_tests.h"
#include "search/heuristics/kings/king_approach.h"
#include "search/heuristics/kings/sea_snake_patterns.h"
#include "search/heuristics/kings/sea_snake_squares.h"
#include "search/seasnake/detection_services.h"
#include "search/seasnake/route_tracing.h"

namespace {

using board_geometry::Abs;
using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;
using board_geometry::Sign;


void EmptyRecord(SeaSnakeRecord& record) {
    ClearSeaSnakeRecord(record);
}

bool OnOpenLine(const TChessboard& node, int a, int b) {
    if (a == b || !(OnSameRankOrFile(a, b) || OnSameDiagonal(a, b))) return false;
    return board_geometry::LineIsClear(node.m_aBoard, a, b);
}

// A route map that marks no square yet and lists the untied pawns.
void ClearSeaSnakeRouteMap(KingRouteMap& map, const SquareList23& untiedPawns) {
    std::memset(map.m_aMarks, 0xFE, sizeof map.m_aMarks);
    map.m_nPathLength = 0;
    SetKingRouteListedSquares(map, untiedPawns);
}

} // namespace

bool AreBlackKingFlightsNarrow(TChessboard& node) {
    uint8_t flights[8];
    uint8_t n;
    {
        TLiftedPiece king(node, node.BlackKingSquare());
        n = ListBlackKingFlightSquares(node);
        if (n > 8) n = 8;
        std::memcpy(flights, node.m_pSearchData->m_aBlackKingFlights, n);
    }
    const int limit = node.m_chBlackCheck != -1 ? 0 : 1;
    for (int i = 0; i < n; ++i) {
        const int q = flights[i];
        if (q >= 64) continue;
        const uint8_t count = IsWhitePiece(node.m_aBoard[q])
                                  ? TestSquareWithPieceLifted(node, FileOf(q), RankOf(q), q)
                                  : CountBlackKingSafeNeighbours(node, FileOf(q), RankOf(q));
        if (count > limit) return false;
    }
    return true;
}

bool FillPendulumBishopRegion(TChessboard& node, SeaSnakeRecord& record) {
    const uint8_t p2 = record.m_chPendulumSquare2, p1 = record.m_chPendulumSquare1;
    SquareList23 region{}, work{};
    uint8_t files = 0, ranks = 0; // bit sets
    auto take = [&](uint8_t s) {
        AddSquareBounded(region, s);
        AddSquareBounded(work, s);
        files |= uint8_t(1 << FileOf(s));
        ranks |= uint8_t(1 << RankOf(s));
    };
    take(p2);
    if (p1 < 64) take(p1);
    const uint8_t bishop = node.m_aBoard[p2] == BB ? p2 : (p1 < 64 ? p1 : p2);
    const uint8_t turnBack = record.m_chTurnBackSquare;
    for (int i = 0; i < work.Count(); ++i) {
        const int e = work[i];
        for (int df = -1; df <= 1; df += 2)
            for (int dr = -1; dr <= 1; dr += 2) {
                const int f = FileOf(e) + df, r = RankOf(e) + dr;
                if (!OnBoard(f, r)) continue;
                const int s = SquareOf(f, r);
                bool taken = false;
                for (int j = 0; j <= i && !taken; ++j)
                    taken = work[j] == s;
                if (taken || IsBlackPiece(node.m_aBoard[s]) || region.Contains(uint8_t(s))) continue;
                if (CanWhitePawnCaptureOnSquare(node, f, r)) continue;
                bool open = turnBack >= 64 || KingDistance(s, turnBack) > 1;
                if (!open && node.m_aBoard[bishop] != EMPTY) {
                    TLiftedPiece lifted(node, bishop);
                    open = IsSquareAttackedByBlack(node, f, r) != 0;
                }
                if (!open) continue;
                if (region.IsFull()) return false;
                take(uint8_t(s));
                if (g_aBitCount[files] > 2 && g_aBitCount[ranks] > 2) return false;
            }
    }
    std::memcpy(record.m_aPendulumSquares, region.m_aSquares, region.Count());
    record.m_nPendulumSquares = region.m_nCount;
    record.m_bPendulumSquareList = region.Count() > 3;
    return true;
}

bool IsSeaSnakeCandidatePosition(TChessboard& node) {
    if (node.m_nPlies <= 14) return false;
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WB] + n[CNT_BB] + n[CNT_WN] + n[CNT_BN] + n[CNT_WP] + n[CNT_BP] == 0) return false;
    if (!node.m_pSearchData) return false;
    if (CountWhiteKingFlights(node) == 0) return false;
    if (!node.WhiteToMove() && !AreBlackKingFlightsNarrow(node)) return false;
    if (HasRunningBlackPawn(node)) return false;
    const uint8_t movable = CountMobileBlackPiecesUpToTwo(node);
    if (movable == 0) return false;
    if (movable == 1 && !(node.WhiteToMove() && node.m_chWhiteCheck != -1) &&
        CountFreeMovesOfBlackPiece(node, node.m_pSearchData->m_chMobileBlackPieceSquare) > 2)
        return false;
    if (DoAllWhiteKingMovesLeaveBlackAMove(node)) return false;
    return CountBlackPiecesWithFreeMoves(node) < 4;
}

uint8_t FindWhiteKingTriangleSquare(TChessboard& node) {
    const int bk = node.BlackKingSquare(), wk = node.WhiteKingSquare();
    if (KingDistance(bk, wk) > 3) return NO_SQUARE;
    bool free[64];
    for (int s = 0; s < 64; ++s)
        free[s] = !IsSquareAttackedByBlack(node, FileOf(s), RankOf(s));
    uint8_t first = NO_SQUARE;
    for (int file = 0; file < 8; ++file)
        for (int rank = 0; rank < 8; ++rank) {
            const int s = SquareOf(file, rank);
            if (node.m_aBoard[s] != EMPTY || !free[s] || KingDistance(s, bk) < 4) continue;
            // Two unattacked neighbours next to each other close a triangle.
            int around[8], count = 0;
            for (int df = -1; df <= 1; ++df)
                for (int dr = -1; dr <= 1; ++dr)
                    if ((df || dr) && OnBoard(file + df, rank + dr) && free[SquareOf(file + df, rank + dr)])
                        around[count++] = SquareOf(file + df, rank + dr);
            bool triangle = false;
            for (int i = 0; i < count && !triangle; ++i)
                for (int j = i + 1; j < count && !triangle; ++j)
                    triangle = KingDistance(around[i], around[j]) == 1;
            if (!triangle) continue;
            if (!HasLegalMoveFromSquare(node, file, rank)) return uint8_t(s);
            if (first == NO_SQUARE) first = uint8_t(s);
        }
    return first;
}

int8_t IsQuickMateWithoutPiece(TChessboard& node, int square) {
    if (square < 0 || square >= 64 || node.m_chBlackCheck != -1) return -1;
    const int bk = node.BlackKingSquare(), wk = node.WhiteKingSquare();
    if (OnOpenLine(node, bk, square)) {
        const int df = Sign(FileOf(square) - FileOf(bk)), dr = Sign(RankOf(square) - RankOf(bk));
        const int p = board_geometry::FirstPieceOnRay(node.m_aBoard, square, df, dr);
        if (p >= 0) {
            const uint8_t code = node.m_aBoard[p];
            if (df && dr ? IsWhiteBishopOrQueen(code) : IsWhiteRookOrQueen(code)) return -1;
        }
    }
    if (OnOpenLine(node, wk, square)) {
        const int df = Sign(FileOf(square) - FileOf(wk)), dr = Sign(RankOf(square) - RankOf(wk));
        const bool shields = df && dr ? IsBishopLineFromSquare(node, FileOf(square), RankOf(square), df, dr)
                                      : IsRookLineFromSquare(node, FileOf(square), RankOf(square), df, dr);
        if (shields) return 0;
    }
    if (node.m_aBoard[square] == EMPTY || node.m_aBoard[square] == BK || node.m_aBoard[square] == WK ||
        !node.m_pSearchData)
        return 0;
    const uint32_t heuristics = node.m_nHeuristics, key = node.m_nSubproblemKey;
    uint8_t mate = 0;
    {
        TLiftedPiece lifted(node, square);
        node.m_nHeuristics = 0;
        node.m_nSubproblemKey = 0;
        TChessboard* white = &node;
        if (!node.WhiteToMove() && node.m_nPlies > 0) {
            // Black passes, so the question is asked of White.
            TChessboard& passed = ChildOnNextRecord(node);
            MakeBlackNullMove(passed);
            white = &passed;
        }
        if (white->WhiteToMove() && white->m_nPlies > 0) {
            if (white->m_nPlies == 1) {
                mate = IsMateInOne(*white);
            } else if (white->m_nPlies <= 3) {
                mate = FindMateInTwoCached(*white);
            } else {
                TChessboard& copy = ChildOnNextRecord(*white);
                copy.m_pPrev = white->m_pPrev;
                copy.m_nPlies = 3;
                mate = FindMateInTwoCached(copy);
            }
        }
        node.m_nHeuristics = heuristics;
        node.m_nSubproblemKey = key;
    }
    return mate ? 1 : 0;
}

void FindSeaSnakeApproachRoute(TChessboard& node, KingRouteMap& map, SeaSnakeRecord& record,
                               const SquareList23& tied, const SquareList23& untiedPawns,
                               const SquareList23& captureMate, KingRouteOutputMap& routeSet,
                               uint8_t refutationDepth, bool& complete) {
    complete = true;
    auto writeListed = [&] { SetKingRouteListedSquares(map, untiedPawns); };
    ClearSeaSnakeRouteMap(map, untiedPawns);
    const uint8_t entered2 = record.m_chPendulumSquare2;
    if (record.m_chPendulumSquare1 >= 64)
        // The partner square must not be one where White mates by taking the piece, nor one an
        // untied white piece can reach.
        record.m_chPendulumSquare1 = FindLinePieceSeaSnakeSquare(node, record.m_chPendulumSquare2, &tied, captureMate);
    uint8_t approach =
        FindWhiteKingApproachSquare(node, record.m_chPendulumSquare2, record.m_chPendulumSquare1, record);
    // Failing that, the king heads for a lone black man beside the black king or for a square
    // from which a capture on a pendulum square mates.
    if (approach >= 64) approach = FindCaptureSquareNextToBlackKing(node);
    if (approach >= 64) approach = FindWhiteKingSeaSnakeSquare(node, record);
    if (approach >= 64 || record.m_chPendulumSquare1 >= 64) {
        record.m_chPendulumSquare2 = NO_SQUARE;
        return;
    }
    record.m_chApproachSquare = approach;
    auto swap = [&] {
        const uint8_t t = record.m_chPendulumSquare1;
        record.m_chPendulumSquare1 = record.m_chPendulumSquare2;
        record.m_chPendulumSquare2 = t;
    };
    if (KingDistance(approach, record.m_chPendulumSquare2) <= 1) swap();
    for (int attempt = 0; KingDistance(record.m_chPendulumSquare1, approach) == 1; ++attempt) {
        const int p1 = record.m_chPendulumSquare1;
        uint8_t found[kMaxMenPerSide * 2];
        const uint8_t n = FindBlackAttackersOfSquare(node, FileOf(p1), RankOf(p1), found);
        int left = 0;
        uint8_t last = NO_SQUARE;
        for (int i = 0; i < n; ++i) {
            if (found[i] & (FOUND_PINNED | FOUND_XRAY)) continue;
            const uint8_t s = found[i] & FOUND_SQUARE_MASK;
            if (s == approach) continue;
            ++left;
            last = s;
        }
        if (left == 0 || (left == 1 && last == entered2)) break;
        if (attempt == 1) {
            record.m_chPendulumSquare2 = NO_SQUARE;
            return;
        }
        swap();
    }
    // The timed search reports through the record's fourth byte, which here
    // is the turn-back square the dialog may have set.
    const uint8_t turnBack = record.m_chTurnBackSquare;
    TKingRouteRecord out;
    uint8_t flag = 0;
    FindKingRouteTimed(KingRouteFormOfMode(refutationDepth), node, &out, &record, &flag, &routeSet);
    record.m_chTurnBackSquare = turnBack;
    if (!MayKingRouteSearchGoOn(node)) complete = false;
    std::memcpy(map.m_aMarks, out.m_aSquareMap, sizeof map.m_aMarks);
    writeListed();
    if (turnBack < 64 && approach < 64) {
        const int8_t length =
            FindKingRoute(node, FileOf(turnBack), RankOf(turnBack), FileOf(approach), RankOf(approach),
                          reinterpret_cast<const int8_t*>(map.m_aMarks), map.m_aPath, 0, &routeSet, 0xFF);
        if (!MayKingRouteSearchGoOn(node)) complete = false;
        if (length > 0) map.m_nPathLength = uint8_t(length);
    }
}

bool RegisterSeaSnakeRoute(TChessboard& node, const KingRouteMap& route, const SeaSnakeRecord& record,
                           const KingRouteOutputMap& routeSet, bool complete) {
    // A route the search did not finish (stop, hand-over) must not be served
    // to later searches as the position's route.
    TChessProblem* problem = node.m_pProblem;
    if (!complete || !problem || record.m_chPendulumSquare2 >= 64) return false;
    problem->m_PositionCache.StoreIfAbsent(&node, reinterpret_cast<const int8_t*>(route.m_aMarks),
                                           record.m_chPendulumSquare2, record.m_chPendulumSquare1,
                                           record.m_chApproachSquare, routeSet);
    return true;
}

SeaSnakeRecord& DetectSeaSnake(TChessboard& node, SeaSnakeRecord& record, KingRouteMap& route,
                               std::vector<SeaSnakeWalkItem>& walk) {
    EmptyRecord(record);
    TSearchData* data = node.m_pSearchData;
    if (!data || !IsSeaSnakeCandidatePosition(node) || node.m_chWhiteCheck != -1) return record;

    if (!CanSomeBlackPawnMove(node) && CountMovableBlackPieces(node) <= 1) {
        uint8_t flights;
        {
            TLiftedPiece king(node, node.BlackKingSquare());
            flights = CountBlackKingFlightSquares(node);
        }
        bool pinnedRook = false;
        for (int s = 0; s < 64 && flights == 0 && !pinnedRook; ++s)
            pinnedRook = node.m_aBoard[s] == BR && IsPinnedAgainstBlackKing(node, FileOf(s), RankOf(s));
        if (!pinnedRook && !IsPawnPairBesideBlackKingPattern(node)) return record;
    }

    TSeaSnakeTraceLists lists;
    ClearSeaSnakeTraceLists(lists);
    {
        const int wk = node.WhiteKingSquare();
        uint8_t triangle = NO_SQUARE;
        if (node.WhiteToMove() && KingDistance(wk, node.BlackKingSquare()) <= 2)
            triangle = FindWhiteKingTriangleSquare(node);
        const bool moved = triangle < 64 && node.m_aBoard[triangle] == EMPTY;
        if (moved) {
            node.m_aBoard[wk] = EMPTY;
            node.m_aBoard[triangle] = WK;
            node.m_chWhiteKingFile = int8_t(FileOf(triangle));
            node.m_chWhiteKingRank = int8_t(RankOf(triangle));
        }
        if (!(moved && IsAttackedByWhite(node, node.m_chBlackKingFile, node.m_chBlackKingRank))) {
            SeaSnakeRecord traced;
            TraceSeaSnakeRoute(node, traced, 9, lists, 0);
            record = traced;
        }
        if (moved) {
            node.m_aBoard[triangle] = EMPTY;
            node.m_aBoard[wk] = WK;
            node.m_chWhiteKingFile = int8_t(FileOf(wk));
            node.m_chWhiteKingRank = int8_t(RankOf(wk));
        }
    }

    if (record.m_chPendulumSquare2 < 64) {
        record.m_chPendulumPiece = node.m_aBoard[record.m_chPendulumSquare2];
        const uint8_t p1 = record.m_chPendulumSquare1;
        if ((p1 < 64 && IsWhitePiece(node.m_aBoard[p1])) ||
            IsBlackMovelessWithoutPiece(node, record.m_chPendulumSquare2))
            record.m_chPendulumSquare2 = record.m_chPendulumSquare1 = NO_SQUARE;
    }
    if (record.m_chPendulumSquare2 >= 64) return record;

    TSeaSnakeCandidateMap candidates;
    KingRouteOutputMap routeSet;
    SquareList23 untiedPawns{};
    if (!FindSeaSnakeCandidates(node, record, lists.m_Tied, lists.m_PawnScan, untiedPawns, lists.m_Free,
                                candidates, walk)) {
        record.m_chPendulumSquare2 = NO_SQUARE;
        return record;
    }
    bool complete = true;
    if (record.m_chPinnedRookSquare < 0) {
        FindSeaSnakeApproachRoute(node, route, record, lists.m_Tied, untiedPawns, lists.m_CaptureMate,
                                  routeSet, lists.m_nRefutationDepth, complete);
    } else {
        record.m_chApproachSquare = walk.size() >= 2 ? walk[walk.size() - 2].m_chSquare : NO_SQUARE;
        // The pinned rook's manoeuvre walks the free piece's route: the
        // position is registered with a route map that marks no square yet,
        // not with whatever an earlier detection left in the caller's map.
        ClearSeaSnakeRouteMap(route, untiedPawns);
    }
    if (record.m_chPendulumSquare2 >= 64) {
        data->m_bSeaSnakeNotFound = 1;
        return record;
    }

    data->m_aSeaSnakeFrozenPieces = lists.m_Frozen;
    data->m_SeaSnakeSquares1 = lists.m_Tied;
    data->m_SeaSnakeSquares2 = lists.m_PawnScan;
    data->m_SeaSnakeSquares3 = lists.m_PawnGuard;
    data->m_nSeaSnakeRefutationDepth = lists.m_nRefutationDepth;
    if (TChessProblem* problem = node.m_pProblem) {
        problem->m_SeaSnakeGuardMap = candidates;
    }
    RegisterSeaSnakeRoute(node, route, record, routeSet, complete);
    ListImmuredBishopPawns(node);

    const uint8_t piece = record.m_chPendulumPiece;
    uint8_t present = NO_SQUARE;
    if (node.m_aBoard[record.m_chPendulumSquare2] == piece)
        present = record.m_chPendulumSquare2;
    else if (record.m_chPendulumSquare1 < 64 && node.m_aBoard[record.m_chPendulumSquare1] == piece)
        present = record.m_chPendulumSquare1;
    else
        present = FindSquareOfGuard(&node, record);
    if (present < 64) record.m_bPendulumStopsMate = IsQuickMateWithoutPiece(node, present) > 0;
    record.m_bPawnPairPattern = IsPawnPairBesideBlackKingPattern(node);
    record.m_bPendulumSquareList = 0;
    if (piece == BB && !record.m_bPendulumStopsMate && !FillPendulumBishopRegion(node, record)) {
        record.m_bPendulumSquareList = 0;
        record.m_nPendulumSquares = 0;
    }
    if (record.m_chPendulumSquare2 >= 64) data->m_bSeaSnakeNotFound = 1;
    return record;
}
