#include "search/analysers/forced_mate/checking_moves.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/move_direction.h"
#include "chess/predicates/checks/safe_checks.h"
#include "chess/predicates/kings/king_moves_off_line.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "search/heuristics/relaxation_predicates.h"

namespace {

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;
using board_geometry::Sign;

constexpr int kMaxCandidates = 96;

struct TCandidates {
    TMove moves[kMaxCandidates]{};
    int count = 0;

    void Add(int from, int to, int promo = 0) {
        const TMove m = MakeMove4(from, to, promo);
        for (int i = 0; i < count; ++i)
            if (IsSameMove(moves[i], m)) return;
        if (count < kMaxCandidates) moves[count++] = m;
    }
};

bool OnOneLine(int a, int b) {
    return a != b && (OnSameRankOrFile(a, b) || OnSameDiagonal(a, b));
}

// The square of the first piece from `from` towards `to` (exclusive of both
// ends' own squares up to `to`), or -1 when the way is empty.
int FirstPieceTowards(const uint8_t* board, int from, int to) {
    const int step = Sign(RankOf(to) - RankOf(from)) * 8 + Sign(FileOf(to) - FileOf(from));
    for (int s = from + step; s != to; s += step)
        if (board[s]) return s;
    return -1;
}

// The first piece beyond `square` on the line from `king` through it, or -1.
int FirstPieceBeyond(const uint8_t* board, int king, int square) {
    return board_geometry::FirstPieceOnRay(board, square, Sign(FileOf(square) - FileOf(king)),
                                           Sign(RankOf(square) - RankOf(king)));
}

// A white line piece on `s` that moves along the line of direction (df, dr).
bool SlidesAlong(uint8_t code, int df, int dr) {
    return (df == 0 || dr == 0) ? IsWhiteRookOrQueen(code) : IsWhiteBishopOrQueen(code);
}

// The capture of the first piece towards the black king when it is black and
// the rest of the line to the king is clear.
void AddLineCapture(const TChessboard& node, TCandidates& c, int p, int k) {
    const int first = FirstPieceTowards(node.m_aBoard, p, k);
    if (first < 0 || !IsBlackPiece(node.m_aBoard[first])) return;
    if (LineIsClear(node.m_aBoard, first, k)) c.Add(p, first);
}

bool IsMoveChainClearOf(const TChessboard& node, int a, int b) {
    for (const TChessboard* n = &node; n && n->m_pPrev; n = n->m_pPrev)
        if (n->m_LastMove.to == a || n->m_LastMove.to == b) return false;
    return true;
}

const TChessboard& RootOf(const TChessboard& node) { return *GetRootNode(&node); }

// Castling that gives check from the rook: the king and rook have not moved
// in the line, the way is free and unattacked, and the rook's new square sees
// the black king along its file.
void AddCheckingCastling(const TChessboard& node, TCandidates& c, int k) {
    const uint8_t* b = node.m_aBoard;
    if (node.m_chWhiteCheck != -1 || b[4] != WK) return;
    const TChessboard& root = RootOf(node);
    if (root.m_aBoard[4] != WK) return;
    // Short: the rook lands on f1.
    if (b[7] == WR && root.m_aBoard[7] == WR && !b[5] && !b[6] && FileOf(k) == 5 && LineIsClear(b, 5, k) &&
        IsMoveChainClearOf(node, 4, 7) && !IsSquareAttackedByBlack(node, 6, 0) &&
        !IsSquareAttackedByBlack(node, 5, 0))
        c.Add(4, 6);
    // Long: the rook lands on d1.
    if (b[0] == WR && root.m_aBoard[0] == WR && !b[1] && !b[2] && !b[3] && FileOf(k) == 3 &&
        LineIsClear(b, 3, k) && IsMoveChainClearOf(node, 4, 0) && !IsSquareAttackedByBlack(node, 2, 0) &&
        !IsSquareAttackedByBlack(node, 3, 0))
        c.Add(4, 2);
}

// The black pawn that has just made a double step to the square beside the
// white pawn on `p`, or -1.
int EnPassantVictim(const TChessboard& node, int p) {
    if (RankOf(p) != 4 || !node.m_pPrev) return -1;
    const TMove& last = node.m_LastMove;
    if (last.from > 63 || last.to > 63) return -1;
    if (RankOf(last.from) != 6 || RankOf(last.to) != 4 || FileOf(last.from) != FileOf(last.to)) return -1;
    if ((node.m_aBoard[last.to] & ~BLOCKED_PAWN_MARK) != BP ||
        (node.m_pPrev->m_aBoard[last.from] & ~BLOCKED_PAWN_MARK) != BP)
        return -1;
    if (Abs(FileOf(last.to) - FileOf(p)) != 1) return -1;
    return last.to;
}

// Taking the pawn on `victim` en passant opens a line from the black king
// through the victim's square to a white line piece beyond both pawns. Only
// the rank and the diagonals open: on the victim's file the capturing pawn
// lands right behind it and shuts the line again.
bool EnPassantOpensLine(const TChessboard& node, int p, int victim, int k) {
    if (k == victim || !(RankOf(k) == RankOf(victim) || OnSameDiagonal(k, victim))) return false;
    const int df = Sign(FileOf(victim) - FileOf(k)), dr = Sign(RankOf(victim) - RankOf(k));
    bool passedVictim = false;
    for (int f = FileOf(k) + df, r = RankOf(k) + dr; OnBoard(f, r); f += df, r += dr) {
        const int s = SquareOf(f, r);
        if (s == victim) {
            passedVictim = true;
            continue;
        }
        if (s == p) continue;
        if (!node.m_aBoard[s]) continue;
        return passedVictim && SlidesAlong(node.m_aBoard[s], df, dr);
    }
    return false;
}

void AddPawnCandidates(const TChessboard& node, TCandidates& c, int p, int k) {
    const uint8_t* b = node.m_aBoard;
    const int pf = FileOf(p), pr = RankOf(p), kf = FileOf(k), kr = RankOf(k);
    const int victim = EnPassantVictim(node, p);
    if (victim >= 0 && EnPassantOpensLine(node, p, victim, k)) c.Add(p, victim + 8);
    if (kr == pr + 2) {
        if (Abs(kf - pf) == 1 && !b[p + 8]) c.Add(p, p + 8);
        if (kf == pf) {
            if (pf > 0 && IsBlackPiece(b[p + 7])) c.Add(p, p + 7);
            if (pf < 7 && IsBlackPiece(b[p + 9])) c.Add(p, p + 9);
        }
        if (Abs(kf - pf) == 2) {
            const int between = p + 8 + Sign(kf - pf);
            if (IsBlackPiece(b[between])) c.Add(p, between);
        }
        if (victim >= 0) {
            const int vf = FileOf(victim);
            if (kf == pf || kf == vf + (vf - pf)) c.Add(p, victim + 8);
        }
    } else if (pr == 1) {
        if (kr == 4 && Abs(kf - pf) == 1 && !b[p + 8] && !b[p + 16]) c.Add(p, p + 16);
    } else if (pr == 6) {
        int targets[3];
        int n = 0;
        if (!b[p + 8]) targets[n++] = p + 8;
        if (pf > 0 && IsBlackPiece(b[p + 7])) targets[n++] = p + 7;
        if (pf < 7 && IsBlackPiece(b[p + 9])) targets[n++] = p + 9;
        // The promoting pawn leaves its square, by a push or a capture alike:
        // it no longer stands between the new piece and the king (b7xa8 on
        // the long diagonal to h1).
        uint8_t after[64];
        std::memcpy(after, b, sizeof after);
        after[p] = EMPTY;
        for (int i = 0; i < n; ++i) {
            const int q = targets[i];
            const bool straight = q != k && OnSameRankOrFile(q, k) && LineIsClear(after, q, k);
            const bool diagonal = q != k && OnSameDiagonal(q, k) && LineIsClear(after, q, k);
            const int jf = Abs(FileOf(q) - kf), jr = Abs(RankOf(q) - kr);
            const bool jump = (jf == 1 && jr == 2) || (jf == 2 && jr == 1);
            if (straight || diagonal) c.Add(p, q, PROMO_QUEEN);
            if (straight) c.Add(p, q, PROMO_ROOK);
            if (diagonal) c.Add(p, q, PROMO_BISHOP);
            if (jump) c.Add(p, q, PROMO_KNIGHT);
        }
    }
}

void AddBishopCandidates(const TChessboard& node, TCandidates& c, int p, int k) {
    if (SquareColour(p) != SquareColour(k)) return;
    if (OnSameDiagonal(p, k)) {
        AddLineCapture(node, c, p, k);
        return;
    }
    const int pf = FileOf(p), pr = RankOf(p), kf = FileOf(k), kr = RankOf(k);
    int dirs[2][2];
    if (Abs(kf - pf) <= Abs(kr - pr)) {
        const int dr = Sign(kr - pr);
        dirs[0][0] = -1, dirs[0][1] = dr, dirs[1][0] = 1, dirs[1][1] = dr;
    } else {
        const int df = Sign(kf - pf);
        dirs[0][0] = df, dirs[0][1] = -1, dirs[1][0] = df, dirs[1][1] = 1;
    }
    for (const auto& d : dirs) {
        for (int f = pf + d[0], r = pr + d[1]; OnBoard(f, r); f += d[0], r += d[1]) {
            const int s = SquareOf(f, r);
            const uint8_t code = node.m_aBoard[s];
            if (IsWhitePiece(code)) break;
            if (OnSameDiagonal(s, k)) {
                if (LineIsClear(node.m_aBoard, s, k)) c.Add(p, s);
                break;
            }
            if (code) break;
        }
    }
}

void AddRookCandidates(const TChessboard& node, TCandidates& c, int p, int k) {
    if (OnSameRankOrFile(p, k)) {
        AddLineCapture(node, c, p, k);
        return;
    }
    const uint8_t* b = node.m_aBoard;
    const int corners[2] = {SquareOf(FileOf(p), RankOf(k)), SquareOf(FileOf(k), RankOf(p))};
    for (int s : corners)
        if (!IsWhitePiece(b[s]) && LineIsClear(b, p, s) && LineIsClear(b, s, k)) c.Add(p, s);
}

void AddQueenCandidates(const TChessboard& node, TCandidates& c, int p, int k) {
    static constexpr int kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (const auto& d : kDirs) {
        for (int f = FileOf(p) + d[0], r = RankOf(p) + d[1]; OnBoard(f, r); f += d[0], r += d[1]) {
            const int s = SquareOf(f, r);
            const uint8_t code = node.m_aBoard[s];
            if (IsWhitePiece(code) || s == k) break;
            if (OnOneLine(s, k) && LineIsClear(node.m_aBoard, s, k)) c.Add(p, s);
            if (code) break;
        }
    }
}

void AddKnightCandidates(const TChessboard& node, TCandidates& c, int p, int k) {
    const int8_t* jumps = KnightJumps(p);
    for (int i = 0; i < KnightJumpCount(p); ++i) {
        const int s = p + jumps[i];
        const int jf = Abs(FileOf(s) - FileOf(k)), jr = Abs(RankOf(s) - RankOf(k));
        if (((jf == 1 && jr == 2) || (jf == 2 && jr == 1)) && !IsWhitePiece(node.m_aBoard[s])) c.Add(p, s);
    }
}

// The piece on `p` screens the black king from a white line piece behind it.
bool MasksLineToKing(const TChessboard& node, int p, int k) {
    const uint8_t code = node.m_aBoard[p];
    const uint8_t kind = code & KIND_MASK;
    const bool diagonal = OnSameDiagonal(p, k), straight = OnSameRankOrFile(p, k);
    if (p == k || (!diagonal && !straight) || kind == QUEEN) return false;
    if (diagonal && kind == BISHOP) return false;
    if (straight && kind == ROOK) return false;
    if (!LineIsClear(node.m_aBoard, p, k)) return false;
    const int behind = FirstPieceBeyond(node.m_aBoard, k, p);
    return behind >= 0 &&
           SlidesAlong(node.m_aBoard[behind], Sign(FileOf(p) - FileOf(k)), Sign(RankOf(p) - RankOf(k)));
}

void AddDiscoveredCandidates(const TChessboard& node, TCandidates& c, int p, int k) {
    if (!MasksLineToKing(node, p, k)) return;
    TMove moves[32];
    uint8_t n = 0;
    switch (node.m_aBoard[p] & KIND_MASK) {
    case KING:
        n = GenerateWhiteKingMovesOffLine(node, FileOf(p), RankOf(p), moves);
        break;
    case PAWN:
        n = GenerateWhitePawnMovesNearKing(node, FileOf(p), RankOf(p), moves);
        break;
    case ROOK:
        n = GenerateRookLineMoves(node, p, moves);
        break;
    case BISHOP:
        n = GenerateBishopLineMoves(node, p, moves);
        break;
    case KNIGHT:
        n = GenerateKnightMoves(node, FileOf(p), RankOf(p), moves);
        break;
    default:
        break;
    }
    for (int i = 0; i < n; ++i)
        c.Add(moves[i].from, moves[i].to, moves[i].promo & PROMO_KIND_MASK);
}

} // namespace

