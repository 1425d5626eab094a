// The walk that every finder of the pieces reaching a square shares: the own
// king, pawns, knights, diagonal rays, orthogonal rays, each kind only when the
// side has such pieces. A finder is this walk with a set of rules (king or not,
// pins marked or skipped, x-rays behind the first piece of a line) and a sink
// that collects what the walk offers.
#pragma once
#include <bit>
#include <cstdint>

#include "chess/board/attacks.h"
#include "chess/board/board.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"

namespace finder_scan {

enum class PinRule : uint8_t { None, Mark, Skip };

struct FinderRules {
    bool pairs = false; // the pair lists: all pawns and every ray piece, no pins
    bool xray = false;  // the pieces behind the first one of a line, and behind pawns
    bool king = false;  // the own king next to the square is offered first
    PinRule pin = PinRule::None;
};

// Ray orders as line-table directions.
constexpr int kDiagonalsWhiteOrder[4] = {7, 6, 5, 4}; // up-right, down-right, up-left, down-left
constexpr int kDiagonalsBlackOrder[4] = {7, 5, 6, 4}; // up-right, up-left, down-right, down-left
constexpr int kOrthogonals[4] = {2, 3, 0, 1};         // down, up, left, right
// The fixed knight order of the pair lists.
constexpr int kKnightFixedOrder[8][2] = {{-2, -1}, {2, -1}, {-1, -2}, {1, -2},
                                         {-2, 1},  {2, 1},  {-1, 2},  {1, 2}};

template <bool White> constexpr bool IsPawnOf(uint8_t c) {
    return White ? c == WP : (c & BP) == BP;
}

// The pin test of a capture on (file, rank) by the piece on p, kept out of the
// walk: it is asked only of pieces on a line through their king.
template <bool White> [[gnu::noinline]] bool PinnedForCapture(const TChessboard& b, int p, int file, int rank) {
    return White ? MoveExposesWhiteKing(b, p & 7, p >> 3, file, rank) : MoveExposesBlackKing(b, p & 7, p >> 3, file, rank);
}

// Offers every piece of one side that reaches (file, rank) to the sink in the
// finders' order; the sink's true stops the scan. The pair lists and White
// walk the diagonals up-right, down-right, up-left, down-left; the other black
// finders up-right, up-left, down-right, down-left. `occupied()` gives the
// board's occupied squares as bits, asked only when the first piece of each
// line is wanted and the side has line pieces.
template <bool White, FinderRules R, class Sink, class Occupied>
[[gnu::always_inline]] inline void ScanSquareOn(const TChessboard& b, Occupied occupied, int file, int rank, Sink& sink) {
    using board_geometry::Abs;
    using board_geometry::KingNear;
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    const int square = rank * 8 + file;
    constexpr uint8_t kKnight = White ? WN : BN;
    constexpr uint8_t kDiagonalMask = White ? 0x44 : 0x84;
    constexpr uint8_t kOrthogonalMask = White ? 0x48 : 0x88;
    constexpr int kPawnRankStep = White ? -1 : 1; // from the square to the pawn that takes on it
    // The occupied squares, asked of `occupied` once and only when needed.
    uint64_t occupiedMemo = 0;
    bool occupiedRead = false;
    auto bits = [&] {
        if (!occupiedRead) occupiedMemo = occupied(), occupiedRead = true;
        return occupiedMemo;
    };

    if constexpr (R.king) {
        int kf = White ? b.m_chWhiteKingFile : b.m_chBlackKingFile;
        int kr = White ? b.m_chWhiteKingRank : b.m_chBlackKingRank;
        if (KingNear(kf, kr, file, rank) && sink.King(kr * 8 + kf)) return;
    }

    // A piece off every line through its king is never pinned: the line
    // table answers that at once and the pin test runs only for the others
    // (a board without that king asks the pin test itself).
    const int ownKing = White ? b.WhiteKingSquare() : b.BlackKingSquare();
    auto offer = [&](int p, uint8_t marks) -> bool {
        if constexpr (R.pin != PinRule::None) {
            if ((unsigned(ownKing) > 63 || board_geometry::kLineTables.direction[ownKing][p] >= 0) &&
                PinnedForCapture<White>(b, p, file, rank)) {
                if constexpr (R.pin == PinRule::Skip) return false;
                marks |= FOUND_PINNED;
            }
        }
        return sink.Piece(p, marks);
    };

    // Walks from square s along line-table direction d over the men of the
    // ray, nearest first, read from the occupied squares; matching pieces
    // are offered, the first with `marks`, those behind it (x-ray rules
    // only) with +128, whether the one in front was offered or skipped.
    auto ray = [&](int s, int d, uint8_t mask, uint8_t marks) -> bool {
        for (uint64_t men = board_geometry::kRayMasks.ray[s][d] & bits(); men;) {
            const unsigned p = board_geometry::NearestOnRay(men, d);
            if ((a[p] & mask) != mask) return false;
            if (offer(int(p), marks)) return true;
            if constexpr (!R.xray) return false;
            marks = FOUND_XRAY;
            men ^= uint64_t(1) << p;
        }
        return false;
    };

    const bool diagonalPieces = n[White ? CNT_WB : CNT_BB] + n[White ? CNT_WQ : CNT_BQ] != 0;
    const bool orthogonalPieces = n[White ? CNT_WR : CNT_BR] + n[White ? CNT_WQ : CNT_BQ] != 0;

    // Pawns, the (file-1) one first; the x-ray lists go on behind each pawn.
    const bool pawnRank = R.pairs ? (White ? rank >= 1 : rank <= 6) : (White ? rank >= 2 : rank <= 5);
    if (pawnRank && (R.pairs || n[White ? CNT_WP : CNT_BP])) {
        const int pr = rank + kPawnRankStep;
        for (int side = -1; side <= 1; side += 2) {
            const int pf = file + side;
            if (unsigned(pf) > 7 || !IsPawnOf<White>(a[pr * 8 + pf])) continue;
            if (offer(pr * 8 + pf, 0)) return;
            if constexpr (R.xray)
                if (diagonalPieces && ray(pr * 8 + pf, White ? (side < 0 ? 4 : 6) : (side < 0 ? 5 : 7),
                                          kDiagonalMask, FOUND_XRAY))
                    return;
        }
    }

    if (n[White ? CNT_WN : CNT_BN]) {
        if constexpr (R.pairs) {
            // The fixed order is walked only when a knight stands on a jump square.
            const uint64_t jumps = bits() & board_geometry::kStepMasks.knight[square];
            if (jumps && (jumps & board_geometry::SquaresWithCode(a, kKnight)))
                for (const auto& d : kKnightFixedOrder) {
                    int f = file + d[0], r = rank + d[1];
                    if (unsigned(f) < 8 && unsigned(r) < 8 && a[r * 8 + f] == kKnight && offer(r * 8 + f, 0))
                        return;
                }
        } else {
            bool fromSlots = false;
            if constexpr (White) fromSlots = b.m_bSlotsComplete != 0;
            if (fromSlots) {
                for (int k = 0; k < n[CNT_WN] && k < 2; ++k) {
                    int p = b.m_aWhitePieceSquares[SLOT_N0 + k];
                    if (Abs((p & 7) - file) * Abs((p >> 3) - rank) == 2 && offer(p, 0)) return;
                }
            } else {
                // The knight-table order runs from the lowest square up, as the bits do;
                // the board is read for knights only when a jump square is occupied.
                uint64_t knights = bits() & board_geometry::kStepMasks.knight[square];
                if (knights) knights &= board_geometry::SquaresWithCode(a, kKnight);
                for (; knights; knights &= knights - 1)
                    if (offer(std::countr_zero(knights), 0)) return;
            }
        }
    }

    if constexpr (R.xray) {
        if (diagonalPieces) {
            const int* order = !White && !R.pairs ? kDiagonalsBlackOrder : kDiagonalsWhiteOrder;
            for (int k = 0; k < 4; ++k)
                if (ray(square, order[k], kDiagonalMask, 0)) return;
        }
        if (orthogonalPieces)
            for (int d : kOrthogonals)
                if (ray(square, d, kOrthogonalMask, 0)) return;
    } else {
        if (!diagonalPieces && !orthogonalPieces) return;
        const uint64_t onBoard = bits();
        // The square's row of the ray table, and the first piece's square
        // as an unsigned index: no address or sign arithmetic repeated per ray.
        const uint64_t* rays = board_geometry::kRayMasks.ray[square];
        // The first piece of the line, offered when it is of the kind.
        auto first = [&](int d, uint8_t mask) {
            const uint64_t blockers = rays[d] & onBoard;
            if (!blockers) return false;
            const unsigned s = board_geometry::NearestOnRay(blockers, d);
            return (a[s] & mask) == mask && offer(int(s), 0);
        };
        if (diagonalPieces) {
            const int* order = !White && !R.pairs ? kDiagonalsBlackOrder : kDiagonalsWhiteOrder;
            for (int k = 0; k < 4; ++k)
                if (first(order[k], kDiagonalMask)) return;
        }
        if (orthogonalPieces)
            for (int d : kOrthogonals)
                if (first(d, kOrthogonalMask)) return;
    }
}

// The same on the board's own occupied squares.
template <bool White, FinderRules R, class Sink>
[[gnu::always_inline]] inline void ScanSquare(const TChessboard& b, int file, int rank, Sink& sink) {
    ScanSquareOn<White, R>(b, [&b] { return board_geometry::OccupiedSquares(b.m_aBoard); }, file, rank, sink);
}

// Every piece offered is written as its square with the marks; the count grows.
struct ByteListSink {
    uint8_t* out;
    uint8_t count = 0;

