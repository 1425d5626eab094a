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
