#include "search/heuristics/kings/sea_snake_squares.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/board/trace.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/king_route.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/mobility_predicates.h"
#include "chess/queries/reach_finders.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "chess/queries/square_geometry.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "problems/problem.h"

namespace {

// A stop (control value 3 or more) aimed at every thread or at this one.
bool StopRequested(const TChessboard& node) {
    const TChessProblem* problem = node.m_pProblem;
    if (!problem || problem->m_nControl.load(std::memory_order_relaxed) < 3) return false;
    const int16_t target = problem->m_shControlThreadNo.load(std::memory_order_relaxed);
    return target == -1 || (node.m_pSearchData && target == node.m_pSearchData->m_shThreadNo);
}

// Route length of a square in the entry; squares without one count as far.
int RouteLength(const TPositionCacheEntry& entry, int square) {
    const int v = entry.m_aRouteLength[square];
    return v > 0 ? v : 1000;
}

bool Usable(const TPositionCacheEntry& entry, int square) { return entry.m_aSquareMap[square] > 0; }

// The companion square of a step from `from` to `to` on the tempo triangle,
// or -1 when there is none.
int CompanionSquare(const TPositionCacheEntry& entry, int from, int to) {
    const int f = FileOf(from), r = RankOf(from), nf = FileOf(to), nr = RankOf(to);
    auto usableAt = [&](int cf, int cr) { return OnBoard(cf, cr) && Usable(entry, SquareOf(cf, cr)); };
    if (f == nf) {
        const int candidates[4][2] = {{f - 1, r}, {nf - 1, nr}, {f + 1, r}, {nf + 1, nr}};
        for (const auto& c : candidates)
            if (usableAt(c[0], c[1])) return SquareOf(c[0], c[1]);
        return -1;
    }
    if (r == nr) {
        const int candidates[4][2] = {{f, r - 1}, {nf, nr - 1}, {f, r + 1}, {nf, nr + 1}};
        for (const auto& c : candidates)
            if (usableAt(c[0], c[1])) return SquareOf(c[0], c[1]);
        return -1;
    }
    if (usableAt(f, nr)) return SquareOf(f, nr);
    if (usableAt(nf, r)) return SquareOf(nf, r);
    return -1;
}

// The white king on the node next to the square takes there: Black does not
// defend it with the king lifted.
bool WhiteKingCanTake(TChessboard& node, int square) {
    if (KingDistance(square, node.WhiteKingSquare()) != 1) return false;
    TLiftedPiece king(node, node.WhiteKingSquare());
    return !IsSquareAttackedByBlack(node, FileOf(square), RankOf(square));
}

// The black pawn on the square has just made its double step; the squares of
// the white pawns beside it that may take it en passant without a pin.
int EnPassantTakers(const TChessboard& node, int square, int* out) {
    const TMove& last = node.m_LastMove;
    int n = 0;
    if (!IsBlackPawnCode(node.m_aBoard[square]) || last.to != square || last.from != square + 16) return 0;
    for (int df = -1; df <= 1; df += 2) {
        const int f = FileOf(square) + df;
        if (f < 0 || f > 7 || node.At(f, RankOf(square)) != WP) continue;
        if (!MoveExposesWhiteKing(node, f, RankOf(square), FileOf(square), RankOf(square) + 1))
            out[n++] = SquareOf(f, RankOf(square));
    }
    return n;
}

bool WhiteCanTakeOn(TChessboard& node, int square) {
    uint8_t scratch;
    int ep[2];
    return WhiteKingCanTake(node, square) || CanWhiteCaptureOnSquare(node, FileOf(square), RankOf(square), scratch) ||
           EnPassantTakers(node, square, ep) > 0;
}

// The white moves onto the square: the king's, the pieces that reach it, en passant.
int WhiteMovesOnto(TChessboard& node, int square, TMove* out) {
    int n = 0;
    if (WhiteKingCanTake(node, square)) out[n++] = MakeMove4(node.WhiteKingSquare(), square);
    uint8_t pieces[32];
    const uint8_t count = FindPiecesReachingSquare(node, FileOf(square), RankOf(square), pieces);
    for (int i = 0; i < count; ++i) {
        const int s = pieces[i] & FOUND_SQUARE_MASK;
        const uint8_t promo = node.m_aBoard[s] == WP && RankOf(square) == 7 ? uint8_t(PROMO_QUEEN) : uint8_t(0);
        out[n++] = MakeMove4(s, square, promo);
    }
    int ep[2];
    const int e = EnPassantTakers(node, square, ep);
    for (int i = 0; i < e; ++i) out[n++] = MakeMove4(ep[i], square + 8);
    return n;
}

} // namespace

