#include "search/probes/safe_mode.h"

#include <vector>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_material.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "problems/problem.h"
#include "search/analysers/forced_mate/heuristic_trials.h"
#include "search/analysers/kings/mobility_counts.h"
#include "search/analysers/searches/move_lists.h"
#include "search/analysers/searches/threat_moves.h"
#include "search/heuristics/kings/sea_snake_patterns.h"
#include "search/heuristics/mobility/single_queen.h"
#include "search/probes/probe_helpers.h"
#include "search/seasnake/detection.h"
#include "search/seasnake/route_tracing.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/square_tests.h"

using board_geometry::Abs;

namespace {

int Material(const uint8_t* n, bool white) {
    const int o = white ? 0 : 1;
    return 9 * n[CNT_WQ + o] + 5 * n[CNT_WR + o] + 3 * n[CNT_WB + o] + 3 * n[CNT_WN + o] + n[CNT_WP + o];
}
int Pieces(const uint8_t* n, bool white) {
    const int o = white ? 0 : 1;
    return n[CNT_WQ + o] + n[CNT_WR + o] + n[CNT_WB + o] + n[CNT_WN + o];
}

int CountBlackKingFlightsLifted(TChessboard& b) {
    TLiftedPiece king(b, b.BlackKingSquare());
    return CountBlackKingFlightSquares(b);
}

// The mobility counts write a byte list with its count after the last
// entry; the analysis keeps its squares in a square list.
template <int N> uint8_t CountIntoList(TChessboard& b, uint8_t (*count)(TChessboard&, uint8_t*), TSquareList<N>& out) {
    uint8_t raw[N + 1] = {};
    const uint8_t n = count(b, raw);
    out.Clear();
    for (int i = 0; i < raw[N] && i < N; ++i) out.Add(raw[i]);
    return n;
}

bool ContainsCode(const TChessboard& b, const SquareList64& list, uint8_t code) {
    for (int i = 0; i < list.Count(); ++i)
        if (b.m_aBoard[list[i]] == code) return true;
    return false;
}

void RemoveSquare(SquareList64& list, uint8_t square) {
    int kept = 0;
    for (int i = 0; i < list.Count(); ++i)
        if (list[i] != square) list.m_aSquares[kept++] = list[i];
    list.m_nCount = uint8_t(kept);
}

// Every unit's moves of White (the evasions in check): some one after which
// Black has no reply that escapes a mate in one.
bool WhiteMoveLeavesOnlyMatedReplies(TChessboard& b) {
    TMove moves[256];
    const int n = GenerateWhiteSearchMoves(b, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(b);
        if (MakeWhiteMove(child, moves[i]) && !HasBlackReplyWithoutMateInOne(child)) return true;
    }
    return false;
}

class TSafeModeAnalysis {
  public:
    TSafeModeAnalysis(TChessboard& node, int seaSnake, THeuristicTrialCache* cache)
        : b(node), sd(*node.m_pSearchData), m_nSeaSnake(seaSnake), m_pCache(cache) {}

    bool Run();

  private:
    TChessboard& b;
    TSearchData& sd;
    const int m_nSeaSnake;
    THeuristicTrialCache* m_pCache;
    SquareList23 A;
    SquareList64 B;
    int m = 0, u = 0;
    int a0 = -1;