    bool King(int square) { return Piece(square, 0); }
    bool Piece(int square, uint8_t marks) {
        out[count++] = uint8_t(square | marks);
        return false;
    }
};

// The first piece offered is written and ends the scan.
struct SingleSink {
    uint8_t& out;
    uint8_t found = 0;

    bool King(int square) { return Piece(square, 0); }
    bool Piece(int square, uint8_t marks) {
        out = uint8_t(square | marks);
        found = 1;
        return true;
    }
};

template <bool White, FinderRules R>
[[gnu::always_inline]] inline uint8_t ByteList(const TChessboard& b, int file, int rank, uint8_t* out) {
    ByteListSink sink{out};
    ScanSquare<White, R>(b, file, rank, sink);
    return sink.count;
}

template <bool White, FinderRules R>
[[gnu::always_inline]] inline uint8_t FindOne(const TChessboard& b, int file, int rank, uint8_t& out) {
    SingleSink sink{out};
    ScanSquare<White, R>(b, file, rank, sink);
    return sink.found;
}

// FindOne on occupied squares the caller already has (those of the board).
template <bool White, FinderRules R>
[[gnu::always_inline]] inline uint8_t FindOne(const TChessboard& b, uint64_t occupied, int file, int rank,
                                              uint8_t& out) {
    SingleSink sink{out};
    ScanSquareOn<White, R>(b, [occupied] { return occupied; }, file, rank, sink);
    return sink.found;
}

} // namespace finder_scan
