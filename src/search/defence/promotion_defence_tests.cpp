#include "search/defence/promotion_defence_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/queries/white_attack_analysis.h"
#include "search/defence/black_promotion_tests.h"
#include "search/defence/checking_move.h"
#include "search/defence/promotion_tests.h"

namespace {

constexpr int kDoubleCheck = 64;

bool WhiteTakesOn(TChessboard& node, int square, int pawn) {
    TRawSquareLift lifted(node, pawn);
    return CanWhiteTakeOnSquare(node, FileOf(square), RankOf(square));
}

bool BlackPawnPinned(const TChessboard& node, int from, int to) {
    return IsPawnMovePinned(node, from, to, node.BlackKingSquare(), false);
}

// A black pawn on the second rank: the first of its promotions that White
// cannot answer by taking the new piece and that leaves no pin.
bool PromotesSafely(TChessboard& node, int s) {
    const uint8_t* a = node.m_aBoard;
    const int f = FileOf(s), check = node.m_chBlackCheck;
    if (check >= 0) {
        // Only taking the checker on the first rank can both promote and answer the check.
        if (check == kDoubleCheck || RankOf(check) != 0 || board_geometry::Abs(FileOf(check) - f) != 1)
            return false;
        return !WhiteTakesOn(node, check, s) && !BlackPawnPinned(node, s, check);
    }
    int targets[3], n = 0;
    // A pawn marked as blocked promotes only by taking.
    if (a[s] == BP && !a[s - 8]) targets[n++] = s - 8;
    if (f > 0 && IsWhitePiece(a[s - 9])) targets[n++] = s - 9;
    if (f < 7 && IsWhitePiece(a[s - 7])) targets[n++] = s - 7;
    for (int i = 0; i < n; ++i)
        if (!WhiteTakesOn(node, targets[i], s) && !BlackPawnPinned(node, s, targets[i])) return true;
    return false;
}

// A black pawn on the third rank beside the white king on the first rank:
// its push is covered twice over and White has no piece to take on the
// file's last two squares.
bool PushesPastKing(TChessboard& node, int s) {
    const int f = FileOf(s), stop = s - 8;
    if (node.m_chWhiteKingRank != 0 || board_geometry::Abs(node.m_chWhiteKingFile - f) != 1) return false;
    // The push needs its square, and a pawn not marked as blocked.
    if (node.m_aBoard[stop] || node.m_aBoard[s] != BP) return false;
    TRawSquareLift pawn(node, s);
    uint8_t taker;
    return IsSquareAttackedByBlack(node, f, 1) && IsSquareAttackedByBlack(node, f, 0) &&
           !BlackPawnPinned(node, s, stop) && !FindWhiteCapturer(node, f, 1, taker) &&
           !FindWhiteCapturer(node, f, 0, taker);
}

// A black pawn on the third rank steps (or takes) onto file c of the second
// rank where White does not attack it; afterwards White attacks neither the
// promotion square nor can bring a piece to bear on it, and has no check.
bool StepsToUnstoppablePawn(TChessboard& node, int s, int c) {
    // The step is played on the next stack record, which a free-standing board lacks.
    if (!node.m_pSearchData || IsAttackedByWhite(node, c, 1)) return false;
    TChessboard& child = ChildOnNextRecord(node);
    TMove move = MakeMove4(s, SquareOf(c, 1));
    if (MakeBlackMove(child, move, 0) < 1) return false;
    return !IsAttackedByWhite(child, c, 0) && !AnalyseWhiteAttackOnSquare(child, c, 0) &&
           !WhiteHasCheckingMove(child);
}

bool ThirdRankPawnRuns(TChessboard& node, int s) {
    if (PushesPastKing(node, s)) return true;
    const uint8_t* a = node.m_aBoard;
    const int f = FileOf(s);
    if (f > 0 && IsWhitePiece(a[s - 9]) && !a[s - 17] && StepsToUnstoppablePawn(node, s, f - 1)) return true;
    if (f < 7 && IsWhitePiece(a[s - 7]) && !a[s - 15] && StepsToUnstoppablePawn(node, s, f + 1)) return true;
    return a[s] == BP && !a[s - 8] && !a[s - 16] && StepsToUnstoppablePawn(node, s, f);
}

} // namespace

bool IsPawnMovePinned(const TChessboard& node, int from, int to, int king, bool white) {
    if (from > 63 || to > 63 || king > 63) return false;
    const int pf = FileOf(from), pr = RankOf(from), kf = FileOf(king), kr = RankOf(king);
    // The black king's edge distance is kept in the node's flags.
    const bool kingOnEdge = white ? line_detail::OnEdge(kf, kr) : (node.m_nFlags114 & F114_EDGE_MASK) == 0;
    if (!line_detail::PinNeedsLineTest(pf, pr, FileOf(to), RankOf(to), kf, kr, kingOnEdge)) return false;
    return white ? IsDiscoveredCheckLineToWhiteKing(node, pf, pr) : IsDiscoveredCheckLine(node, pf, pr);
}

uint8_t FindPromotingBlackPawn(TChessboard& node) {
    for (int s = 8; s < 16; ++s)
        if (IsBlackPawnCode(node.m_aBoard[s]) && PromotesSafely(node, s)) return uint8_t(s);
    if (node.m_chBlackCheck >= 0) return FindPromotableBlackPawn(node);
    // The third-rank steps are played on a child: a node needs a ply to spare.
    if (node.m_nPlies <= 1) return NO_SQUARE;
    for (int s = 16; s < 24; ++s)
        if (IsBlackPawnCode(node.m_aBoard[s]) && ThirdRankPawnRuns(node, s)) return uint8_t(s);
    return NO_SQUARE;
}