    bool Yes() {
        b.m_pProblem->m_bSafeMode.store(1, std::memory_order_relaxed);
        return true;
    }
    void Recompute() { b.m_nSubproblemKey = GetSubproblemKey(b); }
    bool IsNodeFigure(int square, int count) const {
        for (int i = 0; i < count && i < 8; ++i)
            if (b.m_aFigureSquares[i] == square) return true;
        return false;
    }
    bool SeaSnakeCase();
    bool SeaSnakeProbe();
    void AddFigure();
    // The steps from 12 on: 1 yes, 0 no, -1 go to the next stage.
    int FewMobileUnits();
    int BishopTest();
    bool LoneKingsStep();
    bool FurtherPatterns();
    bool KeyFigurePattern();
};

bool TSafeModeAnalysis::SeaSnakeCase() {
    if (sd.m_SeaSnakeSquares4.Count()) return false;
    const uint8_t* a = b.m_aBoard;
    for (int s = 8; s < 56; ++s) {
        // The pawn that can only advance: one marked as blocked cannot, so it is no pusher.
        if (a[s] != BP || a[s - 8]) continue;
        const int f = FileOf(s);
        if ((f > 0 && IsWhitePiece(a[s - 9])) || (f < 7 && IsWhitePiece(a[s - 7]))) continue;
        int behind = 0;
        for (int t = s + 8; t < 56 && a[t] != WP; t += 8)
            behind += IsBlackPawnCode(a[t]);
        if (behind >= 2) return false;
    }
    return Yes();
}

bool TSafeModeAnalysis::SeaSnakeProbe() {
    const uint32_t word = b.m_nHeuristics, key = b.m_nSubproblemKey;
    b.m_nHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
    Recompute();
    const int whiteKing = b.WhiteKingSquare();
    int triangle = 255;
    if (b.WhiteToMove() && KingDistance(whiteKing, b.BlackKingSquare()) <= 2) triangle = FindWhiteKingTriangleSquare(b);
    const bool moved = triangle < 64 && !b.m_aBoard[triangle];
    if (moved) {
        b.m_aBoard[whiteKing] = EMPTY;
        PutPiece(b, triangle, WK);
    }
    SeaSnakeRecord route;
    ClearSeaSnakeRecord(route);
    TSeaSnakeTraceLists lists;
    ClearSeaSnakeTraceLists(lists);
    if (!(moved && IsAttackedByWhite(b, b.m_chBlackKingFile, b.m_chBlackKingRank)))
        TraceSeaSnakeRoute(b, route, 9, lists, 0);
    if (moved) {
        b.m_aBoard[triangle] = EMPTY;
        PutPiece(b, whiteKing, WK);
    }
    if (route.m_chPendulumSquare2 < 64) {
        route.m_chPendulumPiece = b.m_aBoard[route.m_chPendulumSquare2];
        const uint8_t second = route.m_chPendulumSquare1;
        if ((second < 64 && IsWhitePiece(b.m_aBoard[second])) ||
            IsBlackMovelessWithoutPiece(b, route.m_chPendulumSquare2))
            route.m_chPendulumSquare2 = route.m_chPendulumSquare1 = 0xFF;
    }
    SquareList23 untiedPawns{};
    TSeaSnakeCandidateMap candidates;
    std::vector<SeaSnakeWalkItem> walk;
    const bool found = FindSeaSnakeCandidates(b, route, lists.m_Tied, lists.m_PawnScan, untiedPawns, lists.m_Free,
                                              candidates, walk);
    b.m_nHeuristics = word;
    b.m_nSubproblemKey = key;
    return found;
}

void TSafeModeAnalysis::AddFigure() {
    const uint8_t code = b.m_aBoard[a0];
    if (code == BK || IsNodeFigure(a0, sd.m_nUnblockFigures)) return;
    // A solve from a played line has a root with a parent: the root is the
    // node whose plies are the solve's own.
    if (IsBlackPawnCode(code) && !sd.m_nUnblockReleased && b.m_nPlies != b.m_nRootPlies) return;
    // Every quiet White move leaves Black a mobile piece: watching this one
    // alone would not hold Black.
    if (GetLeastBlackMobilityAfterQuietMove(b)) return;
    const int k = sd.m_nUnblockFigures++;
    b.m_aFigureSquares[k] = sd.m_aUnblockSquares[k] = sd.m_aUnblockOrigins[k] = uint8_t(a0);
    if (IsBlackPawnCode(code)) sd.m_nUnblockReleased = 1;
    // The trial keeps the new figure (nothing removed): the edge rule takes over.
    if (m_pCache && PruneUnblockFigures(b, uint8_t(k), m_pCache) == 0) {
        b.m_nHeuristics &= ~(SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGWITHINEXTEDGE);
        b.m_nHeuristics |= SH_KEEPKINGONTHEEDGE;
        Recompute();
        sd.m_bEdgeStrict = sd.m_bEdgeAlmostStrict = 1;
    }
}

int TSafeModeAnalysis::BishopTest() {
    if (!A.Count() || b.m_aBoard[a0] != BB) return 1;
    int bishop = -1;
    for (int i = 0; i < B.Count() && bishop < 0; ++i)
        if (b.m_aBoard[B[i]] == WB) bishop = B[i];
    if (bishop < 0 || B.Count() == 1) return 1;
    if (IsBishopConfined(b, a0, nullptr)) return 1;
    TMove moves[16];
    const uint8_t n = GenerateWhitePieceMoves(b, bishop, moves);
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(b);
        if (!MakeWhiteMove(child, moves[i])) continue;
        if (!BlackKingHasFlightSquare(child, child.m_chBlackKingFile, child.m_chBlackKingRank)) return -1;
    }
    return 1;
}

