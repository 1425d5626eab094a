#include "chess/predicates/mobility/black_mobility_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/black_step_tests.h"

bool AreBlackPiecesBlocked(TChessboard& node) {
    static constexpr int kKing[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
    static constexpr int kKnight[8][2] = {{-1, -2}, {1, -2}, {-2, -1}, {2, -1},
                                          {-2, 1},  {2, 1},  {-1, 2},  {1, 2}};
    const uint8_t* a = node.m_aBoard;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = a[s];
        if (!IsBlackPiece(code) || code == BK || (code & KIND_MASK) == PAWN) continue;
        const bool knight = code == BN;
        const int file = s & 7, rank = s >> 3;
        for (const auto& d : knight ? kKnight : kKing) {
            const bool diagonal = d[0] != 0 && d[1] != 0;
            if (!knight && !((code & BISHOP) && diagonal) && !((code & ROOK) && !diagonal)) continue;
            int f = file + d[0], r = rank + d[1];
            if (!OnBoard(f, r)) continue;
            const uint8_t there = a[r * 8 + f];
            if (!IsBlackPiece(there) || there == BK) return false;
        }
        if (!knight && HasMovableBlackBlocker(node, s)) return false;
    }
    return true;
}

uint8_t CountOtherMobileBlackPawns(const TChessboard& node, int skipSquare) {
    const uint8_t* a = node.m_aBoard;
    const bool seaSnake = (node.m_nHeuristics & SH_SEASNAKE) && node.m_pSearchData;
    uint8_t count = 0;
    for (int s = 8; s < 64; ++s) {
        if (!IsBlackPawnCode(a[s]) || s == skipSquare) continue;
        const int file = s & 7, rank = s >> 3, below = s - 8;
        bool mobile = false;
        // A pawn marked as blocked (0xA2) may still take, but not push.
        if (a[s] == BP && !a[below] && !MoveExposesBlackKing(node, file, rank, file, rank - 1)) {
            mobile = true;
            if (seaSnake) {
                const SeaSnakeRecord& snake = node.m_pSearchData->m_SeaSnake;
                mobile = below != snake.m_chPendulumSquare2 && below != snake.m_chPendulumSquare1;
            }
        }
        for (int side : {-1, 1}) {
            if (mobile) break;
            int f = file + side;
            mobile = OnBoard(f, rank - 1) && IsWhitePiece(a[below + side]) &&
                     !MoveExposesBlackKing(node, file, rank, f, rank - 1);
        }
        if (mobile) ++count;
    }
    return count;
}

TPromotionGain EvaluateBlackPromotion2(TChessboard& node, int pf, int pr, int tf, int tr) {
    const int t = tr * 8 + tf;
    if (node.m_chBlackCheck >= 0 && node.m_chBlackCheck != t) return {0, 0};
    if (MoveExposesBlackKing(node, pf, pr, tf, tr)) return {0, 0};
    TLiftedPiece pawn(node, pr * 8 + pf);
    uint8_t taker;
    if (CanWhiteCaptureOnSquare(node, tf, tr, taker)) return {0, 0};
    if (KingDistance(t, node.WhiteKingSquare()) == 1 && !IsSquareAttackedByBlack(node, tf, tr)) return {0, 0};
    return {1, 8};
}
