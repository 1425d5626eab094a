#include "search/analysers/reach_lines.h"

#include "chess/board/attacks.h"
#include "chess/movegen/legality.h"
#include "search/probes/square_geometry.h"

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;

namespace {

bool SlotLineClear(const uint8_t* a, int from, int to, bool straight, bool diagonal) {
    if (from > 63 || from == to) return false;
    const bool line = (straight && OnSameRankOrFile(from, to)) || (diagonal && OnSameDiagonal(from, to));
    return line && LineIsClear(a, from, to);
}

// The white king stands next to the square and, lifted, leaves it unattacked by Black.
bool KingMayStepTo(TChessboard& b, int square) {
    const int king = b.WhiteKingSquare();
    if (king > 63 || KingDistance(king, square) != 1) return false;
    const uint8_t code = b.m_aBoard[king];
    b.m_aBoard[king] = 0;
    const bool attacked = IsSquareAttackedByBlack(b, square & 7, square >> 3) != 0;
    b.m_aBoard[king] = code;
    return !attacked;
}

void AddPawnMove(TMove* moves, int& n, int from, int to) {
    if ((to >> 3) == 7) {
        for (const uint8_t kind : {PROMO_QUEEN, PROMO_ROOK, PROMO_BISHOP, PROMO_KNIGHT})
            moves[n++] = TMove{uint8_t(from), uint8_t(to), kind, 0};
    } else {
        moves[n++] = TMove{uint8_t(from), uint8_t(to), PROMO_NONE, 0};
    }
}

} // namespace

int ListWhiteMovesToSquare(TChessboard* node, int square, TMove* moves) {
    if (!node || square < 0 || square > 63) return 0;
    TChessboard& b = *node;
    const uint8_t* a = b.m_aBoard;
    const uint8_t* cnt = b.m_aPieceCounts;
    if (IsWhitePiece(a[square])) return 0;
    const int king = b.WhiteKingSquare();
    int n = 0;

    // In check, anything but the king must take the checker or step between.
    const int check = b.m_chWhiteCheck;
    if (check >= 0 && check != square) {
        const bool interposes = check < 64 && king <= 63 && IsSquareBetween(square, check, king);
        if (!interposes) {
            if (KingMayStepTo(b, square)) moves[n++] = TMove{uint8_t(king), uint8_t(square), PROMO_NONE, 0};
            return n;
        }
    }

    if (cnt[CNT_WN]) {
        const int8_t* jumps = KnightJumps(square);
        for (int k = 0; k < KnightJumpCount(square); ++k) {
            const int from = square + jumps[k];
            if (a[from] == WN) moves[n++] = TMove{uint8_t(from), uint8_t(square), PROMO_NONE, 0};
        }
    }

    if (b.m_bSlotsComplete) {
        const uint8_t* slot = b.m_aWhitePieceSquares;
        if (cnt[CNT_WQ] && SlotLineClear(a, slot[SLOT_Q], square, true, true))
            moves[n++] = TMove{slot[SLOT_Q], uint8_t(square), PROMO_NONE, 0};
        for (int i = 0; i < cnt[CNT_WB] && i < 2; ++i)
            if (SlotLineClear(a, slot[SLOT_B0 + i], square, false, true))
                moves[n++] = TMove{slot[SLOT_B0 + i], uint8_t(square), PROMO_NONE, 0};
        for (int i = 0; i < cnt[CNT_WR] && i < 2; ++i)
            if (SlotLineClear(a, slot[SLOT_R0 + i], square, true, false))
                moves[n++] = TMove{slot[SLOT_R0 + i], uint8_t(square), PROMO_NONE, 0};
    } else {
        static constexpr int kDiagonal[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
        static constexpr int kStraight[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& d : kDiagonal) {
            const int s = board_geometry::FirstPieceOnRay(a, square, d[0], d[1]);
            if (s >= 0 && IsWhiteBishopOrQueen(a[s])) moves[n++] = TMove{uint8_t(s), uint8_t(square), PROMO_NONE, 0};
        }
        for (const auto& d : kStraight) {
            const int s = board_geometry::FirstPieceOnRay(a, square, d[0], d[1]);
            if (s >= 0 && IsWhiteRookOrQueen(a[s])) moves[n++] = TMove{uint8_t(s), uint8_t(square), PROMO_NONE, 0};
        }
    }

    const int file = square & 7, rank = square >> 3;
    if (rank >= 2 && cnt[CNT_WP]) {
        if (a[square] == 0) {
            if (a[square - 8] == WP) AddPawnMove(moves, n, square - 8, square);
            else if (rank == 3 && a[square - 8] == 0 && a[square - 16] == WP)
                AddPawnMove(moves, n, square - 16, square);
            // En passant: the black pawn has just passed the square with its double step.
            if (rank == 5 && a[square - 8] == BP && b.m_LastMove.from == square + 8 &&
                b.m_LastMove.to == square - 8) {
                if (file > 0 && a[square - 9] == WP) AddPawnMove(moves, n, square - 9, square);
                if (file < 7 && a[square - 7] == WP) AddPawnMove(moves, n, square - 7, square);
            }
        } else if (IsBlackPiece(a[square]) && a[square] != BK) {
            if (file > 0 && a[square - 9] == WP) AddPawnMove(moves, n, square - 9, square);
            if (file < 7 && a[square - 7] == WP) AddPawnMove(moves, n, square - 7, square);
        }
    }

    if (a[square] != BK && KingMayStepTo(b, square))
        moves[n++] = TMove{uint8_t(king), uint8_t(square), PROMO_NONE, 0};

    return FilterLegalWhiteMoves(b, moves, uint8_t(n));
}
