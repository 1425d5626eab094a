#include "search/seasnake/generator/generator.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/position_cache.h"
#include "chess/board/search_data.h"
#include "chess/board/trace.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/kings/sea_snake_guard.h"
#include "chess/predicates/mobility/free_piece_moves.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/predicates/pawns/sea_snake_pawns.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "problems/problem.h"
#include "search/findmate/additional_moves.h"
#include "search/findmate/level_support.h"
#include "search/findmate/quicker_mate.h"
#include "search/heuristics/kings/sea_snake_patterns.h"
#include "search/ordering/sort_white_moves.h"
#include "search/seasnake/generator/board_routines.h"
#include "search/seasnake/generator/forcing_filters.h"
#include "search/seasnake/generator/king_route_stage.h"
#include "search/seasnake/generator/pawn_candidates.h"
#include "search/seasnake/generator/piece_candidates.h"
#include "search/seasnake/generator/promotion_race.h"
#include "search/seasnake/generator/seven_ply_probes.h"
#include "search/seasnake/king_route_squares.h"
#include "search/seasnake/reply_tests.h"
#include "chess/board/piece_kinds.h"

namespace {

bool IsSquare(int s) {
    return unsigned(s) < 64;
}

// Clears SH_SEASNAKE (and the other bits asked) for one call and puts the
// flag word and the key back afterwards.
class THeuristicsForCall {
  public:
    THeuristicsForCall(TChessboard& node, uint32_t clear, uint32_t set = 0)
        : m_Node(node), m_nWord(node.m_nHeuristics), m_nKey(node.m_nSubproblemKey) {
        node.m_nHeuristics = (node.m_nHeuristics & ~clear) | set;
        findmate::RecomputeSubproblemKey(node);
    }
    ~THeuristicsForCall() {
        m_Node.m_nHeuristics = m_nWord;
        m_Node.m_nSubproblemKey = m_nKey;
    }
    THeuristicsForCall(const THeuristicsForCall&) = delete;
    THeuristicsForCall& operator=(const THeuristicsForCall&) = delete;

