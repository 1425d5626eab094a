#include "chess/board/attacks.h"

using namespace board_geometry;

namespace {

// Orthogonal ray directions as (file step, rank step): -8, +8, -1, +1.
constexpr int kOrthogonals[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
// The order of the through-own-piece scans: up-right, down-right, up-left, down-left.
constexpr int kDiagonalsThrough[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

constexpr bool Matches(uint8_t code, uint8_t mask) { return (code & mask) == mask; }

// Line pieces found on the eight rays (the first piece of each ray decides),
// the first pieces read from the occupied squares.
template <uint8_t DiagonalMask, uint8_t OrthogonalMask>
bool LineAttackByRays(const uint8_t* a, uint64_t occupied, int square, bool diagonal, bool orthogonal);

// The same, the occupied squares read from the board only when a line piece of the kinds exists.
template <uint8_t DiagonalMask, uint8_t OrthogonalMask>
bool LineAttackByRays(const uint8_t* a, int square, bool diagonal, bool orthogonal) {
    if (!diagonal && !orthogonal) return false;
    return LineAttackByRays<DiagonalMask, OrthogonalMask>(a, OccupiedSquares(a), square, diagonal, orthogonal);
}

template <uint8_t DiagonalMask, uint8_t OrthogonalMask>
bool LineAttackByRays(const uint8_t* a, uint64_t occupied, int square, bool diagonal, bool orthogonal) {
    // The square's row of the ray table and unsigned first squares, as the finders read them.
    const uint64_t* rays = kRayMasks.ray[square];
    auto first = [&](int d, uint8_t mask) {
        const uint64_t blockers = rays[d] & occupied;
        if (!blockers) return false;
        return Matches(a[NearestOnRay(blockers, d)], mask);
    };
    if (diagonal)
        for (int d = 4; d < 8; ++d)
            if (first(d, DiagonalMask)) return true;
    if (orthogonal)
        for (int d = 0; d < 4; ++d)
            if (first(d, OrthogonalMask)) return true;
    return false;
}

bool WhiteDiagonalPieces(const TChessboard& b) { return b.m_aPieceCounts[CNT_WQ] + b.m_aPieceCounts[CNT_WB] != 0; }
bool WhiteOrthogonalPieces(const TChessboard& b) { return b.m_aPieceCounts[CNT_WQ] + b.m_aPieceCounts[CNT_WR] != 0; }
bool BlackDiagonalPieces(const TChessboard& b) { return b.m_aPieceCounts[CNT_BQ] + b.m_aPieceCounts[CNT_BB] != 0; }
bool BlackOrthogonalPieces(const TChessboard& b) { return b.m_aPieceCounts[CNT_BQ] + b.m_aPieceCounts[CNT_BR] != 0; }

// King, pawns and knights of White. With `Slots` the knights come from the
// slots while they hold every knight, each slot checked against the board so
// that a knight lifted off the board alone no longer counts. Built into each
// attack test: a call would cost about as much as the test itself.
template <bool Slots>
[[gnu::always_inline]] inline bool WhiteShortRange(const TChessboard& b, int file, int rank, int square) {
    if (KingNear(b.m_chWhiteKingFile, b.m_chWhiteKingRank, file, rank)) return true;
    const uint8_t* a = b.m_aBoard;
    if (rank >= 2) {
        if (file > 0 && a[square - 9] == WP) return true;
        if (file < 7 && a[square - 7] == WP) return true;
    }
    const int knights = b.m_aPieceCounts[CNT_WN];
    if (!knights) return false;
    if (Slots && b.m_bSlotsComplete && knights <= 2) {
        const uint64_t reach = kStepMasks.knight[square];
        const uint8_t* slot = b.m_aWhitePieceSquares;
        for (int k = 0; k < knights; ++k) {
            const unsigned p = slot[SLOT_N0 + k];
            if (p < 64 && ((reach >> p) & 1) && a[p] == WN) return true;
        }
        return false;
    }
    const int8_t* jumps = KnightJumps(square);
    for (int k = 0; k < 8; ++k)
        if (a[square + jumps[k]] == WN) return true;
    return false;
}

// Black's king and pawns.
template <bool WithKing> bool BlackNearMen(const TChessboard& b, int file, int rank, int square) {
    if (WithKing && KingNear(b.m_chBlackKingFile, b.m_chBlackKingRank, file, rank)) return true;
    const uint8_t* a = b.m_aBoard;
    if (rank <= 5) {
        if (file > 0 && Matches(a[square + 7], BP)) return true;
        if (file < 7 && Matches(a[square + 9], BP)) return true;
    }
    return false;
}

// Black's knights as bits, asked only when a jump square is occupied: the
// knights' codes come from the same reads of the board as the occupied
// squares, which the line test needs after them.
bool BlackKnightReaches(const TChessboard& b, uint64_t occupied, int square) {
    const uint64_t jumps = kStepMasks.knight[square] & occupied;
    return b.m_aPieceCounts[CNT_BN] && jumps && (jumps & SquaresWithCode(b.m_aBoard, BN)) != 0;
}

// The whole test on the occupied squares; the board is read for them only
// once the king and the pawns have answered no.
template <bool WithKing> uint8_t BlackSquareTest(const TChessboard& b, int file, int rank) {
    const int square = rank * 8 + file;
    if (BlackNearMen<WithKing>(b, file, rank, square)) return 1;
    const uint64_t occupied = OccupiedSquares(b.m_aBoard);
    if (BlackKnightReaches(b, occupied, square)) return 1;
    return LineAttackByRays<0x84, 0x88>(b.m_aBoard, occupied, square, BlackDiagonalPieces(b),
                                        BlackOrthogonalPieces(b));
}

// The white king, a white bishop, rook or knight that a through-own-piece walk may pass.
bool PassableWhitePiece(uint8_t code) { return (code & COLOUR_MASK) == WHITE && code != WP; }

// Walk from the tested square to a slot piece along line-table direction d;
// up to `passes` passable white pieces may stand between. Without passes the
// occupied squares answer at once.
template <int Passes, class Occupied>
bool SlotPieceReaches(const uint8_t* a, Occupied& occupied, int square, int piece, int d) {
    if constexpr (Passes == 0) {
        const uint64_t between = kRayMasks.ray[square][d] ^ kRayMasks.ray[piece][d] ^ (uint64_t(1) << piece);
        return (between & occupied()) == 0;
    }
    const int step = kLineTables.step[d];
    int left = Passes;
    for (int s = square + step; s != piece; s += step) {
        uint8_t c = a[s];
        if (!c) continue;
        if (left > 0 && PassableWhitePiece(c)) {
            --left;
            continue;
        }
        return false;
    }
    return true;
}

// The white line pieces taken from the slots: queen, rooks, bishops.
// `occupied()` gives the occupied squares, asked only when a slot piece is on a line.
template <int Passes, class Occupied> bool WhiteLineFromSlots(const TChessboard& b, Occupied occupied, int square) {
    const uint8_t* a = b.m_aBoard;
    const uint8_t* slot = b.m_aWhitePieceSquares;
    const uint8_t* n = b.m_aPieceCounts;
    const auto& direction = kLineTables.direction[square];
    if (n[CNT_WQ]) {
        int q = slot[SLOT_Q], d = direction[q];
        if (d >= 0 && SlotPieceReaches<Passes>(a, occupied, square, q, d)) return true;
    }
    for (int k = 0; k < n[CNT_WR] && k < 2; ++k) {
        int r = slot[SLOT_R0 + k], d = direction[r];
        if (d >= 0 && d < 4 && SlotPieceReaches<Passes>(a, occupied, square, r, d)) return true;
    }
    for (int k = 0; k < n[CNT_WB] && k < 2; ++k) {
        int p = slot[SLOT_B0 + k], d = direction[p];
        if (d >= 4 && SlotPieceReaches<Passes>(a, occupied, square, p, d)) return true;
    }
    return false;
}

// A ray on which white pieces other than pawns are passed over.
template <uint8_t Mask> bool RayHitsThroughOwn(const uint8_t* a, int square, int df, int dr) {
    int f = square & 7, r = square >> 3;
    for (;;) {
        f += df;
        r += dr;
        if (unsigned(f) > 7 || unsigned(r) > 7) return false;
        uint8_t c = a[r * 8 + f];
        if (!c) continue;
        if (Matches(c, Mask)) return true;
        if (!PassableWhitePiece(c)) return false;
    }
}

// The squares a slot line piece on `piece` reaches along line-table
// direction d passing over at most `Passes` passable white men: up to the
// first man of the ray and, when that one may be passed, on up to the next.
// In line: a call would cost about as much as the walk of a ray.
template <int Passes>
[[gnu::always_inline]] inline uint64_t ReachAlong(const uint8_t* a, uint64_t occupied, int piece, int d) {
    const uint64_t ray = kRayMasks.ray[piece][d];
    uint64_t blockers = ray & occupied;
    if (!blockers) return ray;
    const int first = NearestOnRay(blockers, d);
    if (Passes == 0 || !PassableWhitePiece(a[first])) return ray & ~kRayMasks.ray[first][d];
    blockers &= kRayMasks.ray[first][d];
    if (!blockers) return ray;
    return ray & ~kRayMasks.ray[NearestOnRay(blockers, d)][d];
}

// The squares of `open` that the slot piece on `piece` reaches along the
// directions First..Last-1; a ray that misses the set is never walked.
template <int Passes, int First, int Last>
uint64_t SlotReach(const uint8_t* a, uint64_t occupied, int piece, uint64_t open) {
    // Most pieces stand on no line of the squares asked, or on lines of one
    // kind only: one mask per kind says so.
    uint64_t hit = 0;
    auto kind = [&](int first, int last, uint64_t lines) {
        if (!(lines & open)) return;
        for (int d = first; d < last; ++d)
            if (kRayMasks.ray[piece][d] & open) hit |= ReachAlong<Passes>(a, occupied, piece, d);
    };
    if constexpr (First < 4) kind(First, Last < 4 ? Last : 4, kLineMasks.orthogonal[piece]);
    if constexpr (Last > 4) kind(First > 4 ? First : 4, Last, kLineMasks.diagonal[piece]);
    return hit & open;
}

// The squares of `open` that the slot line pieces reach over `Passes` own men.
template <int Passes> uint64_t SlotLinesReach(const TChessboard& b, uint64_t occupied, uint64_t open) {
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    const uint8_t* slot = b.m_aWhitePieceSquares;
    uint64_t hit = 0;
    if (n[CNT_WQ]) hit |= SlotReach<Passes, 0, 8>(a, occupied, slot[SLOT_Q], open);
    for (int k = 0; k < n[CNT_WR] && k < 2; ++k) hit |= SlotReach<Passes, 0, 4>(a, occupied, slot[SLOT_R0 + k], open);
    for (int k = 0; k < n[CNT_WB] && k < 2; ++k) hit |= SlotReach<Passes, 4, 8>(a, occupied, slot[SLOT_B0 + k], open);
    return hit;
}

template <class Test> uint8_t WithSquareEmptied(TChessboard& b, int square, Test test) {
    uint8_t saved = b.m_aBoard[square];
    b.m_aBoard[square] = 0;
    uint8_t result = test();
    b.m_aBoard[square] = saved;
    return result;
}

} // namespace

bool IsAttackedByWhiteLinePiece(const TChessboard& b, uint64_t occupied, int square) {
    if (b.m_bSlotsComplete) return WhiteLineFromSlots<0>(b, [occupied] { return occupied; }, square);
    return LineAttackByRays<0x44, 0x48>(b.m_aBoard, occupied, square, WhiteDiagonalPieces(b),
                                        WhiteOrthogonalPieces(b));
}

uint8_t IsAttackedByWhite(const TChessboard& b, uint64_t occupied, int file, int rank) {
    int square = rank * 8 + file;
    if (WhiteShortRange<true>(b, file, rank, square)) return 1;
    return IsAttackedByWhiteLinePiece(b, occupied, square);
}

namespace {

// The line part of IsAttackedByWhite on complete slots, written to branch
// as little as it can: which slot piece stands on a line through the square
// is data that no predictor learns, so the pieces on such lines are gathered
// as bits, and only they read the occupied squares.
[[gnu::always_inline]] inline uint8_t WhiteLinesFromSlots(const TChessboard& b, int square) {
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    const uint8_t* slot = b.m_aWhitePieceSquares;
    // The slot pieces that stand on a line through the square, as bits; a
    // slot beyond the piece count holds no piece.
    auto men = [slot](int index, bool counted) { return counted ? uint64_t(1) << (slot[index] & 63) : 0; };
    const uint64_t queen = men(SLOT_Q, n[CNT_WQ] != 0);
    const uint64_t orthogonal = queen | men(SLOT_R0, n[CNT_WR] > 0) | men(SLOT_R1, n[CNT_WR] > 1);
    const uint64_t diagonal = queen | men(SLOT_B0, n[CNT_WB] > 0) | men(SLOT_B1, n[CNT_WB] > 1);
    uint64_t lined = (orthogonal & kLineMasks.orthogonal[square]) | (diagonal & kLineMasks.diagonal[square]);
    if (!lined) return 0;
    const uint64_t occupied = OccupiedSquares(a);
    const auto& ray = kRayMasks.ray;
    for (; lined; lined &= lined - 1) {
        const int p = std::countr_zero(lined);
        const int d = kLineTables.direction[square][p];
        const uint64_t between = ray[square][d] ^ ray[p][d] ^ (uint64_t(1) << p);
        if (!(between & occupied)) return 1;
    }
    return 0;
}

} // namespace

uint8_t IsAttackedByWhite(const TChessboard& b, int file, int rank) {
    int square = rank * 8 + file;
    if (WhiteShortRange<true>(b, file, rank, square)) return 1;
    if (b.m_bSlotsComplete) return WhiteLinesFromSlots(b, square);
    return LineAttackByRays<0x44, 0x48>(b.m_aBoard, square, WhiteDiagonalPieces(b), WhiteOrthogonalPieces(b));
}

uint8_t IsSquareAttackedByWhite(const TChessboard& b, int file, int rank) {
    int square = rank * 8 + file;
    if (WhiteShortRange<false>(b, file, rank, square)) return 1;
    return LineAttackByRays<0x44, 0x48>(b.m_aBoard, square, WhiteDiagonalPieces(b), WhiteOrthogonalPieces(b));
}

uint8_t IsAttackedByWhiteWithout(TChessboard& b, int file, int rank, int square) {
    return WithSquareEmptied(b, square, [&] { return IsSquareAttackedByWhite(b, file, rank); });
}

uint8_t IsAttackedByWhiteThroughOwnPiece(const TChessboard& b, int file, int rank) {
    int square = rank * 8 + file;
    if (WhiteShortRange<true>(b, file, rank, square)) return 1;
    if (b.m_bSlotsComplete) return WhiteLineFromSlots<1>(b, [] { return uint64_t(0); }, square);
    const uint8_t* a = b.m_aBoard;
    if (WhiteDiagonalPieces(b))
        for (const auto& d : kDiagonalsThrough)
            if (RayHitsThroughOwn<0x44>(a, square, d[0], d[1])) return 1;
    if (WhiteOrthogonalPieces(b))
        for (const auto& d : kOrthogonals)
            if (RayHitsThroughOwn<0x48>(a, square, d[0], d[1])) return 1;
    return 0;
}

uint64_t SquaresAttackedByWhiteThroughOwnPiece(const TChessboard& b, uint64_t squares, int enoughLeft) {
    if (!squares) return 0;
    if (!b.m_bSlotsComplete) {
        // Through any number of own men: the square test of each.
        uint64_t attacked = 0;
        for (uint64_t rest = squares; rest; rest &= rest - 1) {
            const int s = std::countr_zero(rest);
            if (IsAttackedByWhiteThroughOwnPiece(b, s & 7, s >> 3)) attacked |= uint64_t(1) << s;
        }
        return attacked;
    }
    // The king, pawns and knights as in the square test, then each slot line
    // piece's reach over the squares left.
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    uint64_t attacked = squares & kStepMasks.kingZone[b.WhiteKingSquare() & 63];
    attacked |= squares & WhitePawnTakes(SquaresWithCode(a, WP));
    if (n[CNT_WN]) attacked |= squares & WhiteKnightReach(b);
    const uint64_t open = squares & ~attacked;
    if (!open || !(n[CNT_WQ] + n[CNT_WR] + n[CNT_WB])) return attacked;
    // Few enough squares left for the caller: the line pieces go unasked.
    if (enoughLeft >= 0 && CountBits(open) <= enoughLeft) return attacked;
    return attacked | SlotLinesReach<1>(b, OccupiedSquares(a), open);
}

uint64_t SquaresReachedByWhiteSlotLines(const TChessboard& b, uint64_t occupied, uint64_t squares) {
    return SlotLinesReach<0>(b, occupied, squares);
}

uint8_t IsSquareAttackedByBlack(const TChessboard& b, uint64_t occupied, int file, int rank) {
    int square = rank * 8 + file;
    if (BlackNearMen<true>(b, file, rank, square) || BlackKnightReaches(b, occupied, square)) return 1;
    return LineAttackByRays<0x84, 0x88>(b.m_aBoard, occupied, square, BlackDiagonalPieces(b),
                                        BlackOrthogonalPieces(b));
}

uint8_t IsSquareAttackedByBlack(const TChessboard& b, int file, int rank) {
    return BlackSquareTest<true>(b, file, rank);
}

uint8_t IsSquareAttackedByBlack2(const TChessboard& b, int file, int rank) {
    return BlackSquareTest<false>(b, file, rank);
}

uint8_t IsSquareAttackedByBlackWithout(TChessboard& b, int file, int rank, int square) {
    return WithSquareEmptied(b, square, [&] { return IsSquareAttackedByBlack(b, file, rank); });
}

uint8_t IsSquareAttackedByBlack2Without(TChessboard& b, int file, int rank, int square) {
    return WithSquareEmptied(b, square, [&] { return IsSquareAttackedByBlack2(b, file, rank); });
}

uint8_t PieceAttacksSquare(const TChessboard& b, int target, int source) {
    uint8_t code = b.m_aBoard[source];
    int df = (target & 7) - (source & 7), dr = (target >> 3) - (source >> 3);
    int adf = Abs(df), adr = Abs(dr);
    auto rookReach = [&] { return (df == 0 || dr == 0) && LineIsClear(b.m_aBoard, source, target); };
    auto bishopReach = [&] { return adf == adr && LineIsClear(b.m_aBoard, source, target); };
    switch (code & 0x1F) {
    case KING: return (adf < 2 && adr < 2) ? 1 : 0;
    case PAWN: return (dr == ((code & WHITE) ? 1 : -1) && adf == 1) ? 1 : 0;
    case BISHOP: return bishopReach() ? 1 : 0;
    case ROOK: return rookReach() ? 1 : 0;
    case QUEEN: return (rookReach() || bishopReach()) ? 1 : 0;
    case KNIGHT: return adf * adr == 2 ? 1 : 0;
    default: return 0;
    }
}
