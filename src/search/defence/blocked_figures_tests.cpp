#include "search/defence/blocked_figures_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "chess/board/square_tests.h"

namespace {

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;

// A piece with two free runs is no longer hemmed in.
constexpr int kFree = 2;

int FigureCount(const TChessboard& node) {
    const TSearchData* sd = node.m_pSearchData;
    if (!sd) return 0;
    return sd->m_nUnblockFigures < 8 ? sd->m_nUnblockFigures : 8;
}

bool HeuristicOn(const TChessboard& node) {
    return (node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) != 0;
}

bool IsRestricted(const TChessboard& node, int square) {
    return CountFreeRunsFromSquare(node, square, kFree) < kFree;
}

// With the "EFF" setting a tracked square counts only while it still holds
// the piece it held at the root, untouched by every move of the line.
bool HoldsItsRootPiece(const TChessboard& node, int square) {
    const TChessboard* root = node.m_pSearchData->m_pRootBoard;
    const uint8_t code = node.m_aBoard[square];
    if (!root || !IsBlackPiece(code) || root->m_aBoard[square] != code) return false;
    for (const TChessboard* n = &node; n->m_pPrev && !IsRootNode(*n); n = n->m_pPrev)
        if (n->m_LastMove.to == square) return false;
    return true;
}

// A piece on `from` of this kind can move straight to `to` (a queen or any
// other code either way).
bool LinesUp(uint8_t code, int from, int to) {
    const uint8_t kind = code & KIND_MASK;
    if (kind == BISHOP) return OnSameDiagonal(from, to);
    if (kind == ROOK) return OnSameRankOrFile(from, to);
    return OnSameDiagonal(from, to) || OnSameRankOrFile(from, to);
}

bool WhitePawnBelow(const uint8_t* a, int t) {
    const int f = FileOf(t), r = RankOf(t);
    if (r < 2) return false;
    return (f > 0 && a[t - 9] == WP) || (f < 7 && a[t - 7] == WP);
}

// A square the moving piece may stop on: no white pawn takes there, and
// White does not attack it or Black backs it up twice.
bool IsSafeStop(const TChessboard& node, int f, int r) {
    if (CanWhitePawnCaptureOnSquare(node, f, r)) return false;
    if (!IsAttackedByWhite(node, f, r)) return true;
    uint8_t found[32];
    const int n = FindBlackAttackersOfSquare(node, f, r, found);
    int direct = 0;
    for (int i = 0; i < n; ++i)
        if (found[i] < 64) ++direct;
    return direct >= 2;
}

// What a tracked black piece on `h` scores when its neighbour `V` is vacated
// by a move to `to`, were the piece hemmed in: a knight a jump away, or a
// line piece next to the square (more when it may run on past it) or, in the
// "EFF" setting, two steps away with the square between empty; 0 otherwise.
uint8_t VacatedSquareScore(const uint8_t* a, int h, int V, int to, bool eff) {
    const uint8_t code = a[h];
    const uint8_t kind = code & KIND_MASK;
    if (kind == KNIGHT) return IsKnightJumpApart(h, V) ? 2 : 0;
    if (kind != BISHOP && kind != ROOK && kind != QUEEN) return 0;
    const int d = KingDistance(h, V);
    if (d == 1 && LinesUp(code, h, V)) {
        const int f = 2 * FileOf(V) - FileOf(h), r = 2 * RankOf(V) - RankOf(h);
        return OnBoard(f, r) && !IsBlackPiece(a[SquareOf(f, r)]) ? 2 : 1;
    }
    if (eff && d == 2 && LinesUp(code, h, V)) {
        const int mid = SquareOf((FileOf(h) + FileOf(V)) / 2, (RankOf(h) + RankOf(V)) / 2);
        if (!a[mid] && mid != to) return 2;
    }
    return 0;
}

} // namespace

bool IsUnblockFigureSquare(const TChessboard& node, int square) {
    if (!HeuristicOn(node)) return false;
    for (int i = 0, n = FigureCount(node); i < n; ++i)
        if (node.m_aFigureSquares[i] == square) return true;
    return false;
}

uint8_t FindUnblockFigureOnSquare(const TChessboard& node, int square) {
    if (!HeuristicOn(node)) return NO_SQUARE;
    for (int i = 0, n = FigureCount(node); i < n; ++i)
        if (node.m_aFigureSquares[i] < 128 && node.m_aFigureSquares[i] == square) return uint8_t(i);
    return NO_SQUARE;
}

bool IsLastMoveByUnblockFigure(const TChessboard& node) {
    if (!HeuristicOn(node)) return false;
    const uint8_t to = node.m_LastMove.to;
    for (int i = 0, n = FigureCount(node); i < n; ++i)
        if (node.m_aFigureSquares[i] < 128 && node.m_aFigureSquares[i] == to) return true;
    return false;
}

