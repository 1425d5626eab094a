#include "chess/predicates/checks/checking_white_moves.h"

#include "chess/board/attacks.h"
#include "chess/predicates/checks/uncovered_lines.h"
#include "chess/board/square_tests.h"

using board_geometry::Abs;
using board_geometry::FirstPieceOnRay;
using board_geometry::LineIsClear;
using board_geometry::Sign;

namespace {

bool CheckerSeesOrthogonally(const uint8_t* a, int s, int t) {
    return s != t && (FileOf(s) == FileOf(t) || RankOf(s) == RankOf(t)) && LineIsClear(a, s, t);
}
bool CheckerSeesDiagonally(const uint8_t* a, int s, int t) {
    return s != t && Abs(FileOf(s) - FileOf(t)) == Abs(RankOf(s) - RankOf(t)) && LineIsClear(a, s, t);
}

// A white piece of `kind` on `square` checks the king on `king`.
bool KindChecksFrom(const uint8_t* a, int kind, int square, int king) {
    switch (kind) {
    case BISHOP:
        return CheckerSeesDiagonally(a, square, king);
    case ROOK:
        return CheckerSeesOrthogonally(a, square, king);
    case QUEEN:
        return CheckerSeesDiagonally(a, square, king) || CheckerSeesOrthogonally(a, square, king);
    case KNIGHT:
        return IsKnightJumpApart(square, king);
    default:
        return false;
    }
}

bool CastlingChecks(const uint8_t* a, const TMove& move, int king) {
    const int landing = (move.from + move.to) / 2; // where the rook comes to stand
    if (RankOf(king) != 0) return FileOf(king) == FileOf(landing) && LineIsClear(a, landing, king);
    const int step = Sign(FileOf(king) - FileOf(move.from));
    if (step == 0) return false;
    for (int q = move.from + step; q != king; q += step)
        if (a[q]) return false;
    return true;
}

} // namespace

bool DoesPromotionGiveCheck(TChessboard& node, const TMove& move) {
    uint8_t* a = node.m_aBoard;
    const int king = node.BlackKingSquare();
    const int kind = (move.promo & KIND_MASK) ? (move.promo & KIND_MASK) : QUEEN;
    const uint8_t pawn = a[move.from];
    a[move.from] = EMPTY;
    const bool direct = KindChecksFrom(a, kind, move.to, king);
    a[move.from] = pawn;
    return direct || MoveUncoversWhiteLine(node, move.from, move.to);
}

bool IsCheckingEnPassant(TChessboard& node, const TMove& move) {
    uint8_t* a = node.m_aBoard;
    const int king = node.BlackKingSquare();
    if (RankOf(move.to) == RankOf(king) - 1 && Abs(FileOf(move.to) - FileOf(king)) == 1) return true;
    const int captured = SquareOf(FileOf(move.to), RankOf(move.from));
    const uint8_t pawn = a[move.from], taken = a[captured];
    a[move.from] = EMPTY;
    a[captured] = EMPTY;
    bool checks = MoveUncoversWhiteLine(node, move.from, move.to);
    if (!checks && CheckerSeesDiagonally(a, captured, king)) {
        const int q = FirstPieceOnRay(a, captured, Sign(FileOf(captured) - FileOf(king)),
                                      Sign(RankOf(captured) - RankOf(king)));
        checks = q >= 0 && IsWhiteBishopOrQueen(a[q]);
    }
    a[captured] = taken;
    a[move.from] = pawn;
    return checks;
}

bool IsCheckingWhiteMove(TChessboard& node, const TMove& move) {
    const uint8_t* a = node.m_aBoard;
    const int king = node.BlackKingSquare();
    switch (a[move.from]) {
    case WK:
        if (Abs(FileOf(move.to) - FileOf(move.from)) == 2) return CastlingChecks(a, move, king);
        break;
    case WP:
        if (RankOf(move.to) == 7) return DoesPromotionGiveCheck(node, move);
        if (RankOf(move.to) == RankOf(king) - 1 && Abs(FileOf(move.to) - FileOf(king)) == 1) return true;
        if (FileOf(move.to) != FileOf(move.from) && !a[move.to]) return IsCheckingEnPassant(node, move);
        break;
    case WB:
    case WR:
    case WQ:
    case WN:
        if (KindChecksFrom(a, a[move.from] & KIND_MASK, move.to, king)) return true;
        break;
    default:
        break;
    }
    return MoveUncoversWhiteLine(node, move.from, move.to);
}

