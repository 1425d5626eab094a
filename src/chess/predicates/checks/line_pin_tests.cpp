#include "chess/predicates/checks/line_pin_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/movegen/movegen_white.h"
#include "chess/queries/reach_finders.h"
#include "chess/queries/square_finders.h"

using board_geometry::Abs;
using board_geometry::Sign;

namespace {

// A white piece stands diagonally in front of the black pawn on (a, b).
bool BlackPawnCanTake(const TChessboard& node, int a, int b) {
    if (b == 0) return false;
    for (int df = -1; df <= 1; df += 2)
        if (OnBoard(a + df, b - 1) && IsWhitePiece(node.At(a + df, b - 1))) return true;
    return false;
}

bool BlackPawnCanPush(const TChessboard& node, int a, int b) { return b > 0 && node.At(a, b - 1) == EMPTY; }

// From (c, d) through (a, b): empty between, and the first piece beyond (a, b) is the black king.
bool LineRunsToBlackKing(const TChessboard& node, int a, int b, int c, int d) {
    const int sf = Sign(a - c), sr = Sign(b - d);
    for (int f = c + sf, r = d + sr; f != a || r != b; f += sf, r += sr)
        if (node.At(f, r) != EMPTY) return false;
    for (int f = a + sf, r = b + sr; OnBoard(f, r); f += sf, r += sr) {
        const uint8_t code = node.At(f, r);
        if (code != EMPTY) return code == BK;
    }
    return false;
}

bool IsGoodFlank(const TChessboard& node, int f, int r, int a, int b) {
    const uint8_t code = node.At(f, r);
    if (IsWhitePiece(code)) return true;
    if (!IsBlackPiece(code)) return false;
    return IsSquareAttackedByBlack(node, f, r) && !IsLoneBlockerToBlackKing(node, f, r, a, b);
}

template <class List> bool Listed(const List& list, int square) { return list.Contains(uint8_t(square)); }

} // namespace

bool IsOnLineToWhiteKing(TChessboard& node, int a, int b, int c, int d, int lifted) {
    TLiftedPiece piece(node, lifted);
    return MoveExposesWhiteKing(node, a, b, c, d);
}

bool IsOnLineToBlackKing(TChessboard& node, int a, int b, int c, int d, int lifted) {
    TLiftedPiece piece(node, lifted);
    return MoveExposesBlackKing(node, a, b, c, d);
}

bool IsLoneBlockerToBlackKing(const TChessboard& node, int a, int b, int c, int d) {
    const uint8_t line = node.At(c, d), blocker = node.At(a, b);
    const bool pawn = IsBlackPawnCode(blocker);
    if ((line & 0x44) == 0x44) {
        if (Abs(a - c) != Abs(b - d) || a == c || (blocker & 0x84) == 0x84) return false;
        if (pawn && (b == d + 1 || (!BlackPawnCanPush(node, a, b) && !BlackPawnCanTake(node, a, b)))) return false;
        return LineRunsToBlackKing(node, a, b, c, d);
    }
    if ((line & 0x48) != 0x48 || (blocker & 0x88) == 0x88) return false;
    if (b == d && a != c) {
        if (pawn && !BlackPawnCanPush(node, a, b) && !BlackPawnCanTake(node, a, b)) return false;
        return LineRunsToBlackKing(node, a, b, c, d);
    }
    if (a == c && b != d) {
        if (pawn && !BlackPawnCanTake(node, a, b)) return false;
        return LineRunsToBlackKing(node, a, b, c, d);
    }
    return false;
}

bool IsLinePieceFlanked(const TChessboard& node, int a, int b, int c, int d) {
    const uint8_t code = node.At(a, b);
    // The far flank square decides: off the board or white is good, a black man
    // only when it is a good flank.
    auto decides = [&](int f, int r) {
        if (!OnBoard(f, r)) return true;
        const uint8_t s = node.At(f, r);
        if (IsWhitePiece(s)) return true;
        if (s == EMPTY) return false;
        return IsGoodFlank(node, f, r, a, b);
    };
    if (code == WR) {
        if (b == d && a != c) {
            if (b > 0 && !IsGoodFlank(node, a, b - 1, a, b)) return false;
            return decides(a, b + 1);
        }
        if (a == c && b != d) {
            if (a > 0 && !IsGoodFlank(node, a - 1, b, a, b)) return false;
            return decides(a + 1, b);
        }
        return false;
    }
    if (code == WB) {
        const int sx = Sign(c - a), sy = Sign(d - b);
        if (sx == 0 || sy == 0) return false;
        if (OnBoard(a - sx, b + sy) && !IsGoodFlank(node, a - sx, b + sy, a, b)) return false;
        return decides(a + sx, b - sy);
    }
    return false;
}

bool IsSquareHeldByBlack(const TChessboard& node, int a, int b, const SquareList23& excluded, SquareList23& record,
                         const SquareList64& ignored) {
    uint8_t list[32];
    const uint8_t n = FindBlackAttackersOfSquare(node, a, b, list);
    int holders = 0;
    for (int i = 0; i < n; ++i) {
        if (list[i] >= 64) continue;
        if (!Listed(excluded, list[i]) && !Listed(ignored, list[i])) ++holders;
    }
    if (holders >= 2) return true;
    const uint8_t w = ListWhiteAttackersOfSquareWithoutKing(node, a, b, list);
    // Every white attacker counts, one standing behind another on its line too.
    for (int i = 0; i < w; ++i) {
        const int s = list[i] & FOUND_SQUARE_MASK;
        if (!Listed(excluded, s) || IsLinePieceFlanked(node, FileOf(s), RankOf(s), a, b)) {
            if (record.Count() < 23) record.Add(uint8_t(s));
            return false;
        }
    }
    return true;
}

