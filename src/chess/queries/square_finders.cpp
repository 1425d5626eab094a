#include "chess/queries/square_finders.h"

#include "chess/board/attacks.h"
#include "chess/board/finder_scan.h"
#include "chess/board/lines.h"
#include "chess/predicates/checks/blocker_walk.h"

using finder_scan::ByteList;
using finder_scan::FinderRules;
using finder_scan::FindOne;
using finder_scan::PinRule;

namespace {

constexpr FinderRules kEveryAttacker{.xray = true, .king = true, .pin = PinRule::Mark};
constexpr FinderRules kFirstOfLine{.king = true, .pin = PinRule::Skip};
constexpr FinderRules kDefenders{.xray = true, .king = true, .pin = PinRule::Skip};
constexpr FinderRules kReaching{.pin = PinRule::Skip};
constexpr FinderRules kReachingMarked{.pin = PinRule::Mark};

} // namespace

uint8_t FindBlackAttackersOfSquare(const TChessboard& b, int file, int rank, uint8_t* out) {
    return ByteList<false, kEveryAttacker>(b, file, rank, out);
}

uint8_t FindBlackCapturersOfSquare(const TChessboard& b, int file, int rank, uint8_t* out) {
    return ByteList<false, kFirstOfLine>(b, file, rank, out);
}

uint8_t FindBlackCapturerWithKing(const TChessboard& b, int file, int rank, uint8_t& out) {
    return FindOne<false, kFirstOfLine>(b, file, rank, out);
}

template <bool MarkPinned>
uint8_t ListWhitePiecesOntoSquare(const TChessboard& b, int file, int rank, uint8_t* out) {
    return ByteList < true, MarkPinned ? kReachingMarked : kReaching > (b, file, rank, out);
}

template uint8_t ListWhitePiecesOntoSquare<false>(const TChessboard&, int, int, uint8_t*);
template uint8_t ListWhitePiecesOntoSquare<true>(const TChessboard&, int, int, uint8_t*);

uint8_t FindWhiteAttackersOfSquare(const TChessboard& b, int file, int rank, uint8_t* out) {
    return ByteList<true, kFirstOfLine>(b, file, rank, out);
}

uint8_t FindWhiteDefendersOfSquare(const TChessboard& b, int file, int rank, uint8_t* out) {
    return ByteList<true, kDefenders>(b, file, rank, out);
}

uint8_t FindWhiteGuardOfSquare(const TChessboard& b, int file, int rank, uint8_t& out) {
    return FindOne<true, kDefenders>(b, file, rank, out);
}

uint8_t FindBlackBlockersOfSquare(const TChessboard& b, int file, int rank, uint8_t* out) {
    auto unpinned = [&](int s) { return !MoveExposesBlackKing(b, s & 7, s >> 3, file, rank); };
    return blocker_walk::WalkBlackBlockers(b, file, rank, out, unpinned);
}

uint8_t PickLeastValuablePiece(const TChessboard& b, int count, const uint8_t* list) {
    uint8_t best = 255, bestValue = 255;
    for (int i = 0; i < count; ++i) {
        if (list[i] >= 64) continue;
        uint8_t value = PieceValue(b.m_aBoard[list[i]]);
        if (value < bestValue) best = list[i], bestValue = value;
    }
    return best;
}

uint8_t FindWhiteCapturersOfSquare(const TChessboard& b, int file, int rank, uint8_t* out) {
    if (board_geometry::KingNear(b.m_chWhiteKingFile, b.m_chWhiteKingRank, file, rank)) {
        out[0] = uint8_t(b.WhiteKingSquare());
        return 1;
    }
    return FindPiecesReachingSquare(b, file, rank, out);
}

uint8_t FindBlackPiecePinnedBy(const TChessboard& b, int square) {
    using board_geometry::Abs;
    using board_geometry::Sign;
    const uint8_t* a = b.m_aBoard;
    uint8_t code = a[square];
    int f = square & 7, r = square >> 3;
    int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    int df = kf - f, dr = kr - r;
    if (df == 0 && dr == 0) return 0;
    bool orthogonal = df == 0 || dr == 0;
    if (orthogonal ? !IsWhiteRookOrQueen(code) : (Abs(df) != Abs(dr) || !IsWhiteBishopOrQueen(code)))
        return 0;
    // The black line piece that moves along this kind of line stays free on it.
    uint8_t sameKind = orthogonal ? 0x88 : 0x84;
    int step = Sign(dr) * 8 + Sign(df), king = b.BlackKingSquare();
    int pinned = -1;
    for (int s = square + step; s != king; s += step) {
        if (!a[s]) continue;
        if (pinned >= 0 || !IsBlackPiece(a[s]) || (a[s] & sameKind) == sameKind) return 0;
        pinned = s;
    }
    return pinned < 0 ? 0 : uint8_t(pinned);
}

uint8_t FindFullyPinnedBlackPiece(const TChessboard& b, int square) {
    const uint8_t pinned = FindBlackPiecePinnedBy(b, square);
    return pinned && (b.m_aBoard[pinned] & ~BLOCKED_PAWN_MARK) == BP ? 0 : pinned;
}

