#include "chess/predicates/mates/mate_kind.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/queries/square_finders.h"

namespace {

// Black can answer the check of a line piece from a distance: take the
// checker with a piece other than the king, or step between.
bool BlackCanMeetDistantCheck(const TChessboard& b, int checker, int king) {
    if (IsSquareAttackedByBlack2(b, checker & 7, checker >> 3)) return true;
    int step = board_geometry::Sign((king >> 3) - (checker >> 3)) * 8 +
               board_geometry::Sign((king & 7) - (checker & 7));
    uint8_t pair[2];
    for (int s = checker + step; s != king; s += step)
        if (FindBlackInterposer(b, s & 7, s >> 3, pair)) return true;
    return false;
}

} // namespace

uint8_t GetMateKind(TChessboard& b) {
    const int king = b.BlackKingSquare();
    const int kf = king & 7, kr = king >> 3;
    // Squares of the white pieces that cover the field, each once.
    uint8_t covering[64];
    int coveringCount = 0;
    b.m_aBoard[king] = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            int f = kf + df, r = kr + dr;
            if (!OnBoard(f, r)) continue;
            int z = r * 8 + f;
            if (z != king && IsBlackPiece(b.m_aBoard[z])) continue;
            uint8_t found[16];
            int n = ListWhiteCapturersOfSquare(b, f, r, found);
            if (z != king && n > 1) {
                b.m_aBoard[king] = BK;
                return MATE_PLAIN;
            }
            for (int i = 0; i < n; ++i) {
                // A pinned white piece still covers the square, and one met on
                // and off its pin line must count once: the pin mark goes.
                uint8_t s = found[i] & FOUND_SQUARE_MASK;
                if (std::find(covering, covering + coveringCount, s) == covering + coveringCount)
                    covering[coveringCount++] = s;
            }
        }
    b.m_aBoard[king] = BK;

    const uint8_t* c = b.m_aPieceCounts;
    int whitePieces = c[CNT_WQ] + c[CNT_WR] + c[CNT_WB] + c[CNT_WN] + c[CNT_WP] + 1;
    if (coveringCount == whitePieces) return MATE_IDEAL;
    if (b.m_chBlackCheck == 64) return MATE_MODEL;
    const int checker = b.m_chBlackCheck;
    if (checker < 0) return MATE_PLAIN; // no check: not a mate at all

    for (int p = 0; p < 64; ++p) {
        if (!IsWhitePiece(b.m_aBoard[p]) ||
            std::find(covering, covering + coveringCount, p) != covering + coveringCount)
            continue;
        // A piece outside the field must pin, and the pin must be what stops Black
        // from meeting the check.
        if (!IsLinePiece(b.m_aBoard[p]) || FindBlackPiecePinnedBy(b, p) == 0) return MATE_MODEL;
        TLiftedPiece lifted(b, p);
        if (KingDistance(checker, king) <= 1 || b.m_aBoard[checker] == WN) {
            uint8_t capturer;
            if (!FindBlackCapturer(b, checker & 7, checker >> 3, capturer)) return MATE_MODEL;
        } else if (!BlackCanMeetDistantCheck(b, checker, king)) {
            return MATE_MODEL;
        }
    }
    return MATE_IDEAL;
}
