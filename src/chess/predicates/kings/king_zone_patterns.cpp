#include "chess/predicates/kings/king_zone_patterns.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/problem_link.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/uncovered_lines.h"
#include "chess/predicates/kings/step_stopping.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::Sign;

namespace {

// Walks from p by (sf, sr): 1 at the first square within one king step of
// `king`, 0 at an occupied square before it or at the board's edge.
uint8_t WalkTowardsKing(const uint8_t* a, int p, int sf, int sr, int king) {
    for (int f = FileOf(p) + sf, r = RankOf(p) + sr; OnBoard(f, r); f += sf, r += sr) {
        const int q = SquareOf(f, r);
        if (KingDistance(q, king) <= 1) return 1;
        if (a[q]) return 0;
    }
    return 0;
}

uint8_t DiagonalGuard(const uint8_t* a, int p, int king, int df, int dr) {
    if (Abs(df - dr) > 2) return 0;
    return WalkTowardsKing(a, p, Sign(FileOf(king) - FileOf(p)), Sign(RankOf(king) - RankOf(p)), king);
}

// Every square strictly between p and the line next to the king, along p's
// file (alongFile) or rank, is empty.
bool ClearUpToKingsNeighbourLine(const uint8_t* a, int p, int king, bool alongFile) {
    if (alongFile) {
        const int sr = Sign(RankOf(king) - RankOf(p));
        const int stop = RankOf(king) - sr;
        for (int r = RankOf(p) + sr; r != stop; r += sr)
            if (a[SquareOf(FileOf(p), r)]) return false;
    } else {
        const int sf = Sign(FileOf(king) - FileOf(p));
        const int stop = FileOf(king) - sf;
        for (int f = FileOf(p) + sf; f != stop; f += sf)
            if (a[SquareOf(f, RankOf(p))]) return false;
    }
    return true;
}

bool OnlyEmptyBetween(const uint8_t* a, int s, int t) {
    return s == t || LineIsClear(a, s, t);
}

// The move into `node` was reversible: no pawn moved and nothing was taken.
bool ReversibleMoveInto(const TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    const TMove& m = node.m_LastMove;
    if (m.from == m.to) return true;
    if ((parent->m_aBoard[m.from] & KIND_MASK) == PAWN) return false;
    return parent->m_aBoard[m.to] == EMPTY;
}

// The black castling rights that the chain of moves leaves to the node.
uint8_t BlackCastlingState(const TChessboard& node) {
    return uint8_t((CastlingRightKept(node, 60, 56) ? 1 : 0) | (CastlingRightKept(node, 60, 63) ? 2 : 0));
}

bool BlackCastlingSetUp(const uint8_t* a) {
    return a[60] == BK && (a[56] == BR || a[63] == BR);
}

// The child repeats an earlier position of the line with the same
// side to move within the stipulation.
bool RepeatsEarlierPosition(const TChessboard& child) {
    const uint16_t bound = ProblemRepetitionBound(child.m_pProblem);
    const TChessboard* root = RootNodeOf(child);
    const TChessboard* n = &child;
    int back = 0;
    while (n->m_pPrev) {
        if (!ReversibleMoveInto(*n)) return false;
        n = n->m_pPrev;
        ++back;
        if (back < 4 || (back & 1)) continue;
        if (std::memcmp(n->m_aBoard, child.m_aBoard, 64) != 0) continue;
        if (BlackCastlingSetUp(child.m_aBoard) && BlackCastlingSetUp(n->m_aBoard) &&
            BlackCastlingSetUp(root->m_aBoard) && BlackCastlingState(child) != BlackCastlingState(*n))
            continue;
        return (n->m_nPlies & 1) == (child.m_nPlies & 1) && n->m_nPlies <= bound && n->m_nPlies != 0;
    }
    return false;
}

} // namespace

uint8_t GetSquareGuardInfo(const TChessboard& node, int p) {
    const uint8_t* a = node.m_aBoard;
    const int king = node.BlackKingSquare();
    const int df = Abs(FileOf(king) - FileOf(p)), dr = Abs(RankOf(king) - RankOf(p));
    const int distance = KingDistance(p, king);
    switch (a[p] & KIND_MASK) {
    case BISHOP:
        return distance <= 2 ? 1 : DiagonalGuard(a, p, king, df, dr);
    case ROOK:
        if (distance <= 1) return 1;
        if (df <= 1) return WalkTowardsKing(a, p, 0, Sign(RankOf(king) - RankOf(p)), king);
        if (dr <= 1) return WalkTowardsKing(a, p, Sign(FileOf(king) - FileOf(p)), 0, king);
        return 0;
    case QUEEN:
        if (distance <= 2) return 1;
        if (df <= 1 && ClearUpToKingsNeighbourLine(a, p, king, true)) return 1;
        if (dr <= 1 && ClearUpToKingsNeighbourLine(a, p, king, false)) return 1;
        return DiagonalGuard(a, p, king, df, dr);
    case KNIGHT:
        return distance <= 3 && df + dr <= 5 ? 1 : 0;
    default:
        return 0;
    }
}