uint8_t FindKingRouteStep(TChessboard& node, int steps, uint8_t from, const TPositionCacheEntry* entry,
                          SquareList64& visited, uint8_t excluded, uint8_t* first) {
    if (StopRequested(node) || !entry || from >= 64) return NO_SQUARE;
    const auto found = entry->m_OutputMap.find(from);
    const SquareList23* allowed = found == entry->m_OutputMap.end() ? nullptr : &found->second;
    const int f = FileOf(from), r = RankOf(from);
    if (steps <= 1) {
        uint8_t best = NO_SQUARE;
        int bestLength = 1000;
        for (int df = -1; df <= 1; ++df)
            for (int dr = -1; dr <= 1; ++dr) {
                const int nf = f + df, nr = r + dr;
                if ((!df && !dr) || !OnBoard(nf, nr)) continue;
                const int n = SquareOf(nf, nr);
                if (!Usable(*entry, n) || n == excluded) continue;
                const int h = CompanionSquare(*entry, from, n);
                if (h < 0) continue;
                int compared = n;
                if (df && dr)
                    compared = h;
                else if (SquareColour(h) != SquareColour(from) && RouteLength(*entry, h) < RouteLength(*entry, n) &&
                         h != excluded)
                    compared = h;
                const int length = RouteLength(*entry, compared);
                if (length < bestLength) {
                    bestLength = length;
                    best = uint8_t(compared);
                }
            }
        if (best != NO_SQUARE && first) *first = best;
        return best;
    }
    SquareList64 path = visited;
    if (path.Count() < 64) path.Add(from);
    const bool pawnOnFrom = IsBlackPawnCode(node.m_aBoard[from]);
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int nf = f + df, nr = r + dr;
            if ((!df && !dr) || !OnBoard(nf, nr)) continue;
            const int n = SquareOf(nf, nr);
            if (allowed && !allowed->Contains(uint8_t(n))) continue;
            const bool pawnStep = pawnOnFrom && df && dr == -1 && entry->m_aSquareMap[n] == -1;
            if (!Usable(*entry, n) && !pawnStep) continue;
            if (visited.Contains(uint8_t(n))) continue;
            const uint8_t result = FindKingRouteStep(node, steps - 1, uint8_t(n), entry, path, excluded, nullptr);
            if (result != NO_SQUARE) {
                if (first) *first = uint8_t(n);
                return result;
            }
        }
    return NO_SQUARE;
}

void AddSeaSnakeSetSquares(const TChessboard& node, SquareList23& list) {
    const TChessProblem* problem = node.m_pProblem;
    if (!problem) return;
    // The pieces of the first moves after which the manoeuvre starts,
    // followed forward from the root to where they stand now.
    for (const TMoveKey3& key : *problem->m_SeaSnakeOnlyAfter) {
        const uint8_t now = key[0] < 64 ? TraceRootPieceSquare(node, key[0]) : uint8_t(NO_SQUARE);
        if (now < 64 && !list.Contains(now) && list.Count() < 23) list.Add(now);
    }
}

bool CanWhiteKingReachApproachInTime(TChessboard& node, const TPositionCacheEntry* route, int square,
                                     uint8_t& pawnOnRoute, uint8_t& next) {
    pawnOnRoute = 0;
    if (!node.m_pSearchData) return false;
    const SeaSnakeRecord& record = node.m_pSearchData->m_SeaSnake;
    const int pendulum = record.m_chPendulumSquare2, approach = record.m_chApproachSquare;
    if (pendulum >= 64 || approach >= 64) return false;
    const int king = node.WhiteKingSquare();
    const bool parityFlag = record.m_bPendulumStopsMate != 0;
    if (king == approach &&
        (IsBlackPiece(node.m_aBoard[pendulum]) ||
         (parityFlag && square >= 0 && square < 64 && KingDistance(king, square) % 2 == 0))) {
        next = uint8_t(pendulum);
        return false;
    }
    if (StopRequested(node)) return false;
    // The pendulum piece changes square with every black move; it must stand
    // on the pendulum square when White is to move with the king arrived.
    const bool onPendulum = node.m_aBoard[pendulum] == record.m_chPendulumPiece;
    int moves;
    if (route) {
        uint8_t path[64];
        const int length = FindKingRoute(node, FileOf(king), RankOf(king), FileOf(approach), RankOf(approach),
                                         route->m_aSquareMap, path, 0, &route->m_OutputMap, NO_SQUARE);
        if (length <= 0 || StopRequested(node)) return false;
        moves = length - 1;
        for (int i = 1; i < length; ++i) {
            if (IsBlackPawnCode(node.m_aBoard[path[i]])) return false;
            if (node.m_aBoard[path[i]] == WP) pawnOnRoute = 1;
        }
        next = length > 1 ? path[1] : uint8_t(approach);
    } else {
        moves = KingDistance(king, approach);
    }
    const int blackMoves = moves + (node.WhiteToMove() ? 0 : 1);
    return (blackMoves + (onPendulum ? 0 : 1) + (parityFlag ? 1 : 0)) % 2 == 0;
}

