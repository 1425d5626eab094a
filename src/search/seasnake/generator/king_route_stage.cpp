#include "search/seasnake/generator/king_route_stage.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/position_cache.h"
#include "chess/board/search_data.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/kings/king_route.h"
#include "search/seasnake/king_route_squares.h"
#include "chess/predicates/kings/sea_snake_guard.h"
#include "chess/predicates/mobility/free_piece_moves.h"
#include "problems/problem.h"
#include "search/findmate/level_support.h"
#include "search/findmate/quicker_mate.h"
#include "search/heuristics/kings/sea_snake_squares.h"
#include "search/seasnake/generator/board_routines.h"
#include "search/seasnake/generator/forcing_filters.h"
#include "search/seasnake/generator/king_move_order.h"
#include "search/seasnake/generator/piece_candidates.h"

namespace {

bool IsBoardSquare(int s) {
    return unsigned(s) < 64;
}
// King distance with "none" squares far away from everything.
int DistanceOrFar(int a, int b) {
    return IsBoardSquare(a) && IsBoardSquare(b) ? KingDistance(a, b) : 99;
}

SeaSnakeMoves RouteResult(int count, int mate) {
    return SeaSnakeMoves{uint8_t(count), uint8_t(mate)};
}

void ClearEdgeSuspension(TChessboard& node) {
    node.m_nFlags114 &= ~kSeaSnakeEdgeStrictSuspended;
    findmate::RecomputeSubproblemKey(node);
}

// Each black move of the pair undoes the move of the same side two plies up
// (no promotion).
bool UndoesPreviousMove(const TChessboard* after, const TChessboard* before) {
    if (!after || !before || !before->m_pPrev) return false;
    const TMove& a = after->m_LastMove;
    const TMove& b = before->m_LastMove;
    return a.Kind() == 0 && b.Kind() == 0 && a.from == b.to && a.to == b.from && !a.IsNull();
}

// Black's last move was made by a pawn, read on the board it was made from:
// a promotion counts, though a piece stands on its square now.
bool WasBlackPawnMove(const TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    const int F = node.m_LastMove.from;
    return parent && IsBoardSquare(F) && IsBoardSquare(node.m_LastMove.to) &&
           IsBlackPawnCode(parent->m_aBoard[F]);
}

bool PromotedPieceTakenBy(const TChessboard* capture) {
    const TChessboard* promoted = capture ? capture->m_pPrev : nullptr;
    return promoted && promoted->m_pPrev && promoted->m_LastMove.Kind() != 0 &&
           capture->m_LastMove.to == promoted->m_LastMove.to;
}

} // namespace

bool ShouldComputeKingRoute(TChessboard& node) {
    TChessboard* parent = node.m_pPrev;
    if (!parent) return false;
    const SeaSnakeRecord& rec = node.m_pSearchData->m_SeaSnake;
    TChessboard* grand = parent->m_pPrev;
    const bool grandSeaSnake = !grand || (grand->m_nHeuristics & SH_SEASNAKE);
    const bool grandReturn = grand && (grand->m_nFlags112 & kSeaSnakeReturnMove);
    const TMove& white = parent->m_LastMove;
    const int T = node.m_LastMove.to, q = white.to;
    const bool whiteCaptured = grand && IsBoardSquare(q) && grand->m_aBoard[q] != EMPTY;
    const bool releaseCapture = (node.m_nFlags112 & kSeaSnakeReleaseTracking) && whiteCaptured;
    const bool blackPawnMove = WasBlackPawnMove(node);
    // White's move is read on the board it made: Black may have taken the man since.
    const bool whitePawnMove = IsBoardSquare(q) && parent->m_aBoard[q] == WP;

    if (blackPawnMove && T != rec.m_chPendulumSquare1 && T != rec.m_chPendulumSquare2) {
        if (grandReturn) ClearEdgeSuspension(node);
        return true;
    }
    if (grandReturn) {
        ClearEdgeSuspension(node);
        return true;
    }
    if (!grandSeaSnake || releaseCapture || whitePawnMove || white.Kind() != 0 ||
        (whiteCaptured && IsBlackPawnCode(grand->m_aBoard[q])))
        return true;
    if (grand && node.m_pProblem && !node.m_pProblem->m_SeaSnakeGuardMap->empty() && IsBoardSquare(q)) {
        // Where White's last moved piece stood at the root (or after the
        // root's first move when the sea-snake starts only then), traced from
        // White's move itself: Black's reply may have taken the piece.
        const bool fromFirstMove = !node.m_pProblem->m_SeaSnakeOnlyAfter->empty();
        int s = q;
        for (const TChessboard* n = parent; n->m_pPrev && (!fromFirstMove || n->m_pPrev->m_pPrev); n = n->m_pPrev)
            if (n->m_LastMove.to == s) s = n->m_LastMove.from;
        return node.m_pProblem->m_SeaSnakeGuardMap->count(uint8_t(s)) != 0;
    }
    return false;
}