int TSafeModeAnalysis::FewMobileUnits() {
    const uint32_t w = b.m_nHeuristics;
    if (A.Count() == 1 && (w & SH_DONTLETFIGUREUNBLOCK) && IsNodeFigure(a0, 8)) {
        if (B.Count() <= 1) return 1;
        if (B.Count() == 2) {
            for (int i = 0; i < 2; ++i) {
                const uint8_t code = b.m_aBoard[B[i]];
                if (IsWhitePiece(code) && IsLinePiece(code) && FindBlackPiecePinnedBy(b, B[i])) return 1;
            }
        }
    }
    if (ContainsCode(b, B, WQ) || ContainsCode(b, B, WR)) return -1;
    const int wk = b.WhiteKingSquare(), bk = b.BlackKingSquare();
    if (!B.Contains(uint8_t(wk))) return BishopTest();
    if (B.Count() >= 2 && KingDistance(wk, bk) == 2 &&
        !BlackKingHasFlightSquare(b, b.m_chBlackKingFile, b.m_chBlackKingRank))
        return BishopTest();
    int box = CountBlackPiecesNextToBlackKing(b);
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = b.m_chBlackKingFile + df, r = b.m_chBlackKingRank + dr;
            if (OnBoard(f, r) && IsWhitePiece(b.At(f, r))) ++box;
        }
    if (box < 6) return -1;
    const uint8_t* n = b.m_aPieceCounts;
    if (n[CNT_BB] == 1 && !n[CNT_BN] && !n[CNT_BR] && !n[CNT_BQ] && n[CNT_WN] == 1 && !n[CNT_WQ] && !n[CNT_WB] &&
        !n[CNT_WR])
        return BishopTest();
    return -1;
}

bool TSafeModeAnalysis::LoneKingsStep() {
    if (!(B.Count() == 1 && B[0] == b.WhiteKingSquare() && A.Count() == 1 && A[0] == b.BlackKingSquare()))
        return false;
    const uint8_t* n = b.m_aPieceCounts;
    return CountBlackKingFlightsLifted(b) == 1 && Pieces(n, true) >= 3 && Pieces(n, false) >= 3;
}

