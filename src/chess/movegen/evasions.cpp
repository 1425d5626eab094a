#include "chess/movegen/evasions.h"

#include <bit>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_common.h"
#include "chess/movegen/movegen_white.h"
// Calls up: the finder of the white men that can step onto a square.
#include "chess/queries/reach_finders.h"

using namespace movegen_detail;
using board_geometry::Abs;
using board_geometry::Sign;

namespace {

// A pawn of the side to move; a black pawn marked as blocked still takes.
template <bool White> constexpr bool IsOwnPawn(uint8_t code) {
    return White ? code == WP : IsBlackPawnCode(code);
}

// A move onto `to` for each listed piece; a pawn arriving on the last rank as four promotions.
template <bool White>
void PutPairMoves(const TChessboard& b, const TSquarePair* pairs, int count, int to, TMove* list,
                  uint8_t& n) {
    const bool lastRank = (to >> 3) == (White ? 7 : 0);
    for (int i = 0; i < count; ++i) {
        const int from = pairs[i].rank * 8 + pairs[i].file;
        if (lastRank && IsOwnPawn<White>(b.m_aBoard[from]))
            PutPromotions(list, n, from, to);
        else
            Put(list, n, from, to);
    }
}

// A bound on the squares where FindWhitePiecesThatCanMoveTo may find a man:
// the pawns' steps and, from the slots it reads, the knights' jumps and the
// lines of the queen, rooks and bishops (no look along them); every square
// while the slots are incomplete.
uint64_t WhiteBlockerSquaresBound(const TChessboard& b) {
    if (!b.m_bSlotsComplete) return ~uint64_t(0);
    using board_geometry::kLineMasks;
    const uint8_t* slot = b.m_aWhitePieceSquares;
    const uint8_t* n = b.m_aPieceCounts;
    const uint64_t pawns = board_geometry::SquaresWithCode(b.m_aBoard, WP);
    constexpr uint64_t kRank2 = 0xFF00;
    uint64_t bound = (pawns << 8) | ((pawns & kRank2) << 16);
    // The slots the finder reads, as it reads them (an empty slot holds 64 or more).
    auto put = [&](int index, const uint64_t* masks) {
        if (slot[index] < 64) bound |= masks[slot[index]];
    };
    for (int k = 0; k < n[CNT_WN] && k < 2; ++k) put(SLOT_N0 + k, board_geometry::kStepMasks.knight);
    if (n[CNT_WQ]) {
        put(SLOT_Q, kLineMasks.orthogonal);
        put(SLOT_Q, kLineMasks.diagonal);
    }
    for (int k = 0; k < n[CNT_WR] && k < 2; ++k) put(SLOT_R0 + k, kLineMasks.orthogonal);
    for (int k = 0; k < n[CNT_WB] && k < 2; ++k) put(SLOT_B0 + k, kLineMasks.diagonal);
    return bound;
}

template <bool White> uint8_t Evasions(const TChessboard& b, TMove* list) {
    const int kf = White ? b.m_chWhiteKingFile : b.m_chBlackKingFile;
    const int kr = White ? b.m_chWhiteKingRank : b.m_chBlackKingRank;
    const int check = White ? b.m_chWhiteCheck : b.m_chBlackCheck;
    uint8_t n = White ? WhiteKingMoves(b, kf, kr, list) : BlackKingMoves(b, kf, kr, list);
    if (check < 0 || check >= 64) return n;
    const int cf = check & 7, cr = check >> 3;

    TSquarePair pairs[kMaxMenPerSide];
    uint64_t found = 0;
    if constexpr (White)
        ListWhiteAttackersOfSquare(b, cf, cr, pairs, &found);
    else
        ListBlackAttackersOfSquare(b, cf, cr, pairs, &found);
    PutPairMoves<White>(b, pairs, int(found), check, list, n);

    const int df = cf - kf, dr = cr - kr;
    if (Abs(df) == Abs(dr) || (df == 0 && Abs(dr) > 1) || (dr == 0 && Abs(df) > 1)) {
        const int step = Sign(dr) * 8 + Sign(df);
        // Most squares between White's king and the checker are out of reach
        // of every white man: the bound says so before the finder is asked.
        // (Black's men are read from the board, and a bound of theirs costs
        // more than the finder's calls it saves.)
        const int first = kr * 8 + kf + step;
        const uint64_t reachable = !White ? ~uint64_t(0) : first == check ? 0 : WhiteBlockerSquaresBound(b);
        for (int s = first; s != check; s += step) {
            if (!((reachable >> s) & 1)) continue;
            const int blockers =
                White ? FindWhitePiecesThatCanMoveTo(b, s & 7, s >> 3, reinterpret_cast<uint8_t*>(pairs))
                      : FindBlackPiecesThatCanMoveTo(b, s & 7, s >> 3, reinterpret_cast<uint8_t*>(pairs));
            PutPairMoves<White>(b, pairs, blockers, s, list, n);
        }
    }

    // En passant of a pawn whose double step gave the check.
    constexpr uint8_t kCheckingPawn = White ? BP : WP;
    constexpr int kBack = White ? 16 : -16;
    if (cr == (White ? 4 : 3) && b.m_aBoard[check] == kCheckingPawn && b.m_LastMove.from == check + kBack &&
        b.m_LastMove.to == check) {
        if (cf > 0 && IsOwnPawn<White>(b.m_aBoard[check - 1])) Put(list, n, check - 1, check + kBack / 2);
        if (cf < 7 && IsOwnPawn<White>(b.m_aBoard[check + 1])) Put(list, n, check + 1, check + kBack / 2);
    }
    return n;
}

} // namespace

uint8_t GenerateWhiteEvasions(const TChessboard& b, TMove* list) {
    return Evasions<true>(b, list);
}

uint8_t GenerateBlackEvasions(const TChessboard& b, TMove* list) {
    return Evasions<false>(b, list);
}

bool GetWhiteMovesOrEvasions(const TChessboard& b, TMove* list, uint8_t& count, uint8_t& position) {
    if (b.m_chWhiteCheck >= 0) {
        count = uint8_t(count + GenerateWhiteEvasions(b, list));
        return false;
    }
    // The white men from `position` on, read from the board at once.
    uint64_t men = position < 64 ? board_geometry::WhiteSquares(b.m_aBoard) & (~uint64_t(0) << position) : 0;
    for (; men; men &= men - 1) {
        const int s = std::countr_zero(men);
        const uint8_t n = GenerateWhitePieceMoves(b, s, list);
        if (n) {
            count = n;
            position = uint8_t(s + 1);
            return true;
        }
    }
    return false;
}
