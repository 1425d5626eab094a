#include "chess/movegen/bare_board_moves.h"

#include "chess/board/attacks.h"
#include "chess/board/check_state.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_common.h"
#include "chess/movegen/make_move_material.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/board/square_tests.h"

using board_geometry::Abs;
using namespace make_move_detail;

namespace {

// Black is in check by pieces that it cannot shake off: the king has no
// flight square, and a single checker next to the king is defended and no
// other black piece can take it.
bool CheckHolds(TChessboard& b) {
    if (b.m_chBlackCheck == -1) return false;
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    if (BlackKingHasFlightSquare(b, kf, kr)) return false;
    const int checker = b.m_chBlackCheck;
    if (checker == 64) return true;
    const int cf = checker & 7, cr = checker >> 3;
    if (Abs(cf - kf) <= 1 && Abs(cr - kr) <= 1 && !IsAttackedByWhite(b, cf, cr)) return false;
    uint8_t found = 0;
    return !FindBlackCapturer(b, cf, cr, found);
}

// Marks the node (thin white material watched from here on) and answers 1.
uint8_t Marked(TChessboard& b) {
    b.m_nFlags114 |= F114_THIN_WHITE_MATERIAL;
    return 1;
}

// After Black's move: 1, or 255 when White's material can no longer force mate.
uint8_t LowMaterialVerdict(TChessboard& b, bool blackCaptured) {
    const TChessboard* parent = b.m_pPrev;
    const TMove whiteMove = parent ? parent->m_LastMove : TMove{};
    const int whitePromotion = whiteMove.promo & PROMO_KIND_MASK;
    if (!blackCaptured && !(b.m_nFlags114 & (F114_THIN_WHITE_MATERIAL | F114_WRONG_BISHOP)) &&
        whitePromotion != BISHOP && whitePromotion != KNIGHT)
        return 1;
    const uint8_t* n = b.m_aPieceCounts;
    if (n[CNT_WQ] || n[CNT_WR] || n[CNT_WN] + n[CNT_WB] > 2) return 1;
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    const int blackOfficers = n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN];
    if (n[CNT_WN] == 2) {
        if (n[CNT_WP]) return 1;
        if (n[CNT_BP]) return Marked(b);
        if (blackOfficers == 0) {
            if (!BlackKingOnEdge(b)) return 255;
            bool whiteCaptured = parent && LastMoveCaptured(*parent);
            return blackCaptured || whiteCaptured ? Marked(b) : 255;
        }
        if (n[CNT_BB] + n[CNT_BN]) return Marked(b);
        if (!BlackKingOnEdge(b)) return 255;
        if (n[CNT_BR] == 0) return IsMateInOne(b) ? Marked(b) : 255;
        return FindMateWithinThreePlies(b) ? Marked(b) : 255;
    }
    const int minors = n[CNT_WN] + n[CNT_WB];
    if (minors == 0) return n[CNT_WP] ? 1 : 255;
    if (minors == 2) return 1;
    if (n[CNT_WP]) return 1;
    b.m_nFlags114 |= F114_THIN_WHITE_MATERIAL;
    const int next = CountBlackPiecesNextToBlackKing(b);
    if (n[CNT_WB]) {
        if (next == 0) return 255;
        if (IsCornerSquare(kf, kr) || next >= 2) return 1;
        const int king = b.BlackKingSquare();
        return king == 62 || king == 57 ? 1 : 255;
    }
    const bool pawnFileHeld = (kf == 0 || kf == 7) && HasBlackPawnInFile(b, kf);
    if (!pawnFileHeld && blackOfficers + n[CNT_BP] <= 1) return 255;
    if (n[CNT_BP]) return 1;
    const int score = next + (IsCornerSquare(kf, kr) ? 2 : 0) + (BlackKingOnEdge(b) ? 3 : 0);
    const int threshold = KingDistance(b.WhiteKingSquare(), b.BlackKingSquare()) <= 2 ? 4 : 5;
    return score >= threshold ? 1 : 255;
}

} // namespace