bool TSafeModeAnalysis::FurtherPatterns() {
    const uint8_t* n = b.m_aPieceCounts;
    const bool flight = BlackKingHasFlightSquare(b, b.m_chBlackKingFile, b.m_chBlackKingRank);
    if (BlackKingOnEdge(b) && n[CNT_WB] + n[CNT_WN] <= 2 && !n[CNT_WQ] && !n[CNT_WR] &&
        sd.m_nWhiteMaterial < sd.m_nBlackMaterial && !flight && CountWhiteGuardsAroundBlackKing(b))
        return true;
    if (m == 1 && a0 == b.BlackKingSquare()) {
        // The king is Black's only man with a legal move: one piece moves
        // usefully (losses allowed, pushes tried), and the two counts fill one
        // list, which then holds another man besides it.
        uint8_t shared[24] = {};
        if (CountBlackPiecesWithAnyUsefulMove(b, shared) == 1) {
            ListBlackPiecesWithLegalMove(b, shared);
            // Only the flight count runs with the king lifted: the single-queen
            // mate is looked for around the king on its own square.
            if (shared[23] > 1 && CountBlackKingFlightsLifted(b) == 1 && Pieces(n, true) <= 2 &&
                !DetectSingleQueenMate(b))
                return true;
        }
    }
    if (sd.m_nUnblockFigures >= 7 && sd.m_nUnblockListLength >= 7 && n[CNT_WR] + n[CNT_WQ] >= 2) return true;
    return flight && WhiteMoveLeavesOnlyMatedReplies(b);
}

bool TSafeModeAnalysis::KeyFigurePattern() {
    if (!(b.m_nHeuristics & SH_KEYWHITEFIGURE)) return false;
    if (CountBlackPiecesWithLegalMove(b) != 1 + (b.m_chWhiteCheck != -1 ? 1 : 0)) return false;
    SquareList64 K;
    int q = CountIntoList(b, CountWhiteFiguresWithSafeMove, K);
    if (K.Contains(sd.m_nKeyWhiteFigureSquare)) {
        RemoveSquare(K, sd.m_nKeyWhiteFigureSquare);
        --q;
    }
    if (q <= 1) return Yes();
    const uint8_t k1 = sd.m_nKeyWhiteFigureSquare, k2 = sd.m_nKeyWhiteFigureSquare2;
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    auto onEdge = [](int s) { return FileOf(s) == 0 || FileOf(s) == 7 || RankOf(s) == 0 || RankOf(s) == 7; };
    const bool pattern = (b.m_nHeuristics & SH_KEEPKINGONTHEEDGE) && BlackKingOnEdge(b) && k1 < 64 && k2 < 64 &&
                         b.m_aBoard[k1] == WR && onEdge(k1) && onEdge(k2) &&
                         (FileOf(k1) == FileOf(k2) ? kf == FileOf(k1) : kr == RankOf(k1));
    if (!pattern) return false;
    SquareList23 D;
    D.Clear();
    for (int df = -1; df <= 1; ++df) {
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = kf + df, r = kr + dr;
            if ((!df && !dr) || !OnBoard(f, r)) continue;
            const bool second = ((kf == 0 || kf == 7) && (f == 1 || f == 6)) || ((kr == 0 || kr == 7) && (r == 1 || r == 6));
            if (second) D.Add(uint8_t(SquareOf(f, r)));
        }
    }
    int idle = 0;
    for (int i = 0; i < K.Count(); ++i) {
        bool attacks = false;
        for (int j = 0; j < D.Count() && !attacks; ++j)
            attacks = D[j] != K[i] && PieceAttacksSquare(b, D[j], K[i]);
        if (!attacks) ++idle;
    }
    return idle >= 2 ? false : Yes();
}