TShieldLine& FindBlackKingShieldLine(TChessboard& node, TShieldLine& line, int s) {
    line.m_nMirrorSquare = 0xFF;
    line.m_nShieldSquare = 0xFF;
    line.m_nMarker = 0;
    const uint8_t* a = node.m_aBoard;
    const int king = node.BlackKingSquare();
    const int df = FileOf(king) - FileOf(s), dr = RankOf(king) - RankOf(s);
    if (df == 0 || dr == 0 || Abs(df) != Abs(dr)) return line;
    const int mf = FileOf(s) - df, mr = RankOf(s) - dr;
    if (!OnBoard(mf, mr)) return line;
    const int m = SquareOf(mf, mr);
    if (IsWhitePiece(a[m]) || !LineIsClear(a, m, s)) return line;
    line.m_nShieldSquare = uint8_t(s);
    const int q1 = SquareOf(FileOf(king), mr), q2 = SquareOf(mf, RankOf(king));
    auto queenSquareHolds = [&](int q) {
        return !IsWhitePiece(a[q]) && OnlyEmptyBetween(a, s, q) && OnlyEmptyBetween(a, q, m) &&
               OnlyEmptyBetween(a, q, king) && !HasBlackKingFlightWithQueenOn(node, q);
    };
    line.m_nFirstQueenSquare = queenSquareHolds(q1) ? uint8_t(q1) : 0xFF;
    line.m_nSecondQueenSquare = queenSquareHolds(q2) ? uint8_t(q2) : 0xFF;
    const int step = Sign(dr) * 8 + Sign(df);
    for (int q = s; q != king; q += step) {
        if (!IsBlackPiece(a[q])) continue;
        if (a[q] == BR) {
            line.m_nMirrorSquare = uint8_t(m);
            line.m_nRookSquare = uint8_t(q);
            line.m_nRookFileSquare = uint8_t(SquareOf(FileOf(king), RankOf(q)));
            line.m_nRookRankSquare = uint8_t(SquareOf(FileOf(q), RankOf(king)));
        }
        break;
    }
    if (line.m_nFirstQueenSquare == 0xFF && line.m_nSecondQueenSquare == 0xFF) line.m_nMirrorSquare = 0xFF;
    return line;
}

uint8_t TestWhiteMoveAgainstKingEscape(TChessboard& node, const TMove& move, int a, int b) {
    const int king = node.BlackKingSquare();
    if (node.m_nPlies <= 13 || KingDistance(a, king) != 1 || KingDistance(b, king) > 1) return 0;
    const uint8_t* n = node.m_aPieceCounts;
    const int officers = n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN];
    if (!(officers == 1 || (officers == 2 && n[CNT_WQ] + n[CNT_WR] == 0))) {
        if (!(node.m_nHeuristics & SH_KEEPKINGONTHEEDGE) ||
            n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] == 0)
            return 0;
        int lowest = -1, low = 0;
        for (int s = 0; s < 24; ++s)
            if ((node.m_aBoard[s] & ~BLOCKED_PAWN_MARK) == BP) {
                if (lowest < 0) lowest = s;
                ++low;
            }
        if (lowest < 0 || low < 3) return 0;
    }
    const uint8_t* board = node.m_aBoard;
    const bool enPassant =
        board[move.from] == WP && FileOf(move.from) != FileOf(move.to) && board[move.to] == EMPTY;
    if (enPassant ? WhiteEnPassantUncoversCheck(node, move) != 0
                  : MoveUncoversWhiteLine(node, move.from, move.to))
        return 0;
    TChessboard& child = ChildOnNextRecord(node);
    TMove played = move;
    if (!MakeWhiteMove(child, played)) return 1;
    if (RepeatsEarlierPosition(child)) return 1;
    if (child.m_chBlackCheck != -1) return 0;
    uint8_t flights;
    {
        TLiftedPiece lifted(child, child.BlackKingSquare());
        flights = CountBlackKingFlightSquares(child);
    }
    if (flights < 2) return 0;
    const int kf = FileOf(king), kr = RankOf(king);
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = kf + df, r = kr + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            const int step = SquareOf(f, r);
            if (IsBlackPiece(board[step]) || KingDistance(step, b) != 1) continue;
            bool attacked;
            {
                const uint8_t onA = child.m_aBoard[a];
                child.m_aBoard[a] = EMPTY;
                attacked = IsSquareAttackedByWhite(child, f, r) != 0;
                child.m_aBoard[a] = onA;
            }
            if (attacked) continue;
            TChessboard& grandchild = ChildOnNextRecord(child);
            TMove kingStep{uint8_t(child.BlackKingSquare()), uint8_t(step), 0, 0};
            const int8_t result = MakeBlackMove(grandchild, kingStep, 0);
            if (result < 0) return 1;
            if (result == 0) continue;
            TMove found[64];
            const uint8_t count =
                ListWhiteMovesStoppingStep(grandchild, FileOf(a), RankOf(a), FileOf(b), RankOf(b), found);
            if (count == 0 || (found[0].score == 1 && found[count - 1].score == 1)) return 1;
        }
    return 0;
}