bool KnightsOnlyVerdictRefuses(TChessboard& b) {
    const uint8_t* n = b.m_aPieceCounts;
    // Three knights can force mate: the rule is for one or two.
    if (n[CNT_WQ] || n[CNT_WR] || n[CNT_WB] || n[CNT_WN] > 2 || n[CNT_WP] || n[CNT_BP]) return false;
    // A black bishop or knight lets the knights mate.
    if (n[CNT_BB] + n[CNT_BN]) return false;
    if (n[CNT_BQ] + n[CNT_BR] == 0) {
        if (n[CNT_WN] < 2) return true;
        return !BlackKingOnEdge(b) || b.m_chBlackCheck == -1 ||
               BlackKingHasFlightSquare(b, b.m_chBlackKingFile, b.m_chBlackKingRank);
    }
    // Black has rooks or queens and no minor piece.
    if (IsCornerSquare(b.m_chBlackKingFile, b.m_chBlackKingRank)) {
        if (n[CNT_BR] == 0) return b.m_chBlackCheck == -1;
        if (!BlackKingHasFlightSquare(b, b.m_chBlackKingFile, b.m_chBlackKingRank)) return false;
    }
    return !CheckHolds(b);
}

uint8_t MakeMoveBlack(TChessboard& b, TMove& mv) {
    TSearchData* sd = b.m_pSearchData;
    uint8_t* a = b.m_aBoard;
    const int from = mv.from, to = mv.to;
    if (from == to) {
        --b.m_nPlies;
        b.m_LastMove = mv;
        b.m_chWhiteCheck = -1;
        return 1;
    }
    const int ff = from & 7, tf = to & 7, tr = to >> 3;
    const uint8_t moving = a[from];
    uint8_t captured = a[to];
    const bool enPassant = (moving & KIND_MASK) == PAWN && !captured && ff != tf;
    mv.score = enPassant ? 1 : 0;

    const int kind = mv.promo & PROMO_KIND_MASK;
    if (kind) {
        a[to] = uint8_t(BLACK | kind);
        UpdateCountsForBlackPromotion(b, kind);
        sd->m_pPromotionTakenAt = nullptr;
    } else {
        a[to] = moving;
    }
    a[from] = 0;

    int captureSquare = to;
    if (enPassant) {
        captureSquare = to + 8;
        captured = a[captureSquare];
        a[captureSquare] = 0;
        if (b.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK)
            for (uint8_t& s : b.m_aFigureSquares)
                if (s == captureSquare) s = NO_SQUARE;
    }
    if (moving == BK && ff == 4 && Abs(tf - ff) > 1) {
        const int corner = tf == 6 ? 63 : 56, rookTo = tf == 6 ? 61 : 59;
        if (!CastlingCornerKept(b, corner)) return 0;
        a[corner] = 0;
        a[rookTo] = BR;
        if (b.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK)
            for (uint8_t& s : b.m_aFigureSquares)
                if (s == corner) s = uint8_t(rookTo);
    }
    // The slots lose a taken piece before the attack tests read them.
    if (captured) {
        RemoveCapturedWhitePiece(b, captured, captureSquare);
        const int taken = (b.m_nColorPlay >> 2) & 3;
        if (taken < 3) {
            sd->m_aWhiteLossCodes[taken] = captured;
            sd->m_aWhiteLossSquares[taken] = uint8_t(captureSquare);
            b.m_nColorPlay = uint8_t(b.m_nColorPlay + 4);
        }
    }
    if (moving == BK) {
        const int edge =
            g_aEdgeDistance[tf] < g_aEdgeDistance[tr] ? g_aEdgeDistance[tf] : g_aEdgeDistance[tr];
        b.m_nFlags114 = uint16_t((b.m_nFlags114 & ~F114_EDGE_MASK) | (edge << F114_EDGE_SHIFT));
        if (IsAttackedByWhite(b, tf, tr)) return 0;
        b.m_chBlackKingFile = int8_t(tf);
        b.m_chBlackKingRank = int8_t(tr);
    } else if (OwnKingExposed<false>(b, board_geometry::OccupiedSquares(a), from, enPassant ? captureSquare : -1)) {
        return 0;
    }

    b.m_LastMove = mv;
    b.m_chWhiteCheck = CheckStateAfterMove<false>(b, from, to, enPassant);
    --b.m_nPlies;
    b.m_chBlackCheck = -1;
    return LowMaterialVerdict(b, captured != 0);
}