bool TSafeModeAnalysis::Run() {
    TChessProblem* problem = b.m_pProblem;
    if (problem->m_bSafeMode.load(std::memory_order_relaxed) == 1 || b.m_nPlies < 13) return false;
    const uint32_t w = b.m_nHeuristics;
    const uint8_t* n = b.m_aPieceCounts;
    if ((w & SH_SEASNAKE) || m_nSeaSnake) return SeaSnakeCase();
    if (n[CNT_WP] == 1 && !Pieces(n, true)) return false;
    if (w & SH_SWEEPINGWHITEROOK) return Yes();
    if (!n[CNT_BP] && Pieces(n, false) == 1 && Material(n, true) > 2 * Material(n, false)) return Yes();
    if (b.m_chWhiteCheck != -1) return KeyFigurePattern();

    // Black's pieces with a legal move (a pawn only with a capture): one alone
    // is what the sea-snake probe and a new watched figure start from.
    m = CountIntoList(b, ListBlackPiecesWithLegalMove, A);
    u = CountIntoList(b, CountWhitePiecesWithSafeMove, B);
    a0 = A.Count() ? A[0] : -1;
    const int wk = b.WhiteKingSquare();
    if (m == 1 && u >= 1 && B.Contains(uint8_t(wk)) && a0 >= 0 && b.m_aBoard[a0] != BK &&
        !IsBlackPawnCode(b.m_aBoard[a0]) && !ContainsCode(b, B, WP) && SeaSnakeProbe())
        return Yes();
    if (m == 1 && (w & SH_DONTLETFIGUREUNBLOCK) && IsNodeFigure(a0, 8) && ContainsCode(b, B, WP)) return false;
    if ((w & SH_KEYWHITEFIGURE) && B.Contains(sd.m_nKeyWhiteFigureSquare)) {
        RemoveSquare(B, sd.m_nKeyWhiteFigureSquare);
        --u;
    }
    bool further = false;
    if (Material(n, false) > Material(n, true)) {
        if (m == 1 && (b.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) && sd.m_nUnblockFigures < 8) AddFigure();
        if (!(b.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) && Material(n, false) >= 4 * Material(n, true) && m >= 6) {
            if (Pieces(n, true) == 1) return Yes();
            further = true;
        }
    }
    if (!further && m <= 1 && u <= 2) {
        const int verdict = FewMobileUnits();
        if (verdict > 0) return Yes();
        if (LoneKingsStep()) return Yes();
    }
    if (FurtherPatterns()) return Yes();
    return KeyFigurePattern();
}

} // namespace

bool NeedsSafeMode(TChessboard& node, int seaSnake, THeuristicTrialCache* cache) {
    if (!node.m_pProblem || !node.m_pSearchData) return false;
    TSafeModeAnalysis analysis(node, seaSnake, cache);
    return analysis.Run();
}

bool SetSafeModeForLoneWhiteUnit(TChessboard& node) {
    if (node.m_nHeuristics & (SH_DONTLETFIGUREUNBLOCK | SH_SINGLEQUEENMATE | SH_REDUCTIONTOGLOBREGPOS)) return false;
    const uint8_t* n = node.m_aPieceCounts;
    if (Pieces(n, true) + n[CNT_WP] != 1) return false;
    node.m_pProblem->m_bSafeMode.store(1, std::memory_order_relaxed);
    return true;
}

bool HasBlackReplyWithoutMateInOne(TChessboard& node) {
    TMove moves[256];
    const uint8_t n = FilterLegalBlackMoves(node, moves, uint8_t(GenerateBlackReplies(node, moves)));
    if (n == 0) return node.m_chBlackCheck == -1;
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        const int8_t made = MakeBlackMove(child, moves[i], 0);
        if (made == 0) continue;
        if (made < 0 || (child.m_chWhiteCheck == -1 && !IsMateInOne(child))) return true;
    }
    return false;
}

