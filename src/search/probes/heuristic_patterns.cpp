#include "search/probes/heuristic_patterns.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "search/probes/probe_helpers.h"

using board_geometry::LineIsClear;
using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;

namespace {

bool SeventhRankSetUp(const TChessboard& b, int king, int queen, int pawn, int kingGoal, int empty) {
    const uint8_t* a = b.m_aBoard;
    return a[king] == BK && a[queen] == WQ && a[pawn] == WP && KingDistance(b.WhiteKingSquare(), kingGoal) <= 2 &&
           !a[empty] && !IsSquareAttackedByBlack2(b, FileOf(queen), RankOf(queen)) &&
           !IsSquareAttackedByBlack2(b, FileOf(pawn), RankOf(pawn));
}

// The entry of least value among the direct ones (below 64), the first on a
// tie; -1 when there is none.
int CheapestDirect(const TChessboard& b, const uint8_t* list, int count) {
    int best = -1, value = 99;
    for (int i = 0; i < count; ++i)
        if (list[i] < 64 && PieceValue(b.m_aBoard[list[i]]) < value) value = PieceValue(b.m_aBoard[list[i]]), best = i;
    return best;
}

// The white piece on s can go to t and be guarded there: a clear line, no pin,
// no black taker but the king, and another white piece on t.
bool LandsGuarded(TChessboard& b, int s, int t) {
    if (!(OnSameRankOrFile(s, t) || OnSameDiagonal(s, t))) return false;
    if (probes::WhiteMoveLeavesPin(b, s, t)) return false;
    if (!LineIsClear(b.m_aBoard, s, t)) return false;
    uint8_t found;
    if (FindBlackCapturerWithout(b, FileOf(t), RankOf(t), found, s)) return false;
    TLiftedPiece piece(b, s);
    return FindWhiteAttacker(b, FileOf(t), RankOf(t), found) != 0;
}

} // namespace

bool IsQueenPawnSeventhRankPattern(const TChessboard& b) {
    return SeventhRankSetUp(b, 55, 53, 54, 46, 62) || SeventhRankSetUp(b, 48, 50, 49, 41, 57);
}

bool IsBlackQueenCheckingRepeatedly(const TChessboard& node) {
    if (node.m_chWhiteCheck == -1) return false;
    const TChessboard* p = &node;
    for (int step = 0; step < 3; ++step) {
        if (p->m_aBoard[p->m_LastMove.to] != BQ || !p->m_pPrev) return false;
        const TChessboard* g = p->m_pPrev->m_pPrev;
        if (!g || !g->m_pPrev) return false;
        if (g->m_chWhiteCheck == -1 || (g->m_chWhiteCheck != 64 && g->m_chWhiteCheck != p->m_LastMove.from))
            return false;
        p = g;
    }
    return true;
}

bool IsLastMovedPieceEnPrise(const TChessboard& b) {
    const int t = b.m_LastMove.to, f = FileOf(t), r = RankOf(t);
    if (CanWhitePawnCaptureOnSquare(b, f, r)) return true;
    uint8_t white[2 * kMaxMenPerSide + 3], black[2 * kMaxMenPerSide + 3];
    const int whiteCount = ListWhiteAttackersOfSquare2(b, f, r, white);
    const int w = CheapestDirect(b, white, whiteCount);
    if (w < 0) return false;
    const int attacker = PieceValue(b.m_aBoard[white[w]]);
    if (attacker < 9) return true;
    const int blackCount = FindBlackAttackersOfSquare(b, f, r, black);
    if (blackCount == 0) return true;
    const int d = CheapestDirect(b, black, blackCount);
    if (d >= 0) return PieceValue(b.m_aBoard[black[d]]) == 10 && whiteCount > blackCount;
    return attacker == 9;
}

bool CanLandProtectedNextToBlackKing(TChessboard& b, int square) {
    const int check = b.m_chWhiteCheck;
    if (check == 64) return false;
    const int king = b.BlackKingSquare();
    if (check >= 0) return KingDistance(check, king) == 1 && LandsGuarded(b, square, check);
    for (int df = -1; df <= 1; ++df) {
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = FileOf(king) + df, r = RankOf(king) + dr;
            if ((!df && !dr) || !OnBoard(f, r)) continue;
            const int n = SquareOf(f, r);
            if (n == square || IsWhitePiece(b.m_aBoard[n])) continue;
            if (LandsGuarded(b, square, n)) return true;
        }
    }
    return false;
}