  private:
    TChessboard& m_Node;
    uint32_t m_nWord, m_nKey;
};

template <int Depth> bool QuickerMateWithoutSeaSnake(TChessboard& node) {
    THeuristicsForCall off(node, SH_SEASNAKE);
    return LookForQuickerMate<Depth>(&node);
}

// The subtree below the node is searched with the plain generator.
void DropSeaSnake(TChessboard& node) {
    if (!(node.m_nHeuristics & SH_SEASNAKE)) return;
    node.m_nHeuristics &= ~SH_SEASNAKE;
    findmate::RecomputeSubproblemKey(node);
}

SeaSnakeMoves Result(int count, int mate) {
    return SeaSnakeMoves{uint8_t(count), uint8_t(mate)};
}

SeaSnakeMoves MateInOneResult(TChessboard& node, TMove* moves, int at) {
    moves[at] = node.m_pSearchData->m_MatingMove;
    moves[at].score = 0;
    return Result(at + 1, 1);
}

// The squares strictly between two squares on one line are empty (true for
// squares on no common line).
bool IsLineBetweenEmpty(const TChessboard& node, int a, int b) {
    const int df = FileOf(b) - FileOf(a), dr = RankOf(b) - RankOf(a);
    if (df != 0 && dr != 0 && df != dr && df != -dr) return true;
    const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
    for (int f = FileOf(a) + sf, r = RankOf(a) + sr; f != FileOf(b) || r != RankOf(b); f += sf, r += sr)
        if (node.m_aBoard[SquareOf(f, r)]) return false;
    return true;
}

bool WhitePinForbids(const TChessboard& node, int from, int to) {
    return MoveExposesWhiteKing(node, FileOf(from), RankOf(from), FileOf(to), RankOf(to));
}

// The pendulum piece's square: on pendulum square 2, else 1, else where the
// guard finder sees it; 255 when not found.
uint8_t PendulumSquare(const TChessboard& node, const SeaSnakeRecord& r) {
    if (IsSquare(r.m_chPendulumSquare2) && node.m_aBoard[r.m_chPendulumSquare2] == r.m_chPendulumPiece)
        return r.m_chPendulumSquare2;
    if (IsSquare(r.m_chPendulumSquare1) && node.m_aBoard[r.m_chPendulumSquare1] == r.m_chPendulumPiece)
        return r.m_chPendulumSquare1;
    const uint8_t s = FindSquareOfGuard(&node, r);
    return IsSquare(s) ? s : NO_SQUARE;
}

bool IsPendulumSquareOf(const SeaSnakeRecord& r, int s) {
    return s == r.m_chPendulumSquare1 || s == r.m_chPendulumSquare2;
}

void AddReleased(TSearchData& sd, TChessboard& node, uint8_t square) {
    if (!(node.m_nFlags112 & kSeaSnakeReleaseTracking)) {
        sd.m_aSeaSnakeReleased.Clear();
        node.m_nFlags112 |= kSeaSnakeReleaseTracking;
    }
    sd.m_aSeaSnakeReleased.Add(square);
}

// Square test of a release capture onto T: every black attacker of T is
// frozen, or a black pawn held by a white pawn whose run is free.
bool IsReleaseSquareSafe(const TChessboard& node, const TSearchData& sd, int T) {
    uint8_t attackers[32];
    const uint8_t k = FindBlackAttackersOfSquare(node, FileOf(T), RankOf(T), attackers);
    for (int i = 0; i < k; ++i) {
        const int a = attackers[i] & 63;
        if (sd.m_aSeaSnakeFrozenPieces.Contains(uint8_t(a))) continue;
        if (IsBlackPawnCode(node.m_aBoard[a]) && RankOf(a) >= 3) {
            int holder = -1;
            if (node.m_aBoard[a - 8] == WP)
                holder = a - 8;
            else if (node.m_aBoard[a - 8] == EMPTY && a >= 16 && node.m_aBoard[a - 16] == WP)
                holder = a - 16;
            if (holder >= 0 && !IsFileAboveSquareContested(node, FileOf(a), RankOf(holder), T)) continue;
        }
        return false;
    }
    return true;
}

// Does the capture onto T free a white pawn for good?
bool IsReleaseCaptureSafe(const TChessboard& node, const TSearchData& sd, const TMove& m) {
    const int T = m.to;
    const uint8_t mover = node.m_aBoard[m.from];
    if (IsWhiteOfficer(mover) || m.Kind() != 0) return true;
    if (mover == WP && RankOf(T) < 7) {
        bool toSquareTest = true;
        for (int s = T + 8; s < 64; s += 8) {
            if (IsBlackPiece(node.m_aBoard[s])) {
                toSquareTest = false;
                break;
            }
            uint8_t attackers[32];
            const int f = FileOf(s), r = RankOf(s);
            const uint8_t k = IsAttackedByWhite(node, f, r) ? ListBlackCapturersOfSquare(node, f, r, attackers)
                                                            : FindBlackAttackersOfSquare(node, f, r, attackers);
            bool listed = true;
            for (int i = 0; i < k && listed; ++i) {
                const int a = attackers[i] & 63;
                listed = a == T || sd.m_aSeaSnakeFrozenPieces.Contains(uint8_t(a));
            }
            if (!listed) {
                toSquareTest = false;
                break;
            }
        }
        if (!toSquareTest) {
            bool held = false;
            if (FileOf(T) > 0 && IsBlackPiece(node.m_aBoard[T + 7]) && sd.m_SeaSnakeSquares4.Contains(uint8_t(T + 7)))
                held = true;
            if (FileOf(T) < 7 && IsBlackPiece(node.m_aBoard[T + 9]) && sd.m_SeaSnakeSquares4.Contains(uint8_t(T + 9)))
                held = true;
            for (int df = -1; df <= 1 && !held; df += 2) {
                const int f = FileOf(T) + df, r = RankOf(T) + 1;
                if (!OnBoard(f, r)) continue;
                const uint8_t c = node.m_aBoard[SquareOf(f, r)];
                if (c == BN && !CanBlackKnightMove(node, f, r)) held = true;
                if (c == BR && !CanBlackRookMove(node, f, r)) held = true;
            }
            if (!held) return false;
        }
    }
    return IsReleaseSquareSafe(node, sd, T);
}

// Black promoted on `square` with the move into `after`, and White's next
// move (into `capture`) took the new piece there.
bool PromotedPieceTaken(const TChessboard* after, const TChessboard* capture) {
    if (!after || !capture || !after->m_pPrev) return false;
    return after->m_LastMove.Kind() != 0 && capture->m_LastMove.to == after->m_LastMove.to &&
           capture->m_pPrev == after;
}

// The white piece on `at` goes back to `home` when the line between is clear.
bool WriteReturn(const TChessboard& node, int at, int home, TMove* moves) {
    if (!IsSquare(at) || !IsSquare(home) || at == home) return false;
    if (!IsLineBetweenEmpty(node, at, home)) return false;
    moves[0] = MakeMove4(at, home);
    return true;
}

// Quicker mate of the guard-piece cases, or the king's decisive walk.
bool GuardCaseDecided(TChessboard& node) {
    if (QuickerMateWithoutSeaSnake<11>(node)) return true;
    return node.m_chWhiteKingRank == 0 && CountPromotableBlackPawns(node) != 0 &&
           HasWhiteKingMoveForcingQuickerMate(node);
}

// A promoted piece taken one or two White moves ago.
int EarlierPromotionCase(TChessboard& node, TMove* moves, bool& decided) {
    const TSearchData& sd = *node.m_pSearchData;
    const SeaSnakeRecord& r = sd.m_SeaSnake;
    // after: the White-to-move node that followed the capture.
    const TChessboard* after = node.m_pPrev ? node.m_pPrev->m_pPrev : nullptr;
    for (int level = 1; level <= 2 && after; ++level) {
        const TChessboard* capture = after->m_pPrev;                       // after White's capture
        const TChessboard* promoted = capture ? capture->m_pPrev : nullptr; // after Black's promotion
        if (PromotedPieceTaken(promoted, capture)) {
            if (after->m_chWhiteCheck == -1) {
                if (node.m_chWhiteKingRank == 0 && CountPromotableBlackPawns(node) != 0 &&
                    HasWhiteKingMoveForcingQuickerMate(node)) {
                    decided = true;
                    return 0;
                }
                const int gs = r.m_chGuardSquare;
                if (node.m_chWhiteKingRank == 1 && IsSquare(gs) &&
                    (FileOf(gs) - node.m_chWhiteKingFile == 1 || node.m_chWhiteKingFile - FileOf(gs) == 1) &&
                    CountPromotableBlackPawns(node) != 0 && node.m_aBoard[gs] == r.m_chGuardPiece) {
                    // Where each black piece came from since then.
                    uint8_t origin[64];
                    for (int s = 0; s < 64; ++s) origin[s] = uint8_t(s);
                    const TChessboard* chain[8];
                    int depth = 0;
                    for (const TChessboard* n = &node; n && depth < 8; n = n->m_pPrev ? n->m_pPrev->m_pPrev : nullptr) {
                        chain[depth++] = n;
                        if (n == after) break;
                    }
                    for (int i = depth - 1; i >= 0; --i) {
                        const TMove& m = chain[i]->m_LastMove;
                        if (!chain[i]->m_pPrev || m.IsNull() || !IsSquare(m.from) || !IsSquare(m.to)) continue;
                        origin[m.to] = origin[m.from];
                        origin[m.from] = NO_SQUARE;
                    }
                    int moved = 0, tracked = NO_SQUARE, goal = NO_SQUARE;
                    for (int s = 0; s < 64; ++s)
                        if (IsBlackPiece(node.m_aBoard[s]) && origin[s] != s && IsSquare(origin[s])) {
                            ++moved;
                            tracked = s;
                            goal = origin[s];
                        }
                    if (moved != 1) tracked = goal = NO_SQUARE;
                    THeuristicsForCall off(node, SH_SEASNAKE);
                    if (IsMateWithTrackedPiece(node, uint8_t(tracked), uint8_t(goal))) {
                        decided = true;
                        return 0;
                    }
                }
                return 0;
            }
            const TMove& taking = capture->m_LastMove;
            if (IsWhiteOfficer(node.m_aBoard[taking.to]) && WriteReturn(node, taking.to, taking.from, moves))
                return 1;
            return 0;
        }
        // One White move further up: the node after the promotion is the
        // White-to-move node that followed the earlier capture.
        after = capture ? capture->m_pPrev : nullptr;
    }
    return 0;
}

// The guard piece of a promotion guard position. -1 goes on.
int GuardPieceStep(TChessboard& node, TMove* moves, SeaSnakeMoves& out) {
    const TSearchData& sd = *node.m_pSearchData;
    const SeaSnakeRecord& r = sd.m_SeaSnake;
    TChessboard* parent = node.m_pPrev;
    TChessboard* grand = parent->m_pPrev;
    const int q = parent->m_LastMove.to;
    const int gs = r.m_chGuardSquare;
    const bool justTaken = PromotedPieceTaken(grand, parent);
    bool earlierTaken = false;
    if (grand && grand->m_pPrev) earlierTaken = PromotedPieceTaken(grand->m_pPrev->m_pPrev, grand->m_pPrev);
    if (IsSquare(gs) && gs != q && (justTaken || earlierTaken) && node.m_aBoard[q] == r.m_chGuardPiece &&
        CanWhitePieceMoveTo(node, q, gs)) {
        if (GuardCaseDecided(node)) {
            out = Result(0, 1);
            return 1;
        }
        moves[0] = MakeMove4(q, gs);
        out = Result(1, 0);
        return 1;
    }
    if (justTaken && IsWhiteOfficer(node.m_aBoard[q])) {
        if (GuardCaseDecided(node)) {
            out = Result(0, 1);
            return 1;
        }
        int home = parent->m_LastMove.from;
        // The piece came to its start square by taking a piece promoted there:
        // it goes all the way back when the line between is clear. That square
        // need not lie on a line of the piece from q (a rook that came down a
        // file and went along the rank): then it only goes back to its start
        // square, for a move the piece cannot make would be played as it stands.
        const TChessboard* before = grand->m_pPrev;
        if (before && PromotedPieceTaken(before->m_pPrev, before) && before->m_LastMove.to == home &&
            CanWhitePieceMoveTo(node, q, before->m_LastMove.from))
            home = before->m_LastMove.from;
        if (WriteReturn(node, q, home, moves)) {
            out = Result(1, 0);
            return 1;
        }
        return -1;
    }
    bool decided = false;
    const int n = EarlierPromotionCase(node, moves, decided);
    if (decided) {
        out = Result(0, 1);
        return 1;
    }
    if (n) {
        out = Result(n, 0);
        return 1;
    }
    return -1;
}

} // namespace