namespace {

// Computes the route of the position and keeps it in the cache.
void PrepareKingRoute(TChessboard& node, const TSeaSnakeDeferred&) {
    if (!ShouldComputeKingRoute(node) || !node.m_pProblem) return;
    TSearchData& sd = *node.m_pSearchData;
    const SeaSnakeRecord& rec = sd.m_SeaSnake;

    TKingRouteRecord route;
    KingRouteOutputMap opened;
    uint8_t flag = 0;
    FindKingRouteTimed(KingRouteFormOfMode(sd.m_nSeaSnakeRefutationDepth), node, &route, &sd.m_SeaSnake, &flag,
                       &opened);
    // A search cut short by a stop or hand-over is no route of the position.
    if (sd.m_SeaSnake.m_chTurnBackSquare != NO_SQUARE && MayKingRouteSearchGoOn(node))
        node.m_pProblem->m_PositionCache.StoreIfAbsent(&node, route.m_aSquareMap, rec.m_chPendulumSquare2,
                                                       rec.m_chPendulumSquare1, rec.m_chApproachSquare, opened);
}

// Keeps a deferred push when its pawn can still run.
bool KeepPush(const TChessboard& node, const TMove& push, bool pushFlag) {
    if (pushFlag) return true;
    const int s = push.from, f = FileOf(s), r = RankOf(s);
    for (int rr = r + 1; rr <= 6; ++rr) {
        const uint8_t c = node.m_aBoard[SquareOf(f, rr)];
        if (c == EMPTY) continue;
        if (IsBlackPawnCode(c)) return true;
        break;
    }
    if ((node.m_nPlies + 1) / 2 < 6 - r) return false;
    for (int rr = r + 1; rr < 8; ++rr) {
        if (rr == 7) return true;
        const int sq = SquareOf(f, rr);
        if (node.m_aBoard[sq] != EMPTY) return false;
        uint8_t who = 0;
        if (FindBlackCapturer(node, f, rr, who)) return false;
        if (KingDistance(sq, node.BlackKingSquare()) == 1 && !FindWhiteAttacker(node, f, rr, who)) return false;
    }
    return true;
}

SeaSnakeMoves KingRouteList(TChessboard& node, TMove* moves, const TSeaSnakeDeferred& deferred,
                            const TPositionCacheEntry* R2) {
    TSearchData& sd = *node.m_pSearchData;
    const SeaSnakeRecord& rec = sd.m_SeaSnake;
    const int wk = node.WhiteKingSquare();
    const bool inCheck = node.m_chWhiteCheck != -1;
    const uint8_t ps1 = rec.m_chPendulumSquare1, ps2 = rec.m_chPendulumSquare2, approach = rec.m_chApproachSquare;
    const uint8_t P = deferred.m_nPendulumSquare;

    int n = GenerateWhitePieceMoves(node, wk, moves);
    for (int i = 0; i < sd.m_SeaSnakeRoute.m_nListed && i < 8; ++i) {
        int s = sd.m_SeaSnakeRoute.m_aListed[i];
        if (!IsBoardSquare(s)) continue;
        while (s < 64 && node.m_aBoard[s] != WP) s += 8;
        if (s < 64) n += GenerateWhitePieceMoves(node, s, moves + n);
    }

    // The route state.
    uint8_t shortcut = 0, push = 0, next = NO_SQUARE;
    if (node.m_nFlags112 & kSeaSnakeReleaseTracking)
        next = R2 ? R2->m_aNextStep[wk] : NO_SQUARE;
    else
        // The tempo moves and the turn-back route are offered when the king's walk to the approach
        // square fits the moves left; a white pawn on the walk lets its pushes go without the run test.
        shortcut = CanWhiteKingReachApproachInTime(node, R2, IsBoardSquare(P) ? int(P) : -1, push, next) ? 1 : 0;

    // A stop request ends the stage.
    if (IsSeaSnakeStopRequested(node)) return RouteResult(0, 0);

    // Tempo pushes when the king is where it turns.
    if (shortcut || (wk == approach && P == ps2 && DistanceOrFar(wk, P) >= 2)) {
        if (deferred.m_nPushes > 0 && !inCheck && R2 && R2->m_aSquareMap[wk] != 0 &&
            !PendulumCanCheck(node, IsBoardSquare(P) ? int(P) : -1)) {
            const int k = deferred.m_nPushes < 16 ? deferred.m_nPushes : 16;
            std::memcpy(moves, deferred.m_aPushes, k * sizeof(TMove));
            std::memcpy(moves + k, deferred.m_aCaptures, deferred.m_nCaptures * sizeof(TMove));
            return RouteResult(k + deferred.m_nCaptures, 0);
        }
    }

    // Moves of the released pieces.
    if ((node.m_nFlags112 & kSeaSnakeReleaseTracking) && !inCheck) {
        const bool noRouteData = !R2 || uint8_t(R2->m_aRouteLength[wk]) == 0xFF;
        const bool go = wk == approach || noRouteData ||
                        (DistanceOrFar(wk, approach) == 1 &&
                         IsSquareAttackedByBlack(node, FileOf(approach), RankOf(approach)));
        if (go) {
            uint8_t pendulum = NO_SQUARE;
            if (IsBoardSquare(ps2) && node.m_aBoard[ps2] == rec.m_chPendulumPiece)
                pendulum = ps2;
            else if (IsBoardSquare(ps1) && node.m_aBoard[ps1] == rec.m_chPendulumPiece)
                pendulum = ps1;
            else {
                pendulum = FindSquareOfGuard(&node, rec);
                if (!IsBoardSquare(pendulum)) pendulum = ps2;
            }
            if (DistanceOrFar(pendulum, wk) >= 2) {
                if (const int k = ReleasedPawnMoves(node, moves, 0)) {
                    node.m_nFlags112 |= kSeaSnakeReturnMove;
                    std::memcpy(moves + k, deferred.m_aCaptures, deferred.m_nCaptures * sizeof(TMove));
                    return RouteResult(k + deferred.m_nCaptures, 0);
                }
            }
        }
    }

    // The king's target square.
    uint8_t target = approach;
    if (shortcut) {
        target = IsBoardSquare(rec.m_chTurnBackSquare) ? rec.m_chTurnBackSquare : approach;
        if (DistanceOrFar(target, approach) >= 2 && DistanceOrFar(wk, approach) == 1 && R2) {
            int f0 = FileOf(wk) < FileOf(approach) ? FileOf(wk) : FileOf(approach);
            int f1 = FileOf(wk) < FileOf(approach) ? FileOf(approach) : FileOf(wk);
            int r0 = RankOf(wk) < RankOf(approach) ? RankOf(wk) : RankOf(approach);
            int r1 = RankOf(wk) < RankOf(approach) ? RankOf(approach) : RankOf(wk);
            if (f0 == f1) f0 = f0 > 0 ? f0 - 1 : f0, f1 = f1 < 7 ? f1 + 1 : f1;
            if (r0 == r1) r0 = r0 > 0 ? r0 - 1 : r0, r1 = r1 < 7 ? r1 + 1 : r1;
            bool found = false;
            for (int f = f0; f <= f1 && !found; ++f)
                for (int r = r0; r <= r1 && !found; ++r) {
                    const int s = SquareOf(f, r);
                    if (s != wk && s != approach && R2->m_aSquareMap[s] != 0) {
                        target = uint8_t(s);
                        found = true;
                    }
                }
        }
    }
    if (node.m_nPlies / 2 < int(sizeof sd.m_aSeaSnakeKingTargets)) sd.m_aSeaSnakeKingTargets[node.m_nPlies / 2] = target;

    // The next square of the route step.
    uint8_t step = next;
    if (wk == ps1)
        step = approach;
    else if (wk == approach)
        step = IsBoardSquare(ps2) && node.m_aBoard[ps2] == EMPTY ? ps1 : next;

    // After a black pawn move its checking captures, then the guard-keeping moves.
    if (WasBlackPawnMove(node)) n = PawnCheckingCaptures(node, uint8_t(n), moves);
    if (node.m_pProblem && !node.m_pProblem->m_SeaSnakeGuardMap->empty() && node.m_nPlies >= 14)
        n = GuardKeepingMoves(node, uint8_t(n), moves);

    // What the first half set aside.
    std::memcpy(moves + n, deferred.m_aCaptures, deferred.m_nCaptures * sizeof(TMove));
    n += deferred.m_nCaptures;
    std::memcpy(moves + n, deferred.m_aPieces, deferred.m_nPieces * sizeof(TMove));
    n += deferred.m_nPieces;
    if (deferred.m_bWalk) moves[n++] = deferred.m_Walk;
    for (int i = 0; i < deferred.m_nPushes; ++i)
        if (KeepPush(node, deferred.m_aPushes[i], push != 0)) moves[n++] = deferred.m_aPushes[i];

    // The guard rook.
    if (rec.m_bGuardMove && !inCheck && (node.m_aPieceCounts[CNT_WR] > 0)) {
        int rook = -1;
        for (int s = 0; s < 64 && rook < 0; ++s)
            if (node.m_aBoard[s] == WR) rook = s;
        if (rook >= 0) {
            if (RankOf(rook) == 0 && FileOf(rook) != 7) n = AppendThreatMovesOfPiece(node, rook, uint8_t(n), moves);
            const int gs = rec.m_chGuardSquare;
            if (rec.m_chGuardPiece == WR && IsBoardSquare(gs) && gs != rook && !IsWhitePiece(node.m_aBoard[gs]) &&
                (FileOf(gs) == FileOf(rook) || RankOf(gs) == RankOf(rook)) &&
                !MoveExposesWhiteKing(node, FileOf(rook), RankOf(rook), FileOf(gs), RankOf(gs))) {
                bool clear = true;
                const int sf = (FileOf(gs) > FileOf(rook)) - (FileOf(gs) < FileOf(rook));
                const int sr = (RankOf(gs) > RankOf(rook)) - (RankOf(gs) < RankOf(rook));
                for (int f = FileOf(rook) + sf, r = RankOf(rook) + sr; f != FileOf(gs) || r != RankOf(gs);
                     f += sf, r += sr)
                    if (node.m_aBoard[SquareOf(f, r)]) clear = false;
                bool listed = false;
                for (int i = 0; i < n && !listed; ++i) listed = moves[i].from == rook && moves[i].to == gs;
                if (clear && !listed) moves[n++] = MakeMove4(rook, gs);
            }
        }
    }

    // A route map of its own when the position has no record.
    int8_t localMap[64];
    const int8_t* map = R2 ? R2->m_aSquareMap : localMap;
    if (!R2) {
        const int form = KingRouteFormOfMode(sd.m_nSeaSnakeRefutationDepth);
        for (int s = 0; s < 64; ++s) {
            localMap[s] = 0;
            if (IsSquareAttackedByBlack(node, FileOf(s), RankOf(s))) continue;
            SquareList23 scratch;
            scratch.Clear();
            uint8_t accepted = 0;
            switch (form) {
            case 1:
                accepted = ExpandKingRouteSquares<1>(node, FileOf(s), RankOf(s), rec, &scratch, nullptr);
                break;
            case 2:
                accepted = ExpandKingRouteSquares<2>(node, FileOf(s), RankOf(s), rec, &scratch, nullptr);
                break;
            default:
                accepted = ExpandKingRouteSquares<3>(node, FileOf(s), RankOf(s), rec, &scratch, nullptr);
            }
            localMap[s] = accepted ? 1 : 0;
        }
    }

    // The full ordering while pendulum square 1 is free, else the simple one.
    if (IsPendulumSquare1Free(node))
        n = OrderSeaSnakeKingMoves(node, uint8_t(n), moves, target, approach, step, map, P, shortcut);
    else
        n = OrderSeaSnakeKingMovesSimple(node, uint8_t(n), moves, target, approach, step, map, P, shortcut);
    return RouteResult(n, 0);
}

} // namespace

