// Castling as the generators write it: only when fully legal.
#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/movegen/make_move_summary.h"
#include "chess/movegen/movegen_common.h"

namespace movegen_detail {
// Not file-local: the castling generator, a template of this namespace, keeps
// these in its closure.
namespace castling_far {

// The enemy's men that might reach a castling square from afar, as bits (a1
// the lowest): the pieces that move along ranks and files, those that move
// along diagonals (a queen in both), and the knights. With the white slots
// complete the line pieces come from the slots, as White's attack test reads
// them there; else the board is read in one pass, and `mixed` holds every
// knight and line piece, sorted by kind only when a castling square asks.
struct TFarEnemies {
    uint64_t orthogonal = 0, diagonal = 0, knights = 0, mixed = 0;
};

template <bool EnemyWhite> TFarEnemies CastlingFarEnemies(const TChessboard& b) {
    constexpr uint8_t colour = EnemyWhite ? WHITE : BLACK, kinds = BISHOP | ROOK | KNIGHT;
    const uint8_t* a = b.m_aBoard;
    TFarEnemies far;
    if constexpr (EnemyWhite) {
        const uint8_t* n = b.m_aPieceCounts;
        if (b.m_bSlotsComplete) {
            const uint8_t* slot = b.m_aWhitePieceSquares;
            auto bit = [](unsigned p) { return p < 64 ? uint64_t(1) << p : 0; };
            if (n[CNT_WQ]) far.orthogonal = far.diagonal = bit(slot[SLOT_Q]);
            for (int k = 0; k < n[CNT_WR] && k < 2; ++k) far.orthogonal |= bit(slot[SLOT_R0 + k]);
            for (int k = 0; k < n[CNT_WB] && k < 2; ++k) far.diagonal |= bit(slot[SLOT_B0 + k]);
            if (n[CNT_WN] > 2) far.knights = board_geometry::SquaresWithCode(a, WN);
            else
                for (int k = 0; k < n[CNT_WN]; ++k) far.knights |= bit(slot[SLOT_N0 + k]);
            return far;
        }
    }
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), colourBits = _mm_set1_epi8(char(colour)),
                  kindBits = _mm_set1_epi8(char(kinds));
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * i));
        const __m128i other = _mm_or_si128(_mm_cmpeq_epi8(_mm_and_si128(v, colourBits), zero),
                                           _mm_cmpeq_epi8(_mm_and_si128(v, kindBits), zero));
        far.mixed |= uint64_t(uint32_t(~_mm_movemask_epi8(other)) & 0xFFFFu) << (16 * i);
    }
#else
    for (int s = 0; s < 64; ++s)
        far.mixed |= uint64_t((a[s] & colour) != 0 && (a[s] & kinds) != 0) << s;
#endif
    return far;
}

// Some man of `far` stands where its kind might strike `square` from: on a
// rank or file through it, on a diagonal through it, or a knight's jump away.
inline bool FarEnemyMightReach(const uint8_t* a, const TFarEnemies& far, int square) {
    using namespace board_geometry;
    const uint64_t orthogonal = kLineMasks.orthogonal[square], diagonal = kLineMasks.diagonal[square],
                   knight = kStepMasks.knight[square];
    if ((orthogonal & far.orthogonal) || (diagonal & far.diagonal) || (knight & far.knights)) return true;
    for (uint64_t m = far.mixed & (orthogonal | diagonal | knight); m; m &= m - 1) {
        const int p = std::countr_zero(m);
        const uint8_t kind = (orthogonal >> p) & 1 ? ROOK : (diagonal >> p) & 1 ? BISHOP : KNIGHT;
        if (a[p] & kind) return true;
    }
    return false;
}

// The answer of IsSquareAttackedByBlack on `square` when neither the black
// king nor a black pawn strikes it, read from `far` as the board's one pass
// gives it: a knight a jump away, or a line piece of the line's kind with
// nothing between, each kind only while the counts hold one of it, as the
// full test reads them. `occupied`: the board's occupied squares.
inline bool FarBlackManReaches(const TChessboard& b, const TFarEnemies& far, uint64_t occupied, int square) {
    using namespace board_geometry;
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    const bool diagonalKinds = n[CNT_BQ] + n[CNT_BB] != 0, orthogonalKinds = n[CNT_BQ] + n[CNT_BR] != 0;
    const uint64_t knight = kStepMasks.knight[square];
    for (uint64_t m = far.mixed & (kLineMasks.orthogonal[square] | kLineMasks.diagonal[square] | knight); m;
         m &= m - 1) {
        const int p = std::countr_zero(m);
        if ((knight >> p) & 1) {
            if (n[CNT_BN] && a[p] == BN) return true;
            continue;
        }
        const int d = kLineTables.direction[square][p];
        const uint8_t kind = d < 4 ? 0x88 : 0x84;
        if (!(d < 4 ? orthogonalKinds : diagonalKinds) || (a[p] & kind) != kind) continue;
        const uint64_t between = kRayMasks.ray[square][d] ^ kRayMasks.ray[p][d] ^ (uint64_t(1) << p);
        if (!(between & occupied)) return true;
    }
    return false;
}

} // namespace castling_far