namespace {

bool Confined(const TChessboard& b, int s, SquareList64& visited) {
    const uint8_t* a = b.m_aBoard;
    auto guarded = [&](int square) { return CanWhitePawnCaptureOnSquare(b, FileOf(square), RankOf(square)); };
    visited.Add(uint8_t(s));
    for (int df = -1; df <= 1; df += 2) {
        for (int dr = -1; dr <= 1; dr += 2) {
            int f = FileOf(s) + df, r = RankOf(s) + dr;
            if (!OnBoard(f, r)) continue;
            const int t = SquareOf(f, r);
            if (IsBlackPiece(a[t]) || visited.Contains(uint8_t(t))) continue;
            visited.Add(uint8_t(t));
            if (IsWhiteOfficer(a[t])) return false;
            const bool tGuarded = guarded(t);
            if (a[t] && tGuarded) continue;
            for (int uf = f + df, ur = r + dr; OnBoard(uf, ur); uf += df, ur += dr) {
                const int x = SquareOf(uf, ur);
                if (IsBlackPiece(a[x])) break;
                visited.Add(uint8_t(x));
                if (IsWhiteOfficer(a[x])) return false;
                const bool xGuarded = guarded(x);
                if (!xGuarded) return false;
                if (a[x]) break;
            }
            if (tGuarded) continue;
            for (int wf = -1; wf <= 1; wf += 2) {
                for (int wr = -1; wr <= 1; wr += 2) {
                    const int nf = f + wf, nr = r + wr;
                    if (!OnBoard(nf, nr)) continue;
                    const int w = SquareOf(nf, nr);
                    if (IsBlackPiece(a[w]) || visited.Contains(uint8_t(w))) continue;
                    if (!Confined(b, w, visited)) return false;
                }
            }
        }
    }
    return true;
}

} // namespace

bool IsBishopConfined(const TChessboard& node, int square, SquareList64* visited) {
    SquareList64 own;
    own.Clear();
    return Confined(node, square, visited ? *visited : own);
}

uint8_t CountBlackPawnFigures(const TChessboard& node) {
    const TSearchData& sd = *node.m_pSearchData;
    const TChessboard* board = node.m_nPlies == node.m_nRootPlies ? &node : sd.m_pRootBoard;
    if (sd.m_nUnblockFigures < 1 || !board) return 0;
    uint8_t count = 0;
    for (int i = 0; i < sd.m_nUnblockFigures && i < 8; ++i) {
        const uint8_t s = sd.m_aUnblockSquares[i];
        count += s < 64 && IsBlackPawnCode(board->m_aBoard[s]);
    }
    return count;
}

bool IsBlackKingInPawnHole(const TChessboard& b) {
    const int f = b.m_chBlackKingFile, r = b.m_chBlackKingRank;
    if (r < 2 || r > 5 || f < 1 || f > 6) return false;
    if (b.At(f, r - 1) != WP || b.At(f, r - 2) != WK) return false;
    // Black pawns marked as blocked wall the king in as well.
    if (b.At(f - 1, r) != WP || b.At(f + 1, r) != WP || !IsBlackPawnCode(b.At(f - 1, r + 1)) ||
        !IsBlackPawnCode(b.At(f + 1, r + 1)))
        return false;
    for (int k = r + 1; k <= 6; ++k)
        if (IsBlackPawnCode(b.At(f, k))) return false;
    if (f >= 2 && f <= 5) return true;
    const int g = f == 1 ? 3 : 4;
    for (int k = r + 1; k <= 6; ++k)
        if (IsBlackPawnCode(b.At(g, k))) return false;
    for (int k = r; k >= 1; --k)
        if (b.At(g, k) == WP) return false;
    return true;
}

bool HasSafeWhiteMove(TChessboard& node) {
    TMove moves[256];
    const int n = ListThreateningWhiteMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, moves[i])) continue;
        const int t = moves[i].to, check = child.m_chBlackCheck;
        if (check == 64) {
            if (KingDistance(child.BlackKingSquare(), t) != 1) return true;
            TLiftedPiece king(child, child.BlackKingSquare());
            if (IsSquareAttackedByWhite(child, FileOf(t), RankOf(t))) return true;
            continue;
        }
        const int s = check >= 0 ? check : t;
        if (probes::BlackCanTakeOn(child, s)) continue;
        if (s == t && probes::BlackTakesEnPassant(child, t)) continue;
        return true;
    }
    return false;
}
