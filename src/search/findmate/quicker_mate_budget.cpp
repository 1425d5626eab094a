#include "search/findmate/quicker_mate_budget.h"

#include <algorithm>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/shut_in_pieces.h"
#include "problems/problem.h"
#include "search/findmate/first_move_replies.h"
#include "search/findmate/level_support.h"

namespace {

constexpr uint32_t kEdgeHeuristics =
    SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_DONTLETFIGUREUNBLOCK | SH_ASSERTBLACKKINGSURROUNDED;
static_assert(kEdgeHeuristics == 0x800c4);
constexpr uint16_t F112_ONE_COLOUR_BUDGET = 0x80;
constexpr uint16_t F114_SHORT_BUDGET = 0x200;

// White's last move (the move into the node's parent) took a black queen.
bool WhiteJustTookQueen(const TChessboard& b) {
    const TChessboard* parent = b.m_pPrev;
    if (!parent || !parent->m_pPrev) return false;
    const uint8_t to = parent->m_LastMove.to;
    return to < 64 && parent->m_LastMove.from != to && parent->m_pPrev->m_aBoard[to] == BQ;
}

// The queen White just took on `square` was a pawn that promoted earlier in
// the line: Black's earlier moves (every second ancestor) are followed back
// from the square to where the piece came from. The solve's root counts only
// when it has parents of its own (a played position).
bool TakenQueenWasPromoted(const TChessboard& b, int square) {
    const bool played = b.m_pProblem && b.m_pProblem->m_bFromPlayedPosition;
    int s = square;
    for (const TChessboard* n = b.m_pPrev->m_pPrev; n && n->m_pPrev; n = n->m_pPrev->m_pPrev) {
        if (n->m_nPlies >= n->m_nRootPlies && !played) break;
        const TMove& m = n->m_LastMove;
        if (m.to == s && m.from != m.to) {
            if (m.promo & PROMO_KIND_MASK) return true;
            s = m.from;
        }
        if (n->m_nPlies >= n->m_nRootPlies) break;
    }
    return false;
}

// The white officers that cannot take part: a bishop shut in, a rook that
// black pawns hold, a queen whose lines black pawns close, a knight whose
// every square a black pawn holds.
int CountStuckWhiteOfficers(TChessboard& b) {
    int stuck = 0;
    for (int s = 0; s < 64; ++s) {
        switch (b.m_aBoard[s]) {
        case WB:
            stuck += IsWhiteBishopShutIn(b, s) ? 1 : 0;
            break;
        case WR:
            stuck += IsWhiteRookShutInByBlackPawns(b, s) ? 1 : 0;
            break;
        case WQ:
            stuck += HasLineToSquareHeldByBlackPawn(b, s) ? 1 : 0;
            break;
        case WN:
            stuck += AllKnightSquaresHeldByBlackPawns(b, s) ? 1 : 0;
            break;
        default:
            break;
        }
    }
    return stuck;
}

bool WhitePawnOnSeventh(const TChessboard& b) {
    for (int s = 48; s < 56; ++s)
        if (b.m_aBoard[s] == WP) return true;
    return false;
}

} // namespace

TQuickerMateBudget GetQuickerMateBudget(TChessboard& b) {
    const TSearchData& sd = *b.m_pSearchData;
    const uint16_t P = b.m_nPlies;
    const uint32_t H = b.m_nHeuristics;
    const uint8_t* n = b.m_aPieceCounts;
    const int W = n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN];
    const int Q = n[CNT_WQ];
    uint16_t B;

    if (IsOnePlyBudgetZero(b)) return {0, false};
    const TChessboard* parent = b.m_pPrev;

    if ((H & SH_SWEEPINGWHITEROOK) && b.m_chBlackKingRank != 0 && sd.m_nQuickerMateNesting <= 1)
        B = std::min<uint16_t>(P, 13);
    else
        B = P >= 1 && P <= 13 ? uint16_t(P - 1) : 13;

    // Asked only where it could change the budget (the test reads the board).
    const auto keepsBudget = [&] {
        return !(b.m_nFlags112 & findmate::F112_SPLIT_FROM_11_PLIES) && H != 0 && !(Q >= 2 && W >= 3) &&
               ((H & kEdgeHeuristics) || P + 4 >= b.m_nRootPlies || (Q >= 1 && W >= 2) ||
                (Q == 1 && W == 1 &&
                 (KingDistance(b.WhiteKingSquare(), b.BlackKingSquare()) <= 3 || IsWhitePawnNextToBlackKing(b))));
    };
    if (B > 11 && !keepsBudget()) B = 11;

    if (H & (SH_SWEEPINGWHITEROOK | SH_ONECOLORPLAYPOSSIBLE | SH_ZUGZWANG)) {
        if ((H & SH_ONECOLORPLAYPOSSIBLE) || (b.m_nFlags112 & F112_ONE_COLOUR_BUDGET))
            B = (B / 2 + 3 < P && B <= 9) ? uint16_t(B / 2 + 3) : uint16_t(B / 2 + 1);
        if ((H & (SH_ZUGZWANG | SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE |
                  SH_ASSERTBLACKKINGSURROUNDED)) == SH_ZUGZWANG)
            B = std::min<uint16_t>(B, 11);
    }
    if (b.m_nFlags114 & F114_SHORT_BUDGET) B = std::min<uint16_t>(B, 11);
    if (b.m_nFlags114 & F114_NEW_BOARD) {
        if (H & SH_ZUGZWANG) {
            if (P + 2 == b.m_nRootPlies && IsKnownFirstMoveReply(b)) return {B, true};
        } else {
            B = std::min<uint16_t>(B, sd.m_nQuickerMateCap);
        }
    }
    if (Q >= 3) {
        int men = 2;
        for (int k = 0; k < 10; ++k)
            men += n[k];
        if (men < 16) B = std::min<uint16_t>(B, 9);
    }

    // After White took the black queen (not one that Black had promoted) the
    // rest may be a longer mate. Six more plies, brought back within the node's
    // plies two at a time, change nothing unless the node has two beyond B.
    if (n[CNT_BQ] == 0 && P + 1 >= 2 * B && P >= B + 2 && WhiteJustTookQueen(b)) {
        const bool traced = b.m_nRootPlies > P + 2;
        const bool applies = !traced || !TakenQueenWasPromoted(b, b.m_pPrev->m_LastMove.to);
        if (applies && (H & kEdgeHeuristics) && Q >= 1 && (W == 2 || W == 3)) {
            B = uint16_t(B + 6);
            while (B > P)
                B = uint16_t(B - 2);
        }
    }

    // A queen promotion with White's other officers stuck.
    if (B <= 13 && parent && (parent->m_LastMove.promo & PROMO_KIND_MASK) == PROMO_QUEEN && n[CNT_WP] > 0 &&
        WhitePawnOnSeventh(b) && W - CountStuckWhiteOfficers(b) <= 1)
        B = uint16_t(B + 2);

    if (!(H & 0x80802c4u) && B >= 13 && P >= B && P - B <= 4 && Q >= 1) B = uint16_t(B - 2);
    return {B, false};
}