// The castlings of the side whose king stands on its home square, each when
// its rook's corner may still castle, the squares between are empty and
// `attacked` (square) answers false for the two squares the king passes and
// lands on.
template <bool White, class Attacked>
[[gnu::always_inline]] inline uint8_t AppendCastlingsWith(const TChessboard& b, TMove* list, uint8_t n,
                                                          Attacked attacked) {
    const int king = White ? 4 : 60;
    const uint8_t rook = White ? WR : BR;
    // In check, no castling at all.
    if ((White ? b.m_chWhiteCheck : b.m_chBlackCheck) >= 0) return n;
    const uint8_t* a = b.m_aBoard;
    const bool kingSide = a[king + 3] == rook && a[king + 1] == 0 && a[king + 2] == 0;
    const bool queenSide = a[king - 4] == rook && a[king - 1] == 0 && a[king - 2] == 0 && a[king - 3] == 0;
    if (!kingSide && !queenSide) return n;
    // Both rights from one walk up the chain.
    const uint8_t kept = CastlingCornersKept(b, king, uint8_t((kingSide ? 1 : 0) | (queenSide ? 2 : 0)));
    // King side: the rook on h, f and g empty; the king passes f and lands on g.
    if ((kept & 1) && !attacked(king + 1) && !attacked(king + 2)) Put(list, n, king, king + 2);
    // Queen side: the rook on a, d, c and b empty; d and c must be safe, b need not be.
    if ((kept & 2) && !attacked(king - 1) && !attacked(king - 2)) Put(list, n, king, king - 2);
    return n;
}

template <bool White> uint8_t AppendCastlings(const TChessboard& b, TMove* list, uint8_t n) {
    const uint8_t* a = b.m_aBoard;
    uint64_t occupied = 0;
    castling_far::TFarEnemies far;
    bool occupiedRead = false, farRead = false;
    // The full attack test, asked only of a square that some enemy man might
    // reach: the enemy king near it, an enemy pawn on a square that takes
    // on it, or an enemy knight or line piece on a jump or a line through it.
    // Any other square is safe, as the full test would find.
    auto attacked = [&](int square) {
        const int file = square & 7, rank = square >> 3;
        const bool kingNear = White ? board_geometry::KingNear(b.m_chBlackKingFile, b.m_chBlackKingRank, file, rank)
                                    : board_geometry::KingNear(b.m_chWhiteKingFile, b.m_chWhiteKingRank, file, rank);
        if (!kingNear) {
            constexpr uint8_t pawn = White ? BP : WP;
            // The squares an enemy pawn takes on the castling square from (one rank nearer the enemy).
            const int left = White ? square + 7 : square - 9, right = White ? square + 9 : square - 7;
            const bool pawnNear = (file > 0 && (a[left] & pawn) == pawn) || (file < 7 && (a[right] & pawn) == pawn);
            if (!pawnNear) {
                if (!farRead) far = castling_far::CastlingFarEnemies<!White>(b), farRead = true;
                if constexpr (White) {
                    // Black's men come from the board's one pass, which the answer can be read from.
                    if (!occupiedRead) occupied = board_geometry::OccupiedSquares(a), occupiedRead = true;
                    return castling_far::FarBlackManReaches(b, far, occupied, square);
                }
                if (!castling_far::FarEnemyMightReach(a, far, square)) return false;
            }
        }
        if (!occupiedRead) occupied = board_geometry::OccupiedSquares(a), occupiedRead = true;
        if constexpr (White)
            return IsSquareAttackedByBlack(b, occupied, file, rank) != 0;
        else
            return IsAttackedByWhite(b, occupied, file, rank) != 0;
    };
    return AppendCastlingsWith<White>(b, list, n, attacked);
}

uint8_t AppendWhiteCastlingsOnSummary(const TChessboard& b, TMove* list, uint8_t n, const TMoveSummary& summary) {
    // The king still stands on e1: the summary's board is the node's.
    return AppendCastlingsWith<true>(b, list, n, [&summary](int square) {
        return make_move_detail::BlackAttacksOnSummary(summary, summary.m_nOccupied, square);
    });
}

template uint8_t AppendCastlings<true>(const TChessboard&, TMove*, uint8_t);
template uint8_t AppendCastlings<false>(const TChessboard&, TMove*, uint8_t);

} // namespace movegen_detail