uint8_t FindLinePieceSeaSnakeSquare(TChessboard& node, int square, const SquareList23* allowed,
                                    const SquareList23& excluded) {
    const uint8_t code = node.m_aBoard[square];
    static constexpr int kDirs[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (int d = 0; d < 8; ++d) {
        if (d < 4 ? !(code & ROOK) : !(code & BISHOP)) continue;
        for (int f = FileOf(square) + kDirs[d][0], r = RankOf(square) + kDirs[d][1]; OnBoard(f, r);
             f += kDirs[d][0], r += kDirs[d][1]) {
            const int s = SquareOf(f, r);
            const uint8_t here = node.m_aBoard[s];
            if (IsBlackPiece(here)) break;
            if (!excluded.Contains(uint8_t(s)) && !CanWhitePawnCaptureOnSquare(node, f, r)) {
                bool unreachable;
                if (allowed) {
                    uint8_t pieces[32];
                    const uint8_t n = FindWhitePiecesThatCanGoTo(node, f, r, pieces);
                    unreachable = true;
                    for (int i = 0; i < n && unreachable; ++i)
                        unreachable = allowed->Contains(uint8_t(pieces[i] & FOUND_SQUARE_MASK));
                } else {
                    uint8_t capturer;
                    unreachable = FindWhiteCapturer(node, f, r, capturer) == 0;
                }
                bool defended = false;
                if (!unreachable) {
                    uint8_t defenders[32];
                    const uint8_t n = FindBlackAttackersOfSquare(node, f, r, defenders);
                    defended = n > 1 || (n == 1 && (defenders[0] & FOUND_SQUARE_MASK) != square);
                }
                if (unreachable || defended) return uint8_t(s);
            }
            if (here != EMPTY) break;
        }
    }
    return NO_SQUARE;
}

uint8_t ListWhiteKingMateSquares(TChessboard& node, SquareList64& out, const TMove& move) {
    // The squares are tried for the king while another man makes the move:
    // the king's own move, played from the square it has left, would take
    // with no man at all.
    if (move.from == node.WhiteKingSquare()) return 0;
    TChessboard* work = &node;
    if (!node.WhiteToMove()) {
        if (node.m_chBlackCheck != -1 || node.m_nPlies == 0) return 0;
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeBlackNullMove(child)) return 0;
        work = &child;
    }
    TChessboard& w = *work;
    // A black reply and White's short mate after it need three plies.
    if (w.m_nPlies < 3) return 0;
    const uint32_t heuristics = w.m_nHeuristics, key = w.m_nSubproblemKey;
    if (w.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) {
        w.m_nHeuristics &= ~uint32_t(SH_DONTLETFIGUREUNBLOCK);
        w.m_nSubproblemKey = GetSubproblemKey(w);
    }
    const int king = w.WhiteKingSquare();
    const int8_t whiteCheck = w.m_chWhiteCheck;
    uint8_t listed = 0;
    for (int s = 0; s < 64; ++s) {
        if (w.m_aBoard[s] != EMPTY || s == move.to || IsSquareBetween(s, move.from, move.to)) continue;
        {
            // The king is tried on the square: from where it stands it shields
            // no square behind it on a black line.
            TLiftedPiece lifted(w, king);
            if (IsSquareAttackedByBlack(w, FileOf(s), RankOf(s))) continue;
        }
        TMovedPiece placed(w, king, s, 0);
        w.m_chWhiteCheck = -1;
        TChessboard& child = ChildOnNextRecord(w);
        TMove m = move;
        if (MakeWhiteMove(child, m) && AllBlackRepliesMatedShort(child) && out.Count() < 64) {
            out.Add(uint8_t(s));
            ++listed;
        }
        w.m_chWhiteCheck = whiteCheck;
    }
    w.m_nHeuristics = heuristics;
    w.m_nSubproblemKey = key;
    return listed;
}