int SeaSnakeGiveUpMateDepth(TChessboard& node) {
    uint8_t board[64];
    std::memcpy(board, node.m_aBoard, sizeof board);
    int steps = 0;
    for (int s = 8; s < 56; ++s) {
        if (!IsBlackPawnCode(board[s])) continue;
        int at = s;
        while (at >= 8 && board[at - 8] == EMPTY) {
            board[at - 8] = board[at];
            board[at] = EMPTY;
            at -= 8;
            ++steps;
        }
    }
    if (steps < 6 || HasBlackPieceMoveWithoutMateInOne(node)) return 13;
    return steps == 6 ? 15 : steps == 7 ? 17 : 19;
}

SeaSnakeMoves RunSeaSnakeKingRouteStage(TChessboard& node, TMove* moves, const TSeaSnakeDeferred& deferred) {
    TSearchData& sd = *node.m_pSearchData;
    const SeaSnakeRecord& rec = sd.m_SeaSnake;
    TChessboard* parent = node.m_pPrev;
    TChessboard* grand = parent ? parent->m_pPrev : nullptr;
    const bool inCheck = node.m_chWhiteCheck != -1;
    const uint8_t ps1 = rec.m_chPendulumSquare1, ps2 = rec.m_chPendulumSquare2;
    TPositionCache* cache = node.m_pProblem ? &node.m_pProblem->m_PositionCache : nullptr;

    // The route is worked out on the lines that can change it.
    PrepareKingRoute(node, deferred);

    // The route record of the position.
    const int F = node.m_LastMove.from, T = node.m_LastMove.to;
    const bool lastValid = parent && IsBoardSquare(F) && IsBoardSquare(T);
    const bool tookOfficer = lastValid && (parent->m_aBoard[T] == WB || parent->m_aBoard[T] == WR ||
                                           parent->m_aBoard[T] == WQ || parent->m_aBoard[T] == WN);
    const bool shuffle = rec.m_bGuardMove && grand && UndoesPreviousMove(&node, grand) &&
                         UndoesPreviousMove(parent, grand->m_pPrev);
    TPositionCacheEntryPtr R2;
    if (cache)
        R2 = (tookOfficer || shuffle) ? cache->FindOrInsert(&node, ps2, ps1) : FindInPositionCache(*cache, &node, ps2, ps1);

    bool list = R2 || !parent;
    const bool blackPawnMove = WasBlackPawnMove(node);
    auto grandRule = [&]() {
        if (!grand) return true;
        if (!cache) return false;
        TPositionCacheEntryPtr g = FindInPositionCache(*cache, grand, ps2, ps1);
        if (g) R2 = g;
        return bool(g);
    };
    if (!list && blackPawnMove && (T == ps1 || T == ps2)) list = grandRule();
    if (!list && IsBoardSquare(ps1) && parent->m_LastMove.to == ps1 && node.m_aBoard[ps1] == WK && blackPawnMove)
        list = grandRule();
    if (!list && inCheck && rec.m_bGuardMove && lastValid) {
        const int q = parent->m_LastMove.to;
        const bool tookPromoted = PromotedPieceTakenBy(parent);
        const bool guardPlaced = q == rec.m_chGuardSquare && node.m_aBoard[q] == rec.m_chGuardPiece && grand &&
                                 PromotedPieceTakenBy(grand->m_pPrev);
        if ((tookPromoted || guardPlaced) && (parent->m_aBoard[T] == EMPTY || node.m_LastMove.IsNull()) &&
            GuardMoveVerdict(node))
            list = true;
    }
    if (list) return KingRouteList(node, moves, deferred, R2.get());

    // The parent's route record (White in check).
    if (inCheck && cache) {
        TPositionCacheEntryPtr pr = FindInPositionCache(*cache, parent, ps2, ps1);
        const int wk = node.WhiteKingSquare();
        if (pr && pr->m_aSquareMap[wk] != 0) {
            if (lastValid && parent->m_aBoard[T] != EMPTY) node.m_nFlags112 |= kSeaSnakeReturnMove;
            int n = FindWhiteMovesForcingQuickerMate(node, moves);
            if (node.m_nPlies >= 14) {
                const int idx = (node.m_nPlies + 2) / 2;
                uint8_t target = idx < int(sizeof sd.m_aSeaSnakeKingTargets) ? sd.m_aSeaSnakeKingTargets[idx] : NO_SQUARE;
                if (target == wk) target = rec.m_chApproachSquare;
                n = OrderSeaSnakeKingMoves(node, uint8_t(n), moves, target, rec.m_chApproachSquare, NO_SQUARE,
                                           pr->m_aSquareMap, deferred.m_nPendulumSquare, 0);
            }
            return RouteResult(n, 0);
        }
    }

    // The heuristic is given up for the subtree.
    node.m_nHeuristics &= ~SH_SEASNAKE;
    findmate::RecomputeSubproblemKey(node);
    if (node.m_nPlies < 14) return RouteResult(GenerateAllWhiteMoves(node, moves), 0);
    bool mate = false;
    switch (SeaSnakeGiveUpMateDepth(node)) {
    case 15:
        mate = LookForQuickerMate<15>(&node);
        break;
    case 17:
        mate = LookForQuickerMate<17>(&node);
        break;
    case 19:
        mate = LookForQuickerMate<19>(&node);
        break;
    default:
        mate = LookForQuickerMate<13>(&node);
    }
    return RouteResult(0, mate ? 1 : 0);
}