bool CanMovedPieceContinueSafely(TChessboard& node, const TMove& move) {
    const int T = move.to, F = move.from;
    if (T > 63) return false;
    const uint8_t* a = node.m_aBoard;
    const uint8_t p = a[T];
    const uint8_t kind = p & KIND_MASK;
    const bool officer = kind == BISHOP || kind == ROOK || kind == QUEEN || kind == KNIGHT;
    if (officer && !IsRestricted(node, T)) return false;
    const uint8_t taken = node.m_pPrev ? node.m_pPrev->m_aBoard[T] : uint8_t(EMPTY);
    if (PieceValue(taken) < 3) {
        if (WhitePawnBelow(a, T)) return false;
        if (IsAttackedByWhite(node, FileOf(T), RankOf(T)) &&
            !IsSquareAttackedByBlack(node, FileOf(T), RankOf(T)))
            return false;
    }
    static constexpr int kRookRays[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    static constexpr int kBishopRays[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    const uint8_t value = PieceValue(p);
    auto ray = [&](int df, int dr) {
        int f = FileOf(T) + df, r = RankOf(T) + dr;
        if (OnBoard(f, r) && SquareOf(f, r) == F) return false;
        for (; OnBoard(f, r); f += df, r += dr) {
            const uint8_t c = a[SquareOf(f, r)];
            if (IsBlackPiece(c)) return false;
            if (c && PieceValue(c) >= value) return true;
            if (IsSafeStop(node, f, r)) return true;
            if (c) return false;
        }
        return false;
    };
    if (p & ROOK)
        for (const auto& d : kRookRays)
            if (ray(d[0], d[1])) return true;
    if (p & BISHOP)
        for (const auto& d : kBishopRays)
            if (ray(d[0], d[1])) return true;
    return false;
}

uint8_t ScoreUnblockByVacatedSquare(const TChessboard& node, int from, int to) {
    const TSearchData* sd = node.m_pSearchData;
    if (!sd || from > 63) return 0;
    const int figures = FigureCount(node);
    const int kept = int(sizeof sd->m_aBlockedFigureSquare);
    const int tracked = sd->m_nBlockedFigures < kept ? sd->m_nBlockedFigures : kept;
    if (tracked <= figures) return 0;
    const bool eff = sd->m_bUnblockEff != 0;
    const uint8_t* a = node.m_aBoard;
    const int V = from;
    for (int i = 0; i < tracked; ++i) {
        const int h = sd->m_aBlockedFigureSquare[i];
        if (h > 63 || h == V) continue;
        bool figure = false;
        for (int k = 0; k < figures && !figure; ++k)
            figure = node.m_aFigureSquares[k] == h;
        if (figure) continue;
        if (eff && !HoldsItsRootPiece(node, h)) continue;
        // The score the square would give, then (the dear test) whether the
        // piece on it is hemmed in at all.
        const uint8_t score = VacatedSquareScore(a, h, V, to, eff);
        if (score != 0 && IsRestricted(node, h)) return score;
    }
    return 0;
}

bool TestUnblockFigureBehindSquare(const TChessboard& node, int, int square) {
    const TSearchData* sd = node.m_pSearchData;
    if (!sd || square > 63) return false;
    const uint8_t* a = node.m_aBoard;
    const int S = square;
    for (int i = 0, n = FigureCount(node); i < n; ++i) {
        const int Q = node.m_aFigureSquares[i], O = sd->m_aUnblockSquares[i];
        if (Q > 63 || Q == S || O > 63) continue;
        // The distance first: the mobility count is the dear test.
        if (KingDistance(O, S) > 2) continue;
        if (!IsRestricted(node, Q)) continue;
        const uint8_t code = a[Q];
        const uint8_t kind = code & KIND_MASK;
        if (kind == KNIGHT) {
            if (IsKnightJumpApart(Q, S)) return true;
            continue;
        }
        if (kind == PAWN) {
            if (S == Q - 8) return true;
            continue;
        }
        if (!LinesUp(code, Q, S) || !LineIsClear(a, Q, S)) continue;
        const int df = board_geometry::Sign(FileOf(S) - FileOf(Q)),
                  dr = board_geometry::Sign(RankOf(S) - RankOf(Q));
        const int bf = FileOf(S) + df, br = RankOf(S) + dr;
        if (OnBoard(bf, br) && !IsBlackPiece(a[SquareOf(bf, br)])) return true;
        // The line is closed behind the square: the figure may still turn
        // off it to a neighbour (a king only diagonally).
        const bool diagonalOnly = kind == KING;
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y) {
                if ((!x && !y) || (diagonalOnly && (!x || !y))) continue;
                const int f = FileOf(S) + x, r = RankOf(S) + y;
                if (!OnBoard(f, r)) continue;
                const int s = SquareOf(f, r);
                if (s != Q && !IsBlackPiece(a[s])) return true;
            }
    }
    return false;
}