uint8_t FindWhiteKingSeaSnakeSquare(TChessboard& node, const SeaSnakeRecord& record) {
    const int first = record.m_chPendulumSquare2, second = record.m_chPendulumSquare1;
    if (first >= 64 || second >= 64) return NO_SQUARE;
    if (!WhiteCanTakeOn(node, first) && !WhiteCanTakeOn(node, second)) return NO_SQUARE;
    SquareList64 list{};
    // Tries the white moves onto `target` with the pendulum piece standing there.
    auto tryTarget = [&](int target) {
        TMove moves[40];
        const int n = WhiteMovesOnto(node, target, moves);
        for (int i = 0; i < n; ++i)
            if (ListWhiteKingMateSquares(node, list, moves[i])) return true;
        return false;
    };
    bool found = false;
    if (IsBlackPiece(node.m_aBoard[first])) {
        found = tryTarget(first);
    } else if (node.m_aBoard[second] == record.m_chPendulumPiece) {
        TMovedPiece moved(node, second, first, 0);
        found = tryTarget(first);
    }
    if (!found && node.m_aBoard[second] == record.m_chPendulumPiece) found = tryTarget(second);
    if (!found && node.m_aBoard[second] == EMPTY && node.m_aBoard[first] == record.m_chPendulumPiece) {
        TMovedPiece moved(node, first, second, 0);
        found = tryTarget(second);
    }
    return found ? FindNearestListedSquare(list, node.WhiteKingSquare()) : NO_SQUARE;
}

namespace {

// The black king has a flight with the white king off the board. Lifting the
// king empties its square for White's lines, but the king fields still name
// it, so the attack test is the one that leaves the white king out.
bool HasFlightWithoutWhiteKing(TChessboard& node) {
    const int bk = node.BlackKingSquare();
    TLiftedPiece king(node, node.WhiteKingSquare());
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = FileOf(bk) + df, r = RankOf(bk) + dr;
            if ((!df && !dr) || !OnBoard(f, r) || IsBlackPiece(node.At(f, r))) continue;
            if (!IsSquareAttackedByWhiteWithoutKing(node, f, r)) return true;
        }
    return false;
}

} // namespace

uint8_t FindCaptureSquareNextToBlackKing(TChessboard& node) {
    if (HasFlightWithoutWhiteKing(node)) return NO_SQUARE;
    const int bk = node.BlackKingSquare();
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = FileOf(bk) + df, r = RankOf(bk) + dr;
            if ((!df && !dr) || !OnBoard(f, r)) continue;
            const int s = SquareOf(f, r);
            const uint8_t code = node.m_aBoard[s];
            if (!IsBlackPiece(code)) continue;
            uint8_t defenders[32];
            const uint8_t d = ListBlackCapturersOfSquare(node, f, r, defenders);
            bool undefended = d == 0;
            if (d == 1) {
                const int p = defenders[0] & FOUND_SQUARE_MASK;
                uint8_t scratch;
                const int pf = FileOf(p), pr = RankOf(p);
                const bool canTake = (pf > 0 && pr > 0 && IsWhitePiece(node.At(pf - 1, pr - 1))) ||
                                     (pf < 7 && pr > 0 && IsWhitePiece(node.At(pf + 1, pr - 1)));
                undefended = IsBlackPawnCode(node.m_aBoard[p]) && !FindBlackCapturer(node, pf, pr, scratch) &&
                             pr > 0 && node.At(pf, pr - 1) != EMPTY && !canTake;
            }
            if (!undefended) continue;
            uint8_t attackers[32];
            const uint8_t n = ListWhiteAttackersOfSquare2(node, f, r, attackers);
            int direct = 0;
            for (int i = 0; i < n; ++i)
                if (!(attackers[i] & FOUND_XRAY)) ++direct;
            if (direct != 1) continue;
            for (int ef = -1; ef <= 1; ++ef)
                for (int er = -1; er <= 1; ++er) {
                    const int gf = f + ef, gr = r + er;
                    if ((!ef && !er) || !OnBoard(gf, gr)) continue;
                    if (!IsWhitePiece(node.At(gf, gr)) && !IsSquareAttackedByBlack(node, gf, gr))
                        return uint8_t(SquareOf(gf, gr));
                }
            return NO_SQUARE;
        }
    return NO_SQUARE;
}
