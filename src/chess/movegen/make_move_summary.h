// What the move-makers can learn once about a position and then read for
// each of its moves: the mover's men whose leaving may expose their king, the
// men whose move may uncover a check, and
// the squares from which each kind of man checks the other king. With it the
// common move (a man's plain move or capture, no promotion, no en passant,
// the mover not in check and on no such line) needs neither the line walk of
// the own-king test nor the check-state derivation, and White's king move
// (a step, or a castling whose rook's corner is on no such line) only the
// test of its square. A caller that makes many moves from one position
// (perft) summarizes it once and hands the summary to each move-maker call,
// or to the counting entry of the last ply; the maker uses it only when its
// key, the position's squares and king fields, matches the board it is given,
// so a stale summary costs time, never a wrong answer.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "chess/board/attacks.h"
#include "chess/board/board.h"

struct alignas(16) TMoveSummary {
    uint8_t m_aBoard[64];   // the key: the squares ...
    uint32_t m_nKings;      // ... and the king fields (white file, rank, black file, rank)
    uint8_t m_nSide;        // WHITE or BLACK: whose moves it summarizes; 0 none (a king off the board)
    // Set by SummarizeBlackLanes (0 otherwise): BlackManMoveEndsPlainly of the node.
    uint8_t m_bPlainBlackEnd;
    uint64_t m_nPinned;     // the mover's men whose leaving may expose their king (a superset)
    uint64_t m_nSlowFrom;   // the men whose move may uncover a check, or who check along a line already (a superset)
    uint64_t m_aChecks[9];  // by kind (SummaryCheckIndex): the squares from which a man of it checks the other king
    uint64_t m_nOccupied;   // the occupied squares of the key's board
    uint64_t m_nWhiteMen;   // the squares of its white men
    uint64_t m_nWhitePawns; // for White's moves (0 for Black's): the squares of the white pawns
    // For White's moves (0 for Black's): the squares the black king, pawns and
    // knights attack, and the black men that attack along diagonals and along
    // ranks and files, each kind left out when its counts have none.
    uint64_t m_nBlackNear, m_nBlackDiagonal, m_nBlackOrthogonal;
};

// Summarizes the node's position for the moves of the side `white`.
void SummarizeMoves(TMoveSummary& summary, const TChessboard& node, bool white);

// The summary of White's moves for the search's move-maker, made in
// `summary`, when its short lanes can open at the node (White out of check,
// no one-colour play; else the full tests run and null is returned). A caller
// that makes each move on a fresh copy of the unchanged node may vouch for
// the fit (MakeWhiteMove<true, true>).
inline const TMoveSummary* SummarizeWhiteLanes(TMoveSummary& summary, const TChessboard& node) {
    if (node.m_chWhiteCheck >= 0 || (node.m_nColorPlay & 3)) return nullptr;
    SummarizeMoves(summary, node, true);
    return &summary;
}

// After a black man's plain move without a capture on a fresh copy of the
// node (its parent link the node), the end of the move has nothing to do but
// count the ply, clear Black's check and the depth mark, unless the copy
// watches figures or White's material (bits the searches below a node may
// switch on it): White's last move promoted to no bishop or knight, and the
// single-queen switch does not apply a ply down. These facts of the node
// stay while its replies are made, so a defender node reads them once.
bool BlackManMoveEndsPlainly(const TChessboard& node);

// The summary of Black's moves for the search's move-maker, made in
// `summary`; null when a king is off the board (no short lane opens). A
// caller that makes each reply on a fresh copy of the unchanged node may
// vouch for the fit (MakeBlackMove<true, true>).
inline const TMoveSummary* SummarizeBlackLanes(TMoveSummary& summary, const TChessboard& node) {
    SummarizeMoves(summary, node, false);
    summary.m_bPlainBlackEnd = BlackManMoveEndsPlainly(node);
    return summary.m_nSide ? &summary : nullptr;
}

namespace make_move_detail {

// The index into m_aChecks of a man's code: its kind bits halved (1 pawn,
// 2 bishop, 4 rook, 6 queen, 8 knight), a shift rather than a table read on
// the move-makers' dependent chain; 0 (a king) and the gaps hold no checks.
[[gnu::always_inline]] inline int SummaryCheckIndex(uint8_t code) { return (code & KIND_MASK) >> 1; }

// The summary describes the node's board as it stands, for moves of `side`.
[[gnu::always_inline]] inline bool SummaryFits(const TMoveSummary& s, const TChessboard& b, uint8_t side) {
    uint32_t kings;
    std::memcpy(&kings, &b.m_chWhiteKingFile, 4);
    if (s.m_nSide != side || kings != s.m_nKings) return false;
#if defined(__SSE2__)
    __m128i same = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b.m_aBoard)),
                                  _mm_load_si128(reinterpret_cast<const __m128i*>(s.m_aBoard)));
    for (int i = 1; i < 4; ++i)
        same = _mm_and_si128(same, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b.m_aBoard + 16 * i)),
                                                  _mm_load_si128(reinterpret_cast<const __m128i*>(s.m_aBoard + 16 * i))));
    return _mm_movemask_epi8(same) == 0xFFFF;
#else
    return std::memcmp(b.m_aBoard, s.m_aBoard, 64) == 0;
#endif
}

// `to` when it is one of the squares `checks`, else -1 (no check): the bit
// less one, ORed in (no select on the bit).
[[gnu::always_inline]] inline int8_t CheckOnSquares(uint64_t checks, int to) {
    return int8_t(to | (int((checks >> to) & 1) - 1));
}

// The check state of the other king after a man's move to `to` that the
// summary answers (the mover outside m_nSlowFrom, no promotion, no en
// passant): a check by the man itself or none. `code` is the man.
inline int8_t CheckFromSummary(const TMoveSummary& s, uint8_t code, int to) {
    return CheckOnSquares(s.m_aChecks[SummaryCheckIndex(code)], to);
}

// Black attacks `square` after a move of the white king on the summarized
// board (a castling's rook included), `occupied` the squares occupied then:
// the answer of IsSquareAttackedByBlack on that board, read from the
// summary's sets. The king's move changes no black man but one it takes on
// `square`, which attacks nothing there, and opens or closes lines only by
// the occupied squares given.
inline bool BlackAttacksOnSummary(const TMoveSummary& s, uint64_t occupied, int square) {
    using board_geometry::kLineMasks;
    using board_geometry::kRayMasks;
    if ((s.m_nBlackNear >> square) & 1) return true;
    const uint64_t diagonal = s.m_nBlackDiagonal & kLineMasks.diagonal[square];
    const uint64_t orthogonal = s.m_nBlackOrthogonal & kLineMasks.orthogonal[square];
    if (!(diagonal | orthogonal)) return false;
    // Only a ray with such a man on it is read: its first occupied square decides.
    auto ray = [&](int d, uint64_t men) {
        const uint64_t line = kRayMasks.ray[square][d];
        if (!(line & men)) return false;
        const uint64_t bits = line & occupied;
        return ((men >> board_geometry::NearestOnRay(bits, d)) & 1) != 0;
    };
    if (diagonal && (ray(4, diagonal) || ray(5, diagonal) || ray(6, diagonal) || ray(7, diagonal))) return true;
    return orthogonal && (ray(0, orthogonal) || ray(1, orthogonal) || ray(2, orthogonal) || ray(3, orthogonal));
}

// The node's last move from the move word (one store).
inline void StoreLastMove(TChessboard& b, uint32_t word) { std::memcpy(&b.m_LastMove, &word, 4); }

} // namespace make_move_detail