bool IsSeaSnakeStopRequested(const TChessboard& node) {
    const TChessProblem* problem = node.m_pProblem;
    if (!problem || problem->m_nControl.load(std::memory_order_relaxed) < 2) return false;
    const int16_t target = problem->m_shControlThreadNo.load(std::memory_order_relaxed);
    return target == -1 || (node.m_pSearchData && target == node.m_pSearchData->m_shThreadNo);
}

SeaSnakeMoves GenerateSeaSnakeWhiteMoves(TChessboard& node, TMove* moves) {
    TSearchData& sd = *node.m_pSearchData;
    const SeaSnakeRecord& rec = sd.m_SeaSnake;
    const int refutation = int8_t(sd.m_nSeaSnakeRefutationDepth);

    // The manoeuvre cannot finish in the plies left.
    if (int(node.m_nPlies) <= 2 * (int(rec.m_bGuardMove) + refutation) + 5) {
        THeuristicsForCall off(node, SH_SEASNAKE);
        return Result(GenerateAllWhiteMoves(node, moves), 0);
    }

    TChessboard* parent = node.m_pPrev;
    TChessboard* grand = parent ? parent->m_pPrev : nullptr;
    const int F = parent ? int(node.m_LastMove.from) : int(NO_SQUARE);
    const int T = parent ? int(node.m_LastMove.to) : int(NO_SQUARE);
    const bool lastValid = IsSquare(F) && IsSquare(T);
    const uint8_t onT = lastValid ? node.m_aBoard[T] : uint8_t(EMPTY);
    const bool inCheck = node.m_chWhiteCheck != -1;
    const int wk = node.WhiteKingSquare();
    const uint8_t ps1 = rec.m_chPendulumSquare1, ps2 = rec.m_chPendulumSquare2;
    TPositionCache* cache = node.m_pProblem ? &node.m_pProblem->m_PositionCache : nullptr;

    // A black pawn capture released the white pawn below its start square.
    if ((node.m_nFlags112 & kSeaSnakeReleaseTracking) && lastValid && IsBlackPawnCode(onT) &&
        FileOf(F) != FileOf(T) && F >= 8 && node.m_aBoard[F - 8] == WP)
        sd.m_aSeaSnakeReleased.Add(uint8_t(F - 8));

    // The return bit belongs to this node's own list.
    node.m_nFlags112 &= ~kSeaSnakeReturnMove;

    // Where the pendulum piece stands now.
    const uint8_t P = PendulumSquare(node, rec);

    // The pendulum piece has left its squares.
    if (P == NO_SQUARE && lastValid && onT == rec.m_chPendulumPiece && IsSquare(ps1) &&
        (IsPendulumSquareOf(rec, F) ||
         (KingDistance(F, ps1) == 1 && KingDistance(T, ps1) == 1 && IsPendulumSquareOf(rec, (F + T) / 2))) &&
        HasBlackPieceMoveWithoutQuickMate(node) > 0) {
        if (FindMateInOneMove(node)) return MateInOneResult(node, moves, 0);
        if (rec.m_bPendulumStopsMate) {
            THeuristicsForCall call(node, SH_SEASNAKE | SH_KEEPKINGONTHEEDGE, SH_ASSERTBLACKKINGSURROUNDED);
            if (LookForQuickerMateWithAdditionalMoves(&node)) return Result(1, 1);
        }
        if (const uint8_t n = FindWhiteMovesForcingQuickMate(node, moves)) return Result(n, 0);
        DropSeaSnake(node);
        return Result(GenerateWhiteMovesToSquare(node, T, moves), 0);
    }

    // Promotion on a free pendulum square of the eighth rank.
    if (((IsSquare(ps1) && ps1 >= 56) || (IsSquare(ps2) && ps2 >= 56)) && !inCheck &&
        !(IsSquare(ps1) && node.m_aBoard[ps1] == rec.m_chPendulumPiece) &&
        !(IsSquare(ps2) && node.m_aBoard[ps2] == rec.m_chPendulumPiece)) {
        int n = 0;
        for (const uint8_t s : {ps2, ps1}) {
            if (!IsSquare(s) || s < 56 || node.m_aBoard[s] != EMPTY || node.m_aBoard[s - 8] != WP) continue;
            if (IsSquareAttackedByBlack(node, FileOf(s), RankOf(s))) continue;
            moves[n++] = MakeMove4(s - 8, s, QUEEN);
            DropSeaSnake(node);
        }
        if (n > 0 && !(parent && node.m_LastMove.Kind() != 0)) {
            if (IsSquare(P)) n += GenerateWhiteMovesToSquare(node, P, moves + n);
            DropSeaSnake(node);
            if (LookForQuickerMate<13>(&node)) return Result(0, 1);
            return Result(n, 0);
        }
    }

    // The pawn pair beside the black king.
    if (parent && lastValid && node.BlackKingSquare() == T && rec.m_bPawnPairPattern &&
        IsPawnPairBesideBlackKingPattern(*parent)) {
        DropSeaSnake(node);
        int n = GenerateAllWhiteMoves(node, moves);
        int answers = 0;
        uint8_t hints = 0;
        n = SortWhiteMoves(&node, n, moves, answers, hints);
        return Result(n, answers > 0 ? 1 : 0);
    }

    TSeaSnakeDeferred deferred;
    deferred.m_nPendulumSquare = P;

    if (parent && lastValid) {
        // Black promoted.
        if (node.m_LastMove.Kind() != 0) {
            if (IsMateWithinSevenPlies(node)) return MateInOneResult(node, moves, 0);
            if (KingDistance(T, wk) == 1 && !IsSquareAttackedByBlack(node, FileOf(T), RankOf(T))) {
                moves[0] = MakeMove4(wk, T);
                return Result(1, 0);
            }
            if (rec.m_bGuardMove) return Result(GenerateWhiteMovesToSquare(node, T, moves), 0);
            return Result(0, 0);
        }
        // A black piece of the release squares moved.
        if (sd.m_SeaSnakeSquares4.Contains(uint8_t(F))) {
            const int n = GenerateWhiteMovesToSquare(node, T, moves);
            if (n == 0) {
                DropSeaSnake(node);
                return Result(GenerateAllWhiteMoves(node, moves), 0);
            }
            for (int i = 0; i < n; ++i)
                if (IsReleaseCaptureSafe(node, sd, moves[i])) {
                    AddReleased(sd, node, uint8_t(T));
                    break;
                }
            return Result(n, 0);
        }

        // Tracked pawns.
        SquareList23 Z;
        Z.Clear();
        for (int i = 0; i < sd.m_SeaSnakeSquares2.Count(); ++i) {
            const uint8_t s = sd.m_SeaSnakeSquares2[i];
            if (!IsSquare(s)) continue;
            if (node.m_aBoard[s] == WP) {
                Z.Add(s);
                continue;
            }
            const uint8_t now = TraceRootPieceSquare(node, s);
            if (IsSquare(now) && node.m_aBoard[now] == WP) Z.Add(now);
        }
        if (node.m_nPlies != node.m_nRootPlies && IsBlackPawnCode(onT)) {
            if (FileOf(T) > 0 && T >= 9 && node.m_aBoard[T - 9] == WP && !Z.Contains(uint8_t(T - 9)))
                AddPawnIfRunPossible(node, Z, FileOf(T - 9), RankOf(T - 9));
            if (FileOf(T) < 7 && T >= 7 && node.m_aBoard[T - 7] == WP && !Z.Contains(uint8_t(T - 7)))
                AddPawnIfRunPossible(node, Z, FileOf(T - 7), RankOf(T - 7));
        }
        TPositionCacheEntryPtr entry = cache ? FindInPositionCache(*cache, &node, ps2, ps1) : nullptr;
        const TPositionCacheEntry* R = entry.get();

        // Captures by the tracked pawns.
        int n = 0, strong = 0;
        bool allFlagged = true;
        for (int i = 0; i < Z.Count(); ++i) {
            const int s = Z[i], f = FileOf(s), r = RankOf(s);
            if (r >= 7) continue;
            for (int df = -1; df <= 1; df += 2) {
                if (!OnBoard(f + df, r + 1)) continue;
                const int d = SquareOf(f + df, r + 1);
                const uint8_t target = node.m_aBoard[d];
                const int beside = SquareOf(f + df, r);
                const bool enPassant = r == 4 && target == EMPTY && IsBlackPawnCode(node.m_aBoard[beside]) &&
                                       T == beside && F == beside + 16;
                if (IsBlackPawnCode(target) || enPassant) {
                    if (!WhitePinForbids(node, s, d)) {
                        const int8_t verdict = PawnCaptureVerdict(node, f, r, f + df, r + 1);
                        if (verdict != 0) {
                            uint8_t flag = 0;
                            if (!PendulumCheckAfterPawnMove(node, f, r, f + df, r + 1, P, flag, R, ps1)) {
                                moves[n++] = MakeMove4(s, d);
                                if (verdict < 0) ++strong;
                                if (!flag) allFlagged = false;
                            }
                        }
                    }
                } else if (IsBlackPiece(target) && node.m_nPlies != node.m_nRootPlies && d == T &&
                           !WhitePinForbids(node, s, d) && RankOf(d) == node.m_chBlackKingRank - 1 &&
                           (FileOf(d) - node.m_chBlackKingFile == 1 || node.m_chBlackKingFile - FileOf(d) == 1)) {
                    node.m_aBoard[s] = EMPTY;
                    const bool guarded = IsSquareAttackedByBlack2(node, FileOf(d), RankOf(d)) != 0;
                    const bool covered = IsSquareAttackedByWhite(node, FileOf(d), RankOf(d)) != 0;
                    node.m_aBoard[s] = WP;
                    if (!guarded && covered) {
                        if (QuickerMateWithoutSeaSnake<9>(node)) {
                            moves[0] = MakeMove4(s, d);
                            return Result(1, 1);
                        }
                        moves[n++] = MakeMove4(s, d);
                        allFlagged = false;
                    }
                }
                if (P == NO_SQUARE && IsBlackOfficer(target) && d == node.m_chWhiteCheck && d == T &&
                    !WhitePinForbids(node, s, d)) {
                    bool listed = false;
                    for (int k = 0; k < n && !listed; ++k) listed = moves[k].from == s && moves[k].to == d;
                    if (!listed) {
                        // A pawn that takes the checker on the eighth rank promotes, as in
                        // every generator: a pawn left standing there is no position.
                        if (RankOf(d) == 7)
                            for (const uint8_t kind : {PROMO_QUEEN, PROMO_ROOK, PROMO_BISHOP, PROMO_KNIGHT})
                                moves[n++] = MakeMove4(s, d, kind);
                        else
                            moves[n++] = MakeMove4(s, d);
                        allFlagged = false;
                    }
                }
            }
        }
        // A mate in one ends the list; pawn captures go first.
        if (n > 0) {
            if (FindMateInOneMove(node)) return MateInOneResult(node, moves, n);
            if (n >= 2) SortPawnCaptures(node, moves, n);
            // The pushes and the king's moves come first: a list is deferred
            // only when nothing but strong captures is in it.
            if (allFlagged || strong > 0) {
                n += GeneratePawnTempoMoves(node, Z, P, moves + n, R, ps1);
                n += WhiteKingMoves(node, node.m_chWhiteKingFile, node.m_chWhiteKingRank, moves + n);
            }
            if (strong == n) {
                std::memcpy(deferred.m_aCaptures, moves, n * sizeof(TMove));
                deferred.m_nCaptures = uint8_t(n);
            } else {
                if (strong == 0 && !allFlagged)
                    n += WhiteKingCaptures(node, node.m_chWhiteKingFile, node.m_chWhiteKingRank, moves + n);
                return Result(n, 0);
            }
        } else {
            // Captures of the pendulum piece.
            int k = ListPendulumCaptures(node, moves);
            if (k > 0) {
                TPositionCacheEntryPtr R6;
                if (cache)
                    R6 = IsWhiteOfficer(parent->m_aBoard[T]) ? cache->FindOrInsert(&node, ps2, ps1)
                                                             : FindInPositionCache(*cache, &node, ps2, ps1);
                if (R6) {
                    int kept = 0;
                    for (int i = 0; i < k; ++i)
                        if (moves[i].from != wk || R6->m_aSquareMap[moves[i].to] != 0) moves[kept++] = moves[i];
                    k = kept;
                }
                if (k > 0) {
                    if (FindMateInOneMove(node)) return MateInOneResult(node, moves, 0);
                    return Result(k, 0);
                }
            }
        }

        // Pawn tempo moves.
        {
            TMove pushes[64];
            const int k = GeneratePawnTempoMoves(node, Z, P, pushes, R, ps1);
            if (k > 0) {
                if (FindMateInOneMove(node)) return MateInOneResult(node, moves, 0);
                for (int i = 0; i < k; ++i) {
                    const int s = pushes[i].from;
                    if (s >= 48 || node.m_aPieceCounts[CNT_BP] == 0) continue;
                    const int f = FileOf(s), r = RankOf(s);
                    bool attacked = false;
                    for (int df = -1; df <= 1 && !attacked; df += 2) {
                        if (!OnBoard(f + df, r + 1)) continue;
                        if (!IsBlackPawnCode(node.m_aBoard[SquareOf(f + df, r + 1)])) continue;
                        attacked = !MoveExposesBlackKing(node, f + df, r + 1, f, r);
                    }
                    if (attacked && !CanWhitePawnCaptureOnSquare(node, f, r) && HasNoFixedWhiteGuardBelow(node, f, r)) {
                        std::memcpy(moves, pushes, k * sizeof(TMove));
                        return Result(k, 0);
                    }
                }
                std::memcpy(deferred.m_aPushes, pushes, k * sizeof(TMove));
                deferred.m_nPushes = uint8_t(k);
            }
        }

        // Captures of the pendulum piece by accepted attackers.
        if (IsSquare(P) && (!inCheck || node.m_chWhiteCheck == P)) {
            uint8_t attackers[32];
            const uint8_t a = ListWhiteAttackersOfSquare2(node, FileOf(P), RankOf(P), attackers);
            SquareList23 S;
            S.Clear();
            for (int i = 0; i < a; ++i) {
                const int sq = attackers[i] & 63;
                if (CanTakePendulumPiece(node, P, sq)) S.Add(uint8_t(sq));
            }
            if (S.Count() > 0) {
                const int k = GenerateWhiteMovesToSquare(node, P, moves);
                int kept = 0;
                for (int i = 0; i < k; ++i) {
                    if (!S.Contains(moves[i].from)) continue;
                    if (moves[i].from == wk && !ExpandKingRouteSquares<0>(node, FileOf(P), RankOf(P), rec, nullptr, nullptr))
                        continue;
                    moves[kept++] = moves[i];
                }
                if (kept > 0) return Result(kept, 0);
            }
        }

        // A checking capture answered by a king move: the piece goes back.
        {
            const TMove& Q = parent->m_LastMove;
            const int q = Q.to;
            if (IsSquare(q) && IsSquare(Q.from) && q != Q.from && grand) {
                const uint8_t piece = node.m_aBoard[q];
                if (IsWhitePiece(piece) && piece != WK && piece != WP && parent->m_chBlackCheck != -1 &&
                    grand->m_aBoard[q] != EMPTY && (grand->m_nHeuristics & SH_SEASNAKE) && q != T &&
                    node.BlackKingSquare() == T) {
                    moves[0] = MakeMove4(q, Q.from, 0, 1);
                    node.m_nFlags112 |= kSeaSnakeReturnMove;
                    if ((node.m_nHeuristics & SH_KEEPKINGONTHEEDGE) && sd.m_bEdgeStrict) {
                        node.m_nFlags114 |= kSeaSnakeEdgeStrictSuspended;
                        findmate::RecomputeSubproblemKey(node);
                    }
                    return Result(1, 0);
                }
            }
        }

        // Captures of a moved black piece that leave Black without a good reply.
        if (IsBlackOfficer(onT)) { // a pawn marked as blocked is no officer
            TMove list[64];
            const int k = GenerateWhiteMovesToSquare(node, T, list);
            for (int i = 0; i < k && deferred.m_nPieces < 64; ++i) {
                TChessboard& child = ChildOnNextRecord(node);
                TMove m = list[i];
                if (!MakeWhiteMove(child, m)) continue;
                if (AllBlackMovesAllowQuickMate(child, &rec.m_chPendulumSquare2) ||
                    (rec.m_bPawnPairPattern && AllBlackMovesMeetQueenPromotion(child)))
                    deferred.m_aPieces[deferred.m_nPieces++] = list[i];
            }
        }
    }

    // The walk beside a pinned black rook.
    if (IsSquare(rec.m_chPinnedRookSquare) && node.m_aBoard[rec.m_chPinnedRookSquare] == BR && !inCheck) {
        const auto& walk = sd.m_vSeaSnakeItems;
        for (size_t idx = 0; idx < walk.size(); ++idx) {
            if (walk[idx].m_chSquare != wk) continue;
            bool haveCandidate = false;
            TMove candidate{};
            if (idx + 1 < walk.size() && walk[idx + 1].m_Squares.Count() == 1) {
                const uint8_t w = walk[idx + 1].m_Squares[0];
                if (IsSquare(w) && !IsWhitePiece(node.m_aBoard[w])) {
                    TMove list[64];
                    const int k = GenerateWhiteMovesToSquare(node, w, list);
                    for (int i = 0; i < k && !haveCandidate; ++i)
                        if (node.m_aBoard[list[i].from] == WB && !WhitePinForbids(node, list[i].from, w)) {
                            candidate = list[i];
                            haveCandidate = true;
                        }
                }
            }
            if (idx >= 1 && idx + 3 >= walk.size()) {
                THeuristicsForCall off(node, SH_SEASNAKE);
                const bool mate = node.m_nPlies >= 13 ? LookForQuickerMate<13>(&node)
                                                      : LookForQuickerMateWithAdditionalMoves(&node);
                if (mate) return Result(0, 1);
            }
            if (haveCandidate) {
                moves[0] = candidate;
                return Result(1, 0);
            }
            break;
        }
    }

    // The guard piece.
    if (rec.m_bGuardMove && !inCheck && parent) {
        SeaSnakeMoves out{};
        if (GuardPieceStep(node, moves, out) > 0) return out;
    }

    // None of the special cases answered: the king's walk.
    return RunSeaSnakeKingRouteStage(node, moves, deferred);
}
