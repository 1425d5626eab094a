#include "chess/predicates/checks/battery_lines.h"

#include "chess/board/attacks.h"
#include "chess/board/lines.h"
#include "chess/predicates/checks/move_direction.h"

using board_geometry::Abs;
using board_geometry::FirstPieceOnRay;
using board_geometry::LineIsClear;
using board_geometry::Sign;

namespace {

bool Collinear(int s, int t) {
    if (s == t) return false;
    const int df = FileOf(t) - FileOf(s), dr = RankOf(t) - RankOf(s);
    return df == 0 || dr == 0 || Abs(df) == Abs(dr);
}

// s, t and u lie on one rank, file or diagonal (s and t may coincide).
bool OnOneLine(int s, int t, int u) {
    if (s == t) return Collinear(s, u);
    if (!Collinear(s, t)) return false;
    const int dtf = FileOf(t) - FileOf(s), dtr = RankOf(t) - RankOf(s);
    const int duf = FileOf(u) - FileOf(s), dur = RankOf(u) - RankOf(s);
    return dtf * dur == dtr * duf;
}

// The first man beyond `from`, walking away from `king`, if it matches the line's kind.
int WhiteLinePieceBeyond(const uint8_t* a, int from, int king) {
    const int sf = Sign(FileOf(from) - FileOf(king)), sr = Sign(RankOf(from) - RankOf(king));
    const int q = FirstPieceOnRay(a, from, sf, sr);
    if (q < 0) return -1;
    const bool orthogonal = sf == 0 || sr == 0;
    return (orthogonal ? IsWhiteRookOrQueen(a[q]) : IsWhiteBishopOrQueen(a[q])) ? q : -1;
}

// An edge square can only be pinned along that edge: false when the black king
// is off the edge or does not share the edge line with the square.
bool EdgeRuleAllowsPin(const TChessboard& node, int s) {
    const int f = FileOf(s), r = RankOf(s);
    if (f != 0 && f != 7 && r != 0 && r != 7) return true;
    if (node.m_nFlags114 & F114_EDGE_MASK) return false;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    return ((f == 0 || f == 7) && f == kf) || ((r == 0 || r == 7) && r == kr);
}

} // namespace

uint8_t GetEnPassantDiscoveredChecker(TChessboard& node, const TMove& move) {
    uint8_t* a = node.m_aBoard;
    const int king = node.BlackKingSquare(), from = move.from, to = move.to;
    const int e = SquareOf(FileOf(to), RankOf(from));
    const uint8_t mover = a[from], taken = a[e];
    int found = -1;
    if (e != king && Abs(FileOf(e) - FileOf(king)) == Abs(RankOf(e) - RankOf(king)) &&
        LineIsClear(a, e, king)) {
        const int q = WhiteLinePieceBeyond(a, e, king);
        if (q >= 0 && IsWhiteBishopOrQueen(a[q])) found = q;
    }
    if (found < 0 && RankOf(from) == RankOf(king)) {
        a[from] = EMPTY;
        if (LineIsClear(a, e, king)) found = WhiteLinePieceBeyond(a, e, king);
        a[from] = mover;
    }
    if (found < 0 && (FileOf(from) == FileOf(king) || RankOf(from) == RankOf(king))) {
        a[e] = EMPTY;
        if (LineIsClear(a, from, king)) found = WhiteLinePieceBeyond(a, from, king);
        a[e] = taken;
    }
    if (found < 0 && from != king && Abs(FileOf(from) - FileOf(king)) == Abs(RankOf(from) - RankOf(king)) &&
        !IsMoveOnLine(move, Sign(FileOf(king) - FileOf(from)), Sign(RankOf(king) - RankOf(from))) &&
        LineIsClear(a, from, king))
        found = WhiteLinePieceBeyond(a, from, king);
    return found >= 0 ? uint8_t(found) : uint8_t(0x80);
}

uint8_t FindPinnedBlackPieceOnRank(const TChessboard& node, int square) {
    const uint8_t* a = node.m_aBoard;
    const int kf = node.m_chBlackKingFile;
    if (FileOf(square) == kf) return 0;
    const int q = FirstPieceOnRay(a, square, Sign(kf - FileOf(square)), 0);
    if (q < 0 || !IsBlackPiece(a[q]) || a[q] == BK) return 0;
    const int df = FileOf(q) - kf, dr = RankOf(q) - node.m_chBlackKingRank;
    if (dr == 0 || (df != 0 && Abs(df) != Abs(dr))) return 0;
    if (!EdgeRuleAllowsPin(node, q)) return 0;
    return IsDiscoveredCheckLine(node, FileOf(q), RankOf(q)) ? uint8_t(q) : 0;
}

bool IsLineThroughSquareOpenAfterMove(TChessboard& node, const TMove& move, int a, int b) {
    const uint8_t* board = node.m_aBoard;
    const int king = node.BlackKingSquare();
    const bool viaTo = move.to != a && OnOneLine(move.to, a, king) && (board[move.from] & 0x0C) &&
                       LineIsClear(board, move.to, a);
    const bool viaFrom = move.from != a && OnOneLine(move.from, a, king) && LineIsClear(board, move.from, a);
    if (!viaTo && !viaFrom) return false;
    TMovedPiece moved(node, move.from, move.to, uint8_t(move.promo & KIND_MASK));
    if (!Collinear(a, king) || !EdgeRuleAllowsPin(node, a)) return false;
    if (b != a && OnOneLine(a, b, king)) return false;
    return IsDiscoveredCheckLine(node, FileOf(a), RankOf(a));
}