uint8_t CountPieceCheckingMoves(TChessboard& node, int square) {
    if (square < 0 || square > 63 || node.m_nPlies == 0) return 0;
    if (!node.WhiteToMove()) {
        if (node.m_chBlackCheck != -1) return 0;
        TChessboard& passed = ChildOnNextRecord(node);
        MakeBlackNullMove(passed);
        return CountPieceCheckingMoves(passed, square);
    }
    const uint8_t code = node.m_aBoard[square];
    if (!IsWhitePiece(code)) return 0;
    const int k = node.BlackKingSquare();
    TCandidates c;
    switch (code & KIND_MASK) {
    case KING:
        AddCheckingCastling(node, c, k);
        break;
    case PAWN:
        AddPawnCandidates(node, c, square, k);
        break;
    case BISHOP:
        AddBishopCandidates(node, c, square, k);
        break;
    case ROOK:
        AddRookCandidates(node, c, square, k);
        break;
    case QUEEN:
        AddQueenCandidates(node, c, square, k);
        break;
    case KNIGHT:
        AddKnightCandidates(node, c, square, k);
        break;
    default:
        return 0;
    }
    AddDiscoveredCandidates(node, c, square, k);

    uint8_t count = 0;
    for (int i = 0; i < c.count; ++i) {
        const TMove& candidate = c.moves[i];
        if ((code & KIND_MASK) == KING && KingDistance(candidate.from, candidate.to) == 1 &&
            !KingStepUncoversCheck(node, candidate))
            continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = candidate;
        if (!MakeWhiteMove(child, move)) continue;
        if (IsMovedCheckerSafe(child, candidate.to)) ++count;
    }
    return count;
}