uint8_t ListWhiteKingUnmaskingMoves(TChessboard& node, int file, int rank, TMove* moves) {
    uint8_t* a = node.m_aBoard;
    const int t = SquareOf(file, rank), w = node.WhiteKingSquare();
    const int df = file - node.m_chWhiteKingFile, dr = rank - node.m_chWhiteKingRank;
    if (t == w || (df != 0 && dr != 0 && Abs(df) != Abs(dr)) || !LineIsClear(a, w, t)) return 0;
    const int sf = Sign(df), sr = Sign(dr);
    const int behind = FirstPieceOnRay(a, w, -sf, -sr);
    if (behind < 0) return 0;
    if ((sf == 0 || sr == 0) ? !IsWhiteRookOrQueen(a[behind]) : !IsWhiteBishopOrQueen(a[behind])) return 0;
    uint8_t n = 0;
    a[w] = EMPTY;
    for (int of = -1; of <= 1; ++of)
        for (int orr = -1; orr <= 1; ++orr) {
            if ((of == 0 && orr == 0) || (of == sf && orr == sr) || (of == -sf && orr == -sr)) continue;
            const int f = FileOf(w) + of, r = RankOf(w) + orr;
            if (!OnBoard(f, r) || IsWhitePiece(a[SquareOf(f, r)])) continue;
            if (IsSquareAttackedByBlack(node, f, r)) continue;
            moves[n++] = TMove{uint8_t(w), uint8_t(SquareOf(f, r)), 0, 0};
        }
    a[w] = WK;
    return n;
}

bool IsMoveGeometryValid(const TChessboard& node, const TMove& move) {
    const uint8_t* a = node.m_aBoard;
    const int from = move.from, to = move.to;
    if (from == to) return (node.m_nColorPlay & 3) != 0;
    const uint8_t code = a[from];
    const int df = FileOf(to) - FileOf(from), dr = RankOf(to) - RankOf(from);
    switch (code & KIND_MASK) {
    case KING: {
        if (Abs(df) <= 1 && Abs(dr) <= 1) return true;
        const bool white = IsWhitePiece(code);
        const int home = white ? 4 : 60;
        if (from != home || dr != 0) return false;
        const uint8_t rook = white ? WR : BR;
        if (df == 2) return a[home + 3] == rook && !a[home + 1] && !a[home + 2];
        if (df == -2) return a[home - 4] == rook && !a[home - 1] && !a[home - 2] && !a[home - 3];
        return false;
    }
    case PAWN: {
        if (from < 8 || from > 55 || Abs(df) > 1) return false;
        const bool white = IsWhitePiece(code);
        const int forward = white ? 1 : -1;
        if (df == 0) {
            if (dr == forward) return !a[to];
            const int start = white ? 1 : 6;
            return dr == 2 * forward && RankOf(from) == start && !a[to] && !a[from + 8 * forward];
        }
        if (dr != forward) return false;
        if (a[to]) return true;
        // En passant: the enemy pawn beside has just made its double step.
        const TMove& last = node.m_LastMove;
        const int beside = SquareOf(FileOf(to), RankOf(from));
        const int enemyStart = white ? 6 : 1, enemyFourth = white ? 4 : 3;
        const uint8_t enemyPawn = white ? BP : WP;
        return node.m_pPrev && last.to == beside && a[beside] == enemyPawn && RankOf(last.from) == enemyStart &&
               RankOf(last.to) == enemyFourth && FileOf(last.from) == FileOf(to);
    }
    case BISHOP:
        return Abs(df) == Abs(dr) && LineIsClear(a, from, to);
    case ROOK:
        return (df == 0 || dr == 0) && LineIsClear(a, from, to);
    case QUEEN:
        return (df == 0 || dr == 0 || Abs(df) == Abs(dr)) && LineIsClear(a, from, to);
    case KNIGHT:
        return Abs(df) * Abs(dr) == 2;
    default:
        return false;
    }
}
