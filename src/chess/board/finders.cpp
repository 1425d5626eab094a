#include "chess/board/finders.h"

#include "chess/board/attacks.h"
#include "chess/board/lines.h"

using namespace board_geometry;

namespace {

enum class FinderKind { Pairs, Attackers2, Capturers, FindAttacker, FindCapturer, CanCapture };
enum class PinRule { None, Mark, Skip };

// What each member of the family does differently.
template <bool White, FinderKind Kind> struct FinderTraits {
    static constexpr bool kPairs = Kind == FinderKind::Pairs;
    static constexpr bool kXray = Kind == FinderKind::Attackers2;
    static constexpr bool kKing = Kind == FinderKind::Pairs || Kind == FinderKind::Attackers2 ||
                                  (White && (Kind == FinderKind::Capturers || Kind == FinderKind::FindAttacker));
    static constexpr PinRule kPin =
        kPairs ? PinRule::None
        : White ? (Kind == FinderKind::CanCapture ? PinRule::Skip : PinRule::Mark)
                : (Kind == FinderKind::FindAttacker ? PinRule::Mark : PinRule::Skip);
    // The pair lists and White look up-right, down-right, up-left, down-left;
    // the other black finders up-right, up-left, down-right, down-left.
    static constexpr bool kBlackDiagonalOrder = !White && !kPairs;
};

constexpr int kDiagonalsWhiteOrder[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int kDiagonalsBlackOrder[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
constexpr int kOrthogonals[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
// The fixed knight order of the pair lists.
constexpr int kKnightFixedOrder[8][2] = {{-2, -1}, {2, -1}, {-1, -2}, {1, -2}, {-2, 1}, {2, 1}, {-1, 2}, {1, 2}};

template <bool White> constexpr bool IsPawnOf(uint8_t c) { return White ? c == WP : (c & BP) == BP; }

// Offers every piece of one side that reaches (file, rank) to the sink, in the
// order of the member `Kind`; the sink's true stops the scan.
template <bool White, FinderKind Kind, class Sink>
inline void ScanSquare(const TChessboard& b, int file, int rank, Sink& sink) {
    using T = FinderTraits<White, Kind>;
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    const int square = rank * 8 + file;
    constexpr uint8_t kKnight = White ? WN : BN;
    constexpr uint8_t kDiagonalMask = White ? 0x44 : 0x84;
    constexpr uint8_t kOrthogonalMask = White ? 0x48 : 0x88;
    constexpr int kPawnRankStep = White ? -1 : 1; // from the square to the pawn that takes on it

    if constexpr (T::kKing) {
        int kf = White ? b.m_chWhiteKingFile : b.m_chBlackKingFile;
        int kr = White ? b.m_chWhiteKingRank : b.m_chBlackKingRank;
        if (KingNear(kf, kr, file, rank) && sink.King(kr * 8 + kf)) return;
    }

    auto offer = [&](int p, uint8_t marks) -> bool {
        if constexpr (T::kPin != PinRule::None) {
            bool pinned = White ? MoveExposesWhiteKing(b, p & 7, p >> 3, file, rank)
                                : MoveExposesBlackKing(b, p & 7, p >> 3, file, rank);
            if (pinned) {
                if constexpr (T::kPin == PinRule::Skip) return false;
                marks |= FOUND_PINNED;
            }
        }
        return sink.Piece(p, marks);
    };

    // Walks from (f, r) by the step; matching pieces are offered, the first
    // with `marks`, those behind it (x-ray members only) with +128.
    auto ray = [&](int f, int r, int df, int dr, uint8_t mask, uint8_t marks) -> bool {
        for (;;) {
            f += df;
            r += dr;
            if (unsigned(f) > 7 || unsigned(r) > 7) return false;
            uint8_t c = a[r * 8 + f];
            if (!c) continue;
            if ((c & mask) != mask) return false;
            if (offer(r * 8 + f, marks)) return true;
            if constexpr (!T::kXray) return false;
            marks = FOUND_XRAY;
        }
    };

    const bool diagonalPieces = n[White ? CNT_WB : CNT_BB] + n[White ? CNT_WQ : CNT_BQ] != 0;
    const bool orthogonalPieces = n[White ? CNT_WR : CNT_BR] + n[White ? CNT_WQ : CNT_BQ] != 0;

    // Pawns, the (file-1) one first; the x-ray lists go on behind each pawn.
    const bool pawnRank = T::kPairs ? (White ? rank >= 1 : rank <= 6) : (White ? rank >= 2 : rank <= 5);
    if (pawnRank && (T::kPairs || n[White ? CNT_WP : CNT_BP])) {
        const int pr = rank + kPawnRankStep;
        for (int side = -1; side <= 1; side += 2) {
            const int pf = file + side;
            if (unsigned(pf) > 7 || !IsPawnOf<White>(a[pr * 8 + pf])) continue;
            if (offer(pr * 8 + pf, 0)) return;
            if constexpr (T::kXray)
                if (diagonalPieces && ray(pf, pr, side, kPawnRankStep, kDiagonalMask, FOUND_XRAY)) return;
        }
    }

    if (n[White ? CNT_WN : CNT_BN]) {
        if constexpr (T::kPairs) {
            for (const auto& d : kKnightFixedOrder) {
                int f = file + d[0], r = rank + d[1];
                if (unsigned(f) < 8 && unsigned(r) < 8 && a[r * 8 + f] == kKnight && offer(r * 8 + f, 0)) return;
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
                const int8_t* jumps = KnightJumps(square);
                const int count = KnightJumpCount(square);
                for (int k = 0; k < count; ++k)
                    if (a[square + jumps[k]] == kKnight && offer(square + jumps[k], 0)) return;
            }
        }
    }

    if (diagonalPieces) {
        const int(*order)[2] = T::kBlackDiagonalOrder ? kDiagonalsBlackOrder : kDiagonalsWhiteOrder;
        for (int k = 0; k < 4; ++k)
            if (ray(file, rank, order[k][0], order[k][1], kDiagonalMask, 0)) return;
    }
    if (orthogonalPieces)
        for (const auto& d : kOrthogonals)
            if (ray(file, rank, d[0], d[1], kOrthogonalMask, 0)) return;
}

struct PairSink {
    TSquarePair* list;
    uint64_t* counter;
    uint8_t result = 255;

    void Count(int square) { result = result == 255 ? uint8_t(square) : uint8_t(64); }
    bool King(int square) {
        Count(square);
        return false;
    }
    bool Piece(int square, uint8_t) {
        if (list) {
            list[*counter] = TSquarePair{uint8_t(square & 7), uint8_t(square >> 3)};
            ++*counter;
        }
        Count(square);
        return false;
    }
};

struct ByteListSink {
    uint8_t* out;
    uint8_t count = 0;

    bool King(int square) { return Piece(square, 0); }
    bool Piece(int square, uint8_t marks) {
        out[count++] = uint8_t(square | marks);
        return false;
    }
};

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

template <bool White>
uint8_t PairList(const TChessboard& b, int file, int rank, TSquarePair* list, uint64_t* counter) {
    PairSink sink{list, list ? counter : nullptr};
    ScanSquare<White, FinderKind::Pairs>(b, file, rank, sink);
    return sink.result;
}

template <bool White, FinderKind Kind> uint8_t ByteList(const TChessboard& b, int file, int rank, uint8_t* out) {
    ByteListSink sink{out};
    ScanSquare<White, Kind>(b, file, rank, sink);
    return sink.count;
}

template <bool White, FinderKind Kind> uint8_t FindOne(const TChessboard& b, int file, int rank, uint8_t& out) {
    SingleSink sink{out};
    ScanSquare<White, Kind>(b, file, rank, sink);
    return sink.found;
}

} // namespace

uint8_t ListWhiteAttackersOfSquare(const TChessboard& b, int file, int rank, TSquarePair* list, uint64_t* counter) {
    return PairList<true>(b, file, rank, list, counter);
}

uint8_t ListBlackAttackersOfSquare(const TChessboard& b, int file, int rank, TSquarePair* list, uint64_t* counter) {
    return PairList<false>(b, file, rank, list, counter);
}

uint8_t ListWhiteAttackersOfSquare2(const TChessboard& b, int file, int rank, uint8_t* out) {
    return ByteList<true, FinderKind::Attackers2>(b, file, rank, out);
}

uint8_t ListBlackAttackersOfSquare2(const TChessboard& b, int file, int rank, uint8_t* out) {
    return ByteList<false, FinderKind::Attackers2>(b, file, rank, out);
}

uint8_t ListWhiteCapturersOfSquare(const TChessboard& b, int file, int rank, uint8_t* out) {
    return ByteList<true, FinderKind::Capturers>(b, file, rank, out);
}

uint8_t ListBlackCapturersOfSquare(const TChessboard& b, int file, int rank, uint8_t* out) {
    return ByteList<false, FinderKind::Capturers>(b, file, rank, out);
}

uint8_t FindWhiteAttacker(const TChessboard& b, int file, int rank, uint8_t& out) {
    return FindOne<true, FinderKind::FindAttacker>(b, file, rank, out);
}

uint8_t FindWhiteCapturer(const TChessboard& b, int file, int rank, uint8_t& out) {
    return FindOne<true, FinderKind::FindCapturer>(b, file, rank, out);
}

uint8_t CanWhiteCaptureOnSquare(const TChessboard& b, int file, int rank, uint8_t& out) {
    return FindOne<true, FinderKind::CanCapture>(b, file, rank, out);
}

uint8_t FindBlackAttacker(const TChessboard& b, int file, int rank, uint8_t& out) {
    return FindOne<false, FinderKind::FindAttacker>(b, file, rank, out);
}

uint8_t FindBlackCapturer(const TChessboard& b, int file, int rank, uint8_t& out) {
    return FindOne<false, FinderKind::FindCapturer>(b, file, rank, out);
}

uint8_t FindBlackCapturerWithout(TChessboard& b, int file, int rank, uint8_t& out, int square) {
    uint8_t saved = b.m_aBoard[square];
    b.m_aBoard[square] = 0;
    uint8_t found = FindBlackCapturer(b, file, rank, out);
    b.m_aBoard[square] = saved;
    return found;
}
