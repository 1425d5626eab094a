#include "chess/predicates/pawns/board_tests_en_passant.h"

#include "chess/board/attacks.h"
#include "chess/board/lines.h"
#include "chess/board/problem_link.h"
#include "chess/predicates/captures/last_moved_piece.h"

using board_geometry::Abs;
using board_geometry::Sign;

namespace {

// The first occupied square from (file, rank) by (df, dr), `ignored` counted
// empty; -1 when the walk leaves the board or reaches `stop` first.
int FirstPieceFrom(const uint8_t* a, int file, int rank, int df, int dr, int ignored, int stop) {
    for (;;) {
        file += df;
        rank += dr;
        if (unsigned(file) > 7 || unsigned(rank) > 7) return -1;
        int s = rank * 8 + file;
        if (s == stop) return -1;
        if (s != ignored && a[s]) return s;
    }
}

// Nothing stands strictly between (file, rank) and the king on (kf, kr), `ignored`
// counted empty, and the first piece beyond (file, rank), away from the king,
// carries the hostile mask. The two squares lie on one line.
bool LineOpensBeyond(const uint8_t* a, int file, int rank, int kf, int kr, int ignored, uint8_t mask) {
    const int df = Sign(kf - file), dr = Sign(kr - rank);
    if (FirstPieceFrom(a, file, rank, df, dr, ignored, kr * 8 + kf) >= 0) return false;
    int s = FirstPieceFrom(a, file, rank, -df, -dr, ignored, -1);
    return s >= 0 && (a[s] & mask) == mask;
}

inline bool OnDiagonalWith(int f, int r, int kf, int kr) {
    return f != kf && Abs(f - kf) == Abs(r - kr);
}

// The line walks of the en-passant pin test for the side that captures.
template <bool White> uint8_t EnPassantExposesKing(const TChessboard& b, const TMove& m) {
    const int kf = White ? b.m_chWhiteKingFile : b.m_chBlackKingFile;
    const int kr = White ? b.m_chWhiteKingRank : b.m_chBlackKingRank;
    constexpr uint8_t kDiagonalMask = White ? 0x84 : 0x44;
    constexpr uint8_t kOrthogonalMask = White ? 0x88 : 0x48;
    const int fromRank = White ? 4 : 3;
    const int cf = FileOf(m.to), cr = fromRank;
    if (OnDiagonalWith(cf, cr, kf, kr)) return LineOpensBeyond(b.m_aBoard, cf, cr, kf, kr, -1, kDiagonalMask);
    if (kr == fromRank && kf != cf)
        return LineOpensBeyond(b.m_aBoard, cf, cr, kf, kr, m.from, kOrthogonalMask);
    return 0;
}

// A pawn of the mover steps diagonally onto an empty square: an en-passant
// capture. A black pawn marked as blocked still takes diagonally, so the mark
// must not hide its capture's line walks.
template <bool White> bool IsEnPassantShape(const TChessboard& b, const TMove& m) {
    const uint8_t code = b.m_aBoard[m.from];
    return (White ? code == WP : IsBlackPawnCode(code)) && FileOf(m.from) != FileOf(m.to) &&
           b.m_aBoard[m.to] == 0;
}

} // namespace

uint8_t EnPassantExposesBlackKing(const TChessboard& b, const TMove& m) {
    return EnPassantExposesKing<false>(b, m);
}

uint8_t EnPassantExposesWhiteKing(const TChessboard& b, const TMove& m) {
    return EnPassantExposesKing<true>(b, m);
}

uint8_t TestBlackMovePin(const TChessboard& b, const TMove& m) {
    if (MoveExposesBlackKing(b, FileOf(m.from), RankOf(m.from), FileOf(m.to), RankOf(m.to))) return 1;
    return IsEnPassantShape<false>(b, m) ? EnPassantExposesBlackKing(b, m) : 0;
}

uint8_t TestWhiteMovePin(const TChessboard& b, const TMove& m) {
    if (MoveExposesWhiteKing(b, FileOf(m.from), RankOf(m.from), FileOf(m.to), RankOf(m.to))) return 1;
    return IsEnPassantShape<true>(b, m) ? EnPassantExposesWhiteKing(b, m) : 0;
}

uint8_t WhiteEnPassantUncoversCheck(const TChessboard& b, const TMove& m) {
    const uint8_t* a = b.m_aBoard;
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    const int ff = FileOf(m.from), fr = RankOf(m.from);
    const int cf = FileOf(m.to), cr = fr, captured = cr * 8 + cf;
    if (OnDiagonalWith(cf, cr, kf, kr) && LineOpensBeyond(a, cf, cr, kf, kr, -1, 0x44)) return 1;
    if (kr == fr && kf != cf && LineOpensBeyond(a, cf, cr, kf, kr, m.from, 0x48)) return 1;
    if ((ff == kf || fr == kr) && LineOpensBeyond(a, ff, fr, kf, kr, captured, 0x48)) return 1;
    if (OnDiagonalWith(ff, fr, kf, kr)) {
        if (OnDiagonalWith(FileOf(m.to), RankOf(m.to), kf, kr)) return 0;
        return LineOpensBeyond(a, ff, fr, kf, kr, -1, 0x44) ? 1 : 0;
    }
    return 0;
}

// A pawn marked as blocked keeps its mark when it captures, and is still a pawn.
uint8_t CameFromBlackPawn(const TChessboard& node, int square) {
    if (node.m_nPlies == node.m_nRootPlies && (!node.m_pPrev || !ProblemFromPlayedPosition(node.m_pProblem)))
        return 0;
    const TChessboard* parent = node.m_pPrev;
    if (!parent) return 0;
    if (node.m_LastMove.to == square) {
        if (IsBlackPawnCode(parent->m_aBoard[node.m_LastMove.from])) return 1;
        square = node.m_LastMove.from;
    }
    // Every second node above: those reached by the same side's moves.
    for (const TChessboard* p = parent; p && p->m_pPrev && p->m_pPrev->m_pPrev; p = p->m_pPrev->m_pPrev) {
        const TChessboard* q = p->m_pPrev;
        if (q->m_LastMove.to != square) continue;
        if (IsBlackPawnCode(q->m_pPrev->m_aBoard[q->m_LastMove.from])) return 1;
        square = q->m_LastMove.from;
    }
    return 0;
}

bool IsEnPassantReplyPossible(const TChessboard& node) {
    const TMove& last = node.m_LastMove;
    const int t = last.to;
    if (!node.m_pPrev || t >= 64 || node.m_aBoard[t] != WP || RankOf(t) != 3 || last.from + 16 != t)
        return false;
    // The pawns that could take are those beside the target before the step,
    // none when the step uncovered a check that the capture cannot parry; each
    // must also keep its own king covered.
    uint8_t capturers[2];
    const uint8_t n = ListEnPassantCapturers(*node.m_pPrev, last, capturers);
    for (uint8_t i = 0; i < n; ++i)
        if (!TestBlackMovePin(node, MakeMove4(capturers[i], t - 8))) return true;
    return false;
}
