#include "search/analysers/pawns/promotions.h"

#include <optional>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"


namespace {

using board_geometry::Abs;

// Appends the move (bytes 0-2) unless the list holds the same move already.
uint8_t AppendIfMissing(TMove* list, uint8_t count, int from, int to, uint8_t promo) {
    TMove move = MakeMove4(from, to, promo);
    for (int i = 0; i < count; ++i)
        if (IsSameMove(list[i], move)) return count;
    list[count].from = move.from;
    list[count].to = move.to;
    list[count].promo = move.promo;
    return uint8_t(count + 1);
}

// A square of the pawn's next rank it may go to: the push onto an empty
// square, a capture onto a black piece. -1 for none.
int PawnTarget(const uint8_t* a, int from, int side) {
    int file = (from & 7) + side;
    if (file < 0 || file > 7) return -1;
    int to = from + 8 + side;
    if (side == 0) return a[to] ? -1 : to;
    return IsBlackPiece(a[to]) ? to : -1;
}

bool OnLineWith(int a, int b) {
    return a != b && (board_geometry::OnSameRankOrFile(a, b) || board_geometry::OnSameDiagonal(a, b));
}

} // namespace

uint8_t GenerateWhitePromotions(const TChessboard& b, uint8_t count, TMove* list) {
    const int check = b.m_chWhiteCheck;
    if (check == 64) return count;
    const uint8_t* a = b.m_aBoard;
    for (int from = 48; from < 56; ++from) {
        if (a[from] != WP) continue;
        for (int side : {0, -1, 1}) {
            int to = PawnTarget(a, from, side);
            if (to < 0) continue;
            if (MoveExposesWhiteKing(b, from & 7, 6, to & 7, 7)) continue;
            if (check >= 0) {
                bool takesChecker = side != 0 && to == check;
                int kf = b.m_chWhiteKingFile, cf = check & 7, tf = to & 7;
                bool between = b.m_chWhiteKingRank == 7 && (check >> 3) == 7 &&
                               ((kf < tf && tf < cf) || (cf < tf && tf < kf));
                if (!takesChecker && !between) continue;
            }
            uint8_t capturers[16];
            int n = ListBlackCapturersOfSquare(b, to & 7, 7, capturers);
            bool trappedQueenTakes = false;
            for (int i = 0; i < n && !trappedQueenTakes; ++i)
                trappedQueenTakes = IsBlackQueenNearlyTrapped(b, capturers[i] & FOUND_SQUARE_MASK);
            if (trappedQueenTakes) continue;
            count = AppendIfMissing(list, count, from, to, PROMO_QUEEN);
        }
    }
    return count;
}

bool IsBlackQueenNearlyTrapped(const TChessboard& b, int square) {
    if (b.m_aBoard[square] != BQ) return false;
    int free = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            if (!df && !dr) continue;
            for (int f = (square & 7) + df, r = (square >> 3) + dr; OnBoard(f, r); f += df, r += dr) {
                uint8_t c = b.m_aBoard[r * 8 + f];
                if (!c) {
                    ++free;
                    continue;
                }
                if (IsWhitePiece(c)) ++free;
                break;
            }
        }
    return free < 3;
}

uint8_t GenerateWhitePawnMovesFrom6th(TChessboard& b, uint8_t count, TMove* list) {
    const uint8_t* a = b.m_aBoard;
    const int check = b.m_chWhiteCheck;
    const int king = b.BlackKingSquare();
    auto nextToKing = [&](int square) { return KingDistance(square, king) <= 1; };
    // With the board as it stands (pieces lifted by the caller): no black piece
    // but the king takes on the square, and next to the king White guards it.
    auto holds = [&](int square) {
        uint8_t found;
        if (FindBlackCapturer(b, square & 7, square >> 3, found)) return false;
        return !nextToKing(square) || FindWhiteAttacker(b, square & 7, square >> 3, found);
    };
    for (int from = 40; from < 48; ++from) {
        if (a[from] != WP) continue;
        for (int side : {0, -1, 1}) {
            const int to = PawnTarget(a, from, side);
            if (to < 0) continue;
            // Admissible: a push only out of check, a capture also of the checker.
            if (side == 0 ? check != -1 : (check != -1 && check != to)) continue;
            if (MoveExposesWhiteKing(b, from & 7, 5, to & 7, 6)) continue;
            bool threat = false;
            {
                TLiftedPiece pawn(b, from);
                if (!holds(to)) continue;
                std::optional<TLiftedPiece> taken;
                if (side != 0) taken.emplace(b, to);
                const int tf = to & 7;
                for (int step : {0, -1, 1}) {
                    int f = tf + step;
                    if (f < 0 || f > 7) continue;
                    int promotion = 56 + f;
                    uint8_t c = a[promotion];
                    if (step == 0 ? c != 0 : (!IsBlackPiece(c) || c == BK)) continue;
                    if (!OnLineWith(promotion, king)) continue;
                    if (!board_geometry::LineIsClear(a, promotion, king)) continue;
                    if (holds(promotion)) {
                        threat = true;
                        break;
                    }
                }
            }
            if (threat) count = AppendIfMissing(list, count, from, to, 0);
        }
    }
    return count;
}
