#include "chess/board/finders.h"

#include "chess/board/finder_scan.h"

using finder_scan::ByteList;
using finder_scan::FindOne;

namespace {

using finder_scan::FinderRules;
using finder_scan::PinRule;

constexpr FinderRules kPairs{.pairs = true, .king = true};
// White marks a pinned piece, Black leaves it out.
constexpr FinderRules kWhiteAttackers2{.xray = true, .king = true, .pin = PinRule::Mark};
constexpr FinderRules kBlackAttackers2{.xray = true, .king = true, .pin = PinRule::Skip};
constexpr FinderRules kWhiteCapturers{.king = true, .pin = PinRule::Mark};
constexpr FinderRules kBlackCapturers{.pin = PinRule::Skip};
constexpr FinderRules kMarkPinned{.pin = PinRule::Mark};
constexpr FinderRules kSkipPinned{.pin = PinRule::Skip};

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

// Counts what the walk offers and stops at the limit.
struct CountSink {
    uint8_t limit;
    uint8_t count = 0;

    bool King(int) { return ++count >= limit; }
    bool Piece(int, uint8_t) { return ++count >= limit; }
};

constexpr FinderRules kCountEvery{.xray = true, .king = true};
constexpr FinderRules kCountFirst{.king = true};

template <bool White> uint8_t CountAttackers(const TChessboard& b, int file, int rank, uint8_t limit) {
    if (limit == 0) return 0;
    const uint8_t* n = b.m_aPieceCounts;
    const int diagonal = n[White ? CNT_WB : CNT_BB] + n[White ? CNT_WQ : CNT_BQ];
    const int lines = diagonal + n[White ? CNT_WR : CNT_BR];
    // The first pieces of the lines alone: the bit walk is cheap, and no
    // x-ray stands behind a line without a first piece.
    CountSink first{limit};
    finder_scan::ScanSquare<White, kCountFirst>(b, file, rank, first);
    // An x-ray needs a second line piece, or a bishop or queen behind a pawn.
    if (first.count == 0 || first.count >= limit || (lines < 2 && !(diagonal && n[White ? CNT_WP : CNT_BP])))
        return first.count;
    CountSink every{limit};
    finder_scan::ScanSquare<White, kCountEvery>(b, file, rank, every);
    return every.count;
}

template <bool White>
uint8_t PairList(const TChessboard& b, int file, int rank, TSquarePair* list, uint64_t* counter) {
    PairSink sink{list, list ? counter : nullptr};
    finder_scan::ScanSquare<White, kPairs>(b, file, rank, sink);
    return sink.result;
}

} // namespace

uint8_t ListWhiteAttackersOfSquare(const TChessboard& b, int file, int rank, TSquarePair* list, uint64_t* counter) {
    return PairList<true>(b, file, rank, list, counter);
}

uint8_t ListBlackAttackersOfSquare(const TChessboard& b, int file, int rank, TSquarePair* list, uint64_t* counter) {
    return PairList<false>(b, file, rank, list, counter);
}

uint8_t ListWhiteAttackersOfSquare2(const TChessboard& b, int file, int rank, uint8_t* out) {
    return ByteList<true, kWhiteAttackers2>(b, file, rank, out);
}

uint8_t ListBlackAttackersOfSquare2(const TChessboard& b, int file, int rank, uint8_t* out) {
    return ByteList<false, kBlackAttackers2>(b, file, rank, out);
}

uint8_t CountWhiteAttackersOfSquare(const TChessboard& b, int file, int rank, uint8_t limit) {
    return CountAttackers<true>(b, file, rank, limit);
}

uint8_t CountBlackAttackersOfSquare(const TChessboard& b, int file, int rank, uint8_t limit) {
    return CountAttackers<false>(b, file, rank, limit);
}

uint8_t ListWhiteCapturersOfSquare(const TChessboard& b, int file, int rank, uint8_t* out) {
    return ByteList<true, kWhiteCapturers>(b, file, rank, out);
}

uint8_t ListBlackCapturersOfSquare(const TChessboard& b, int file, int rank, uint8_t* out) {
    return ByteList<false, kBlackCapturers>(b, file, rank, out);
}

uint8_t FindWhiteAttacker(const TChessboard& b, int file, int rank, uint8_t& out) {
    return FindOne<true, kWhiteCapturers>(b, file, rank, out);
}

uint8_t FindWhiteCapturer(const TChessboard& b, int file, int rank, uint8_t& out) {
    return FindOne<true, kMarkPinned>(b, file, rank, out);
}

uint8_t CanWhiteCaptureOnSquare(const TChessboard& b, int file, int rank, uint8_t& out) {
    return FindOne<true, kSkipPinned>(b, file, rank, out);
}

uint8_t FindBlackAttacker(const TChessboard& b, int file, int rank, uint8_t& out) {
    return FindOne<false, kMarkPinned>(b, file, rank, out);
}

uint8_t FindBlackCapturer(const TChessboard& b, int file, int rank, uint8_t& out) {
    return FindOne<false, kSkipPinned>(b, file, rank, out);
}

uint8_t FindBlackCapturer(const TChessboard& b, uint64_t occupied, int file, int rank, uint8_t& out) {
    return FindOne<false, kSkipPinned>(b, occupied, file, rank, out);
}

uint8_t FindBlackCapturerWithout(TChessboard& b, int file, int rank, uint8_t& out, int square) {
    uint8_t saved = b.m_aBoard[square];
    b.m_aBoard[square] = 0;
    uint8_t found = FindBlackCapturer(b, file, rank, out);
    b.m_aBoard[square] = saved;
    return found;
}
