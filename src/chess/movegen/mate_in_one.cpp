#include "chess/movegen/mate_in_one.h"

#include <bit>

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/knight_checks.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/mates/mating_checks.h"
#include "chess/predicates/mates/mating_moves.h"
#include "chess/queries/queen_lines.h"

namespace {

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::Sign;

// The queen check-square table is built once, before the first search asks it.
[[maybe_unused]] const bool kQueenLinesBuilt = (BuildQueenLineTable(), true);

// The test that each candidate check undergoes, by search. Move: a move given
// by squares and promotion kind; Coords: a move by coordinates; Rook, Bishop,
// Knight: a check of that piece by coordinates (the mate tests judge quiet
// ones in place, told whether the man screens a line to the king); Queen: a queen move (the mate tests judge a quiet one in
// place); Castling: e1 to the target square. The recording forms write the
// move found into the search data.
template <CheckCandidateTest Test> struct CandidateTest;

template <> struct CandidateTest<CheckCandidateTest::Mate> {
    static constexpr bool kFlightPreTest = true;
    static bool Move(TChessboard& b, int from, int to, int kind) { return IsMatingMove(b, from, to, kind); }
    static bool Coords(TChessboard& b, int ff, int fr, int tf, int tr) { return IsMatingMove(b, ff, fr, tf, tr); }
    static bool Rook(TChessboard& b, int ff, int fr, int tf, int tr, bool mayUncover) {
        return IsMatingRookCheck(b, ff, fr, tf, tr, mayUncover);
    }
    static bool Bishop(TChessboard& b, int ff, int fr, int tf, int tr, bool mayUncover) {
        return IsMatingBishopCheck(b, ff, fr, tf, tr, mayUncover);
    }
    static bool Knight(TChessboard& b, int ff, int fr, int tf, int tr, bool mayUncover) {
        return IsMatingKnightCheck(b, ff, fr, tf, tr, mayUncover);
    }
    static bool Queen(TChessboard& b, int from, int to) { return IsMatingQueenMove(b, from, to); }
    static bool Castling(TChessboard& b, int target) { return IsMatingCastling(b, target); }
    static bool ListMove(TChessboard& b, int from, int to, int kind) { return Move(b, from, to, kind); }
};

template <> struct CandidateTest<CheckCandidateTest::MateRecorded> {
    static constexpr bool kFlightPreTest = true;
    static bool Move(TChessboard& b, int from, int to, int kind) { return StoreIfMatingMove(b, from, to, kind); }
    static bool Coords(TChessboard& b, int ff, int fr, int tf, int tr) { return StoreIfMatingMove(b, ff, fr, tf, tr); }
    static bool Rook(TChessboard& b, int ff, int fr, int tf, int tr, bool mayUncover) {
        return StoreIfMatingRookMove(b, ff, fr, tf, tr, mayUncover);
    }
    static bool Bishop(TChessboard& b, int ff, int fr, int tf, int tr, bool mayUncover) {
        return StoreIfMatingBishopMove(b, ff, fr, tf, tr, mayUncover);
    }
    static bool Knight(TChessboard& b, int ff, int fr, int tf, int tr, bool mayUncover) {
        return StoreIfMatingKnightMove(b, ff, fr, tf, tr, mayUncover);
    }
    static bool Queen(TChessboard& b, int from, int to) { return StoreIfMatingQueenMove(b, from, to); }
    static bool Castling(TChessboard& b, int target) { return StoreIfMatingMove(b, 4, target, 0); }
    static bool ListMove(TChessboard& b, int from, int to, int kind) { return Move(b, from, to, kind); }
};

// The window's test: only the mates found among the evasions, by castling or
// by a move that uncovers a line piece's check are recorded.
template <> struct CandidateTest<CheckCandidateTest::MateRecordedIndirect> : CandidateTest<CheckCandidateTest::Mate> {
    static bool Castling(TChessboard& b, int target) { return StoreIfMatingMove(b, 4, target, 0); }
    static bool ListMove(TChessboard& b, int from, int to, int kind) { return StoreIfMatingMove(b, from, to, kind); }
};

// Pawn and queen moves without a promotion go by squares, promotions and the
// generated moves with their kind.
template <> struct CandidateTest<CheckCandidateTest::MatingCheck> {
    static constexpr bool kFlightPreTest = false;
    static bool Move(TChessboard& b, int from, int to, int kind) {
        return kind ? IsMatingCheckPromotion(b, from, to, kind) : IsMatingCheckSquares(b, from, to);
    }
    static bool Coords(TChessboard& b, int ff, int fr, int tf, int tr) { return IsMatingCheck(b, ff, fr, tf, tr); }
    static bool Rook(TChessboard& b, int ff, int fr, int tf, int tr, bool) { return Coords(b, ff, fr, tf, tr); }
    static bool Bishop(TChessboard& b, int ff, int fr, int tf, int tr, bool) { return Coords(b, ff, fr, tf, tr); }
    static bool Knight(TChessboard& b, int ff, int fr, int tf, int tr, bool) { return Coords(b, ff, fr, tf, tr); }
    static bool Queen(TChessboard& b, int from, int to) { return IsMatingCheckSquares(b, from, to); }
    static bool Castling(TChessboard& b, int target) { return IsMatingCastlingCheck(b, target); }
    static bool ListMove(TChessboard& b, int from, int to, int kind) {
        return IsMatingCheckPromotion(b, from, to, kind);
    }
};

template <> struct CandidateTest<CheckCandidateTest::MatingCheckRecorded> {
    static constexpr bool kFlightPreTest = false;
    static bool Record(TChessboard& b, bool found, int from, int to, int kind) {
        if (found) b.m_pSearchData->m_MatingMove = MakeMove4(from, to, kind);
        return found;
    }
    static bool Move(TChessboard& b, int from, int to, int kind) {
        return Record(b, IsMatingCheckPromotion(b, from, to, kind), from, to, kind);
    }
    static bool Coords(TChessboard& b, int ff, int fr, int tf, int tr) {
        return IsCheckingMoveWithoutEscape(b, ff, fr, tf, tr);
    }
    static bool Rook(TChessboard& b, int ff, int fr, int tf, int tr, bool) { return Coords(b, ff, fr, tf, tr); }
    static bool Bishop(TChessboard& b, int ff, int fr, int tf, int tr, bool) { return Coords(b, ff, fr, tf, tr); }
    static bool Knight(TChessboard& b, int ff, int fr, int tf, int tr, bool) { return Coords(b, ff, fr, tf, tr); }
    static bool Queen(TChessboard& b, int from, int to) { return Move(b, from, to, 0); }
    static bool Castling(TChessboard& b, int target) { return Record(b, IsMatingCastlingCheck(b, target), 4, target, 0); }
    static bool ListMove(TChessboard& b, int from, int to, int kind) { return Move(b, from, to, kind); }
};

template <> struct CandidateTest<CheckCandidateTest::MateByMoveMaker> {
    static constexpr bool kFlightPreTest = false;
    static bool Move(TChessboard& b, int from, int to, int kind) { return IsMatingWhiteMove(b, from, to, kind); }
    static bool Coords(TChessboard& b, int ff, int fr, int tf, int tr) {
        return IsCheckmatingMove(b, ff, fr, tf, tr);
    }
    static bool Rook(TChessboard& b, int ff, int fr, int tf, int tr, bool) { return Coords(b, ff, fr, tf, tr); }
    static bool Bishop(TChessboard& b, int ff, int fr, int tf, int tr, bool) { return Coords(b, ff, fr, tf, tr); }
    static bool Knight(TChessboard& b, int ff, int fr, int tf, int tr, bool) { return Coords(b, ff, fr, tf, tr); }
    static bool Queen(TChessboard& b, int from, int to) { return Move(b, from, to, 0); }
    static bool Castling(TChessboard& b, int target) { return IsMatingWhiteMove(b, 4, target, 0); }
    static bool ListMove(TChessboard& b, int from, int to, int kind) { return Move(b, from, to, kind); }
};

// The squares a king and a knight on each square reach, as bits.
struct TMateReachTables {
    uint64_t king[64];
    uint64_t knight[64];
};
constexpr TMateReachTables BuildMateReachTables() {
    TMateReachTables t{};
    for (int s = 0; s < 64; ++s)
        for (int df = -2; df <= 2; ++df)
            for (int dr = -2; dr <= 2; ++dr) {
                const int f = (s & 7) + df, r = (s >> 3) + dr;
                if (unsigned(f) > 7 || unsigned(r) > 7) continue;
                const int adf = Abs(df), adr = Abs(dr);
                if ((adf | adr) && adf <= 1 && adr <= 1) t.king[s] |= uint64_t(1) << (r * 8 + f);
                if (adf * adr == 2) t.knight[s] |= uint64_t(1) << (r * 8 + f);
            }
    return t;
}
inline constexpr TMateReachTables kMateReach = BuildMateReachTables();

// Bit d of rays[s][k] set when ray d from s meets the squares of a king on k.
struct TZoneRays {
    uint8_t rays[64][64];
};
constexpr TZoneRays BuildZoneRays() {
    TZoneRays t{};
    for (int s = 0; s < 64; ++s)
        for (int k = 0; k < 64; ++k)
            for (int d = 0; d < 8; ++d)
                if (board_geometry::kRayMasks.ray[s][d] & kMateReach.king[k]) t.rays[s][k] |= 1 << d;
    return t;
}
inline constexpr TZoneRays kZoneRays = BuildZoneRays();

// The line-table direction of the step (df, dr), each of -1, 0 and 1 and not both 0.
constexpr int LineDirection(int df, int dr) {
    return df && dr ? 4 + (df > 0 ? 2 : 0) + (dr > 0 ? 1 : 0) : df ? (df > 0 ? 1 : 0) : (dr > 0 ? 3 : 2);
}
static_assert(LineDirection(-1, 0) == 0 && LineDirection(0, 1) == 3 && LineDirection(-1, 1) == 5 &&
              LineDirection(1, -1) == 6);

using board_geometry::NearestOnRay;

constexpr uint64_t Bit(int s) { return uint64_t(1) << s; }
constexpr uint64_t kFileA = 0x0101010101010101ull, kFileH = kFileA << 7;

// Nothing stands strictly between s and t, which lie on line-table direction d from s.
inline bool ClearAlong(uint64_t occupied, int s, int t, int d) {
    const auto& ray = board_geometry::kRayMasks.ray;
    return !((ray[s][d] ^ ray[t][d]) & ~Bit(t) & occupied);
}

// The squares of `ray`, a ray to higher squares, up to and with its first
// occupied one (all of it when none is), without a branch on an empty ray.
constexpr uint64_t ReachUp(uint64_t ray, uint64_t occupied) {
    const uint64_t bits = ray & occupied;
    return ray & (bits ^ (bits - 1));
}
// The same along a ray to lower squares: down to its highest occupied
// square, with a1 counted as occupied so that an empty ray keeps all its squares.
inline uint64_t ReachDown(uint64_t ray, uint64_t occupied) {
    const uint64_t bits = (ray & occupied) | 1;
    return ray & (uint64_t(0) - (uint64_t(1) << (63 - std::countl_zero(bits))));
}

struct Geometry {
    TChessboard& b;
    const uint8_t* a;
    int king, kf, kr;
    uint64_t occupied, whiteMen, whitePawns;
    // The guards of the black king's squares, read before the candidates of
    // the tests that ask for mate: the squares no black man holds, those one
    // white man guards and those two or more guard, and each slot man's own
    // (written whenever an open square is guarded less than twice, the only
    // time GuardsNow reads them, so left unset here).
    uint64_t open = 0, guardedOnce = 0, guardedTwice = 0;
    uint64_t slotGuards[7];
    // The white men that stand first on a white line man's ray into the
    // king's squares, each with the flights the line would reach were it to
    // step off (the king read as lifted); a man may appear more than once.
    int openings = 0;
    uint8_t openingMan[24];
    uint64_t openingFlights[24];
    // The men of the openings, as bits: most movers are none of them.
    uint64_t openingMen = 0;
    // The white men that stand alone between the black king and a white
    // line man of their line's kind, a man of that kind itself left out: the
    // men whose moves may uncover a check.
    uint64_t screens = 0;
    // Set when ReadGuards has read the screens, as ReadSlotScreens would.
    bool screensRead = false;
    // The squares the black king's lines reach, up to and with the first man on each.
    uint64_t kingReach = 0;
    // The flights that no white man guards now and no line opened through a
    // square left would reach: every plain move must guard them all itself.
    // For each kind (indexed by KindIndex), the squares from which a man of
    // that kind could guard them all, lines read as unblocked; a plain move
    // to any other square leaves a flight, so its candidates are dropped
    // before they are read. Set only when such flights exist; `cover` points
    // to them then, else to a table of every square, so that the read takes
    // no branch (whether a position has free flights is hard to foresee).
    uint64_t freeFlights = 0;
    uint64_t coverFrom[9];
    static constexpr uint64_t kEverySquare[9] = {~uint64_t(0), ~uint64_t(0), ~uint64_t(0),
                                                 ~uint64_t(0), ~uint64_t(0), ~uint64_t(0),
                                                 ~uint64_t(0), ~uint64_t(0), ~uint64_t(0)};
    const uint64_t* cover = kEverySquare;
    static constexpr int KindIndex(uint8_t code) { return (code >> 1) & 15; }
    template <class T> uint64_t CoverFrom(uint8_t code) const {
        if constexpr (T::kFlightPreTest) return cover[KindIndex(code)];
        return ~uint64_t(0);
    }
    // The three square sets are read together, so that the board is loaded once.
    explicit Geometry(TChessboard& node)
        : b(node), a(node.m_aBoard), king(node.BlackKingSquare()), kf(node.m_chBlackKingFile),
          kr(node.m_chBlackKingRank), occupied(board_geometry::OccupiedSquares(node.m_aBoard)),
          whiteMen(occupied & ~board_geometry::BlackSquares(node.m_aBoard)),
          whitePawns(board_geometry::SquaresWithCode(node.m_aBoard, WP)) {}
    // Every square strictly between s, on one of the black king's lines, and the king is empty.
    bool ClearToKing(int s) const { return s == king || ((kingReach >> s) & 1); }
    bool OnKingDiagonal(int f, int r) const { return Abs(kf - f) == Abs(kr - r); }

    // The masks are gathered in locals: a store to a member could not be
    // kept in a register across the byte reads of the board, which may alias it.
    // Without Screens only the king's reach is read, and only along the rays
    // that meet `wanted`.
    template <bool Screens = true> void ReadKingLines(uint64_t wanted = ~uint64_t(0)) {
        const auto& ray = board_geometry::kRayMasks.ray;
        if constexpr (!Screens) {
            // Each wanted ray's reach as ReadKingReach finds it, without the
            // branch on an empty ray: whether one is empty is hard to foresee.
            const uint64_t* r = ray[king];
            uint64_t reach = 0;
            for (int d = 1; d < 8; d += 2)
                if (r[d] & wanted) reach |= ReachUp(r[d], occupied);
            for (int d = 0; d < 8; d += 2)
                if (r[d] & wanted) reach |= ReachDown(r[d], occupied);
            kingReach = reach;
            return;
        }
        const uint8_t* n = b.m_aPieceCounts;
        const bool lines[2] = {n[CNT_WR] + n[CNT_WQ] != 0, n[CNT_WB] + n[CNT_WQ] != 0};
        uint64_t reach = 0, shields = 0;
        for (int d = 0; d < 8; ++d) {
            const bool orthogonal = d < 4;
            const int man = board_geometry::FirstOccupiedOnRay(occupied, king, d);
            reach |= man < 0 ? ray[king][d] : ray[king][d] ^ ray[man][d];
            if (!Screens || !lines[orthogonal ? 0 : 1]) continue;
            if (man < 0 || !IsWhitePiece(a[man]) || (a[man] & (orthogonal ? ROOK : BISHOP))) continue;
            const int behind = board_geometry::FirstOccupiedOnRay(occupied, man, d);
            const uint8_t mask = orthogonal ? 0x48 : 0x44;
            if (behind >= 0 && (a[behind] & mask) == mask) shields |= Bit(man);
        }
        kingReach = reach;
        if (Screens) screens = shields;
    }

    // The screens of ReadKingLines found from the slots' line men instead of
    // the king's eight rays: a man is a screen when it is the first man on the
    // king's ray toward the line man `s` and `s` stands right behind it.
    uint64_t ScreenBefore(int s, uint8_t code) const {
        const int d = board_geometry::kLineTables.direction[king][s];
        if (d < 0) return 0;
        const uint8_t kind = d < 4 ? ROOK : BISHOP;
        if (!(code & kind)) return 0;
        const int man = board_geometry::FirstOccupiedOnRay(occupied, king, d);
        if (man == s || !IsWhitePiece(a[man]) || (a[man] & kind)) return 0;
        return board_geometry::FirstOccupiedOnRay(occupied, man, d) == s ? Bit(man) : 0;
    }

    // The king's reach along all eight rays, as ReadKingLines<false> reads
    // it, without a branch: on a ray to higher squares the squares up to the
    // lowest occupied one, on a ray to lower squares those down to the
    // highest (with a1 counted as occupied there, so that an empty ray keeps
    // all its squares).
    void ReadKingReach() {
        const uint64_t* r = board_geometry::kRayMasks.ray[king];
        uint64_t reach = 0;
        for (int d = 1; d < 8; d += 2) reach |= ReachUp(r[d], occupied);
        for (int d = 0; d < 8; d += 2) reach |= ReachDown(r[d], occupied);
        kingReach = reach;
    }

    // The screens of every slot line man (the slots complete): cheaper than
    // the king's eight rays, as the men are fewer.
    void ReadSlotScreens() {
        const uint8_t* n = b.m_aPieceCounts;
        const uint8_t* slots = b.m_aWhitePieceSquares;
        uint64_t shields = 0;
        for (int k = 0; k < n[CNT_WR] && k < 2; ++k) shields |= ScreenBefore(slots[SLOT_R0 + k], WR);
        for (int k = 0; k < n[CNT_WB] && k < 2; ++k) shields |= ScreenBefore(slots[SLOT_B0 + k], WB);
        if (n[CNT_WQ]) shields |= ScreenBefore(slots[SLOT_Q], WQ);
        screens = shields;
    }

    // Exact guards as the attack test reads them; with the slots incomplete
    // (or a king in check, which White to move never faces) every square
    // counts as guarded twice and no flight is ever taken as free. The read
    // stops when no open square is left, or none guarded less than twice once
    // the short-range men are read: no mover's flights can then be free, and
    // the rest (each man's own guards, the openings, and with them the
    // screens) is read only for a mover with free flights.
    void ReadGuards() {
        const uint64_t zone = kMateReach.king[king];
        open = zone & ~(occupied & ~whiteMen);
        if (!open) return;
        if (!b.m_bSlotsComplete || b.m_chBlackCheck >= 0) {
            guardedOnce = guardedTwice = zone;
            return;
        }
        // Gathered in locals and stored at each way out, as in ReadKingLines.
        // The sets are read only on the open squares, so the squares outside
        // the king's are not masked off.
        uint64_t once = 0, twice = 0;
        auto add = [&](uint64_t guards) {
            twice |= once & guards;
            once |= guards;
            return guards;
        };
        add(kMateReach.king[b.WhiteKingSquare()]);
        const uint64_t pawns = whitePawns;
        add((pawns & ~kFileH) << 9);
        add((pawns & ~kFileA) << 7);
        const uint8_t* n = b.m_aPieceCounts;
        const uint8_t* slots = b.m_aWhitePieceSquares;
        // The union and the twice-guarded squares do not hang on the order of the men.
        for (int k = 0; k < 2; ++k)
            slotGuards[SLOT_N0 + k] = k < n[CNT_WN] ? add(kMateReach.knight[slots[SLOT_N0 + k]]) : 0;
        if (!(open & ~twice)) {
            guardedOnce = once, guardedTwice = twice;
            return;
        }
        // The walks keep their sets in locals: the byte stores of the
        // openings might otherwise alias any member.
        TGuardWalk w{occupied, occupied & ~Bit(king), open};
        for (int k = 0; k < 2; ++k) {
            slotGuards[SLOT_R0 + k] = k < n[CNT_WR] ? add(GuardReach(w, slots[SLOT_R0 + k], 0x0F)) : 0;
            slotGuards[SLOT_B0 + k] = k < n[CNT_WB] ? add(GuardReach(w, slots[SLOT_B0 + k], 0xF0)) : 0;
        }
        slotGuards[SLOT_Q] = n[CNT_WQ] ? add(GuardReach(w, slots[SLOT_Q], 0xFF)) : 0;
        openings = w.count, openingMen = w.men;
        screens = w.shields, screensRead = true;
        guardedOnce = once, guardedTwice = twice;
        const uint64_t unguarded = open & ~once & ~w.opened;
        if (unguarded) ReadCovers(unguarded);
    }

    // The black men that could take a white man on a square whatever White's
    // move was: those off every line from the black king that holds a white
    // line man of the line's kind, so that no move can pin them (a man that
    // lands on such a line behind one of them gives no check along it). Read
    // at the first candidate that passes the flight test: the squares the
    // free pawns and knights take on, and the free line men by kind.
    bool takersRead = false;
    uint64_t stepTakes = 0, orthogonalTakers = 0, diagonalTakers = 0;
    // The free pawns and knights themselves, for the blocks of BlockedFreely.
    uint64_t freePawns = 0, freeKnights = 0;

    [[gnu::noinline]] void ReadTakers() {
        takersRead = true;
        const auto& ray = board_geometry::kRayMasks.ray;
        const uint8_t* n = b.m_aPieceCounts;
        const uint8_t* slots = b.m_aWhitePieceSquares;
        uint64_t pinnable = 0;
        if (b.m_bSlotsComplete) {
            // The king's ray toward each slot line man, when it runs along the man's lines.
            auto line = [&](int s, bool orthogonal, bool diagonal) {
                const int d = board_geometry::kLineTables.direction[king][s];
                if (d >= 0 && (d < 4 ? orthogonal : diagonal)) pinnable |= ray[king][d];
            };
            if (n[CNT_WQ]) line(slots[SLOT_Q], true, true);
            for (int k = 0; k < n[CNT_WR] && k < 2; ++k) line(slots[SLOT_R0 + k], true, false);
            for (int k = 0; k < n[CNT_WB] && k < 2; ++k) line(slots[SLOT_B0 + k], false, true);
        } else {
            const uint64_t whiteOrthogonal = board_geometry::SquaresWithBits(a, 0x48);
            const uint64_t whiteDiagonal = board_geometry::SquaresWithBits(a, 0x44);
            for (int d = 0; d < 8; ++d)
                if (ray[king][d] & (d < 4 ? whiteOrthogonal : whiteDiagonal)) pinnable |= ray[king][d];
        }
        const uint64_t free = occupied & ~whiteMen & ~pinnable & ~Bit(king);
        if (!free) return;
        // The free men are black, so the kind bits alone tell them apart.
        const TKindSquares kinds = ReadKindSquares(a);
        const uint64_t pawns = n[CNT_BP] ? kinds.blackPawns & free : 0;
        freePawns = pawns;
        stepTakes = ((pawns & ~kFileA) >> 9) | ((pawns & ~kFileH) >> 7);
        if (n[CNT_BN]) {
            freeKnights = kinds.knights & free;
            for (uint64_t knights = freeKnights; knights; knights &= knights - 1)
                stepTakes |= kMateReach.knight[std::countr_zero(knights)];
        }
        if (n[CNT_BR] | n[CNT_BQ]) orthogonalTakers = kinds.rooks & free;
        if (n[CNT_BB] | n[CNT_BQ]) diagonalTakers = kinds.bishops & free;
    }

    // The black pawns (the blocked ones left out, as SquaresWithCode reads
    // them) and the squares whose codes hold the knight, the rook and the
    // bishop bit (a queen has both of the last two), in one pass over the
    // board: shifts of each 16-bit lane by 3, 4 and 5 lift those bits to the
    // tops of their bytes, which the byte-mask gather reads.
    struct TKindSquares {
        uint64_t blackPawns, knights, rooks, bishops;
    };
    static TKindSquares ReadKindSquares(const uint8_t* squares) {
        static_assert(KNIGHT == 0x10 && ROOK == 0x08 && BISHOP == 0x04);
#if defined(__SSE2__)
        const __m128i pawn = _mm_set1_epi8(char(BP));
        uint64_t pawns = 0, knights = 0, rooks = 0, bishops = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(squares + 16 * i));
            const int shift = 16 * i;
            pawns |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, pawn)))) << shift;
            knights |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_slli_epi16(v, 3)))) << shift;
            rooks |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_slli_epi16(v, 4)))) << shift;
            bishops |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_slli_epi16(v, 5)))) << shift;
        }
        return {pawns, knights, rooks, bishops};
#else
        return {board_geometry::SquaresWithCode(squares, BP), board_geometry::SquaresWithBits(squares, KNIGHT),
                board_geometry::SquaresWithBits(squares, ROOK), board_geometry::SquaresWithBits(squares, BISHOP)};
#endif
    }

    // A free black man (ReadTakers) could take on `to` once the man on
    // `from` has left it.
    [[gnu::always_inline]] bool TakenFreely(int from, int to) {
        if (!takersRead) ReadTakers();
        if ((stepTakes >> to) & 1) return true;
        return LineManReaches(occupied & ~Bit(from), to, orthogonalTakers, diagonalTakers);
    }

    // The first man on one of the rook rays from x (the squares `occ`
    // occupied) is one of `orthogonal`, or on a bishop ray one of `diagonal`:
    // a line man of those sets reaches x.
    static bool LineManReaches(uint64_t occ, int x, uint64_t orthogonal, uint64_t diagonal) {
        const auto& lines = board_geometry::kLineMasks;
        const auto& ray = board_geometry::kRayMasks.ray;
        if (lines.orthogonal[x] & orthogonal)
            for (int d = 0; d < 4; ++d) {
                if (!(ray[x][d] & orthogonal)) continue;
                const int s = board_geometry::FirstOccupiedOnRay(occ, x, d);
                if (s >= 0 && ((orthogonal >> s) & 1)) return true;
            }
        if (lines.diagonal[x] & diagonal)
            for (int d = 4; d < 8; ++d) {
                if (!(ray[x][d] & diagonal)) continue;
                const int s = board_geometry::FirstOccupiedOnRay(occ, x, d);
                if (s >= 0 && ((diagonal >> s) & 1)) return true;
            }
        return false;
    }

    // A free black man (ReadTakers) other than one taken on `to` could step
    // onto a square strictly between the black king and `to`, once the man
    // on `from` has moved there: a single check along that line is met so.
    // The squares between are empty if the move checks at all; a pawn
    // pushes there (a promotion is a move too), a knight jumps, a line man
    // slides over the squares left empty after the move. Black cannot take
    // en passant after a piece's move.
    bool BlockedFreely(int from, int to) {
        if (!takersRead) ReadTakers();
        const auto& ray = board_geometry::kRayMasks.ray;
        const int d = board_geometry::kLineTables.direction[king][to];
        if (d < 0) return false;
        const uint64_t between = (ray[king][d] ^ ray[to][d]) & ~Bit(to);
        if (!between) return false;
        const uint64_t kept = ~Bit(to), after = (occupied & ~Bit(from)) | Bit(to);
        const uint64_t step = ((freePawns & kept) >> 8) & ~after;
        if ((step | (((step & 0x0000FF0000000000ull) >> 8) & ~after)) & between) return true;
        for (uint64_t knights = freeKnights & kept; knights; knights &= knights - 1)
            if (kMateReach.knight[std::countr_zero(knights)] & between) return true;
        const uint64_t orthogonal = orthogonalTakers & kept, diagonal = diagonalTakers & kept;
        if (!(orthogonal | diagonal)) return false;
        for (uint64_t rest = between; rest; rest &= rest - 1)
            if (LineManReaches(after, std::countr_zero(rest), orthogonal, diagonal)) return true;
        return false;
    }

    void ReadCovers(uint64_t flights) {
        const auto& lines = board_geometry::kLineMasks;
        uint64_t orthogonal = ~flights, diagonal = ~flights, either = ~flights;
        uint64_t knight = ~uint64_t(0);
        for (uint64_t rest = flights; rest; rest &= rest - 1) {
            const int f = std::countr_zero(rest);
            const uint64_t o = lines.orthogonal[f], d = lines.diagonal[f];
            orthogonal &= o;
            diagonal &= d;
            either &= o | d;
            knight &= kMateReach.knight[f];
        }
        // A line man standing on a free flight leaves it to the king; a
        // knight guards no square it stands on. The king's and the pawns'
        // moves are left to the flight test.
        coverFrom[KindIndex(WQ)] = either;
        coverFrom[KindIndex(WR)] = orthogonal;
        coverFrom[KindIndex(WB)] = diagonal;
        coverFrom[KindIndex(WN)] = knight;
        coverFrom[KindIndex(WP)] = ~uint64_t(0);
        coverFrom[KindIndex(WK)] = ~uint64_t(0);
        freeFlights = flights;
        cover = coverFrom;
    }

    // What the line men's walks of ReadGuards gather besides their guards:
    // the openings, the flights they open and the screens.
    struct TGuardWalk {
        uint64_t occupied, withoutKing, open;
        uint64_t opened = 0, shields = 0, men = 0;
        int count = 0;
    };

    // The squares the line man on s reaches along the line-table directions
    // `kinds` that meet the king's squares, up to and with the first man on
    // each. A white first man is noted with the flights beyond it, and as a
    // screen (as ReadSlotScreens finds them) when the king stands next on
    // the ray and the man lacks the line's kind.
    uint64_t GuardReach(TGuardWalk& w, int s, unsigned kinds) {
        // Most men's lines miss the king's squares altogether; the others meet them along one to three rays.
        const unsigned rays = kZoneRays.rays[s][king] & kinds;
        if (!rays) return 0;
        const auto& ray = board_geometry::kRayMasks.ray;
        uint64_t reach = 0;
        for (unsigned rest = rays; rest; rest &= rest - 1) {
            const int d = std::countr_zero(rest);
            const int stop = board_geometry::FirstOccupiedOnRay(w.occupied, s, d);
            if (stop < 0) {
                reach |= ray[s][d];
                continue;
            }
            reach |= ray[s][d] ^ ray[stop][d];
            if (!IsWhitePiece(a[stop])) continue;
            // The king read as lifted.
            const int next = board_geometry::FirstOccupiedOnRay(w.withoutKing, stop, d);
            if (((ray[stop][d] >> king) & 1) && (next < 0 || ((ray[king][d] >> next) & 1)) &&
                !(a[stop] & (d < 4 ? ROOK : BISHOP)))
                w.shields |= Bit(stop);
            const uint64_t beyond = (next < 0 ? ray[stop][d] : ray[stop][d] ^ ray[next][d]) & w.open;
            if (beyond) {
                openingMan[w.count] = uint8_t(stop);
                openingFlights[w.count++] = beyond;
                w.men |= Bit(stop);
                w.opened |= beyond;
            }
        }
        return reach;
    }
};

// The squares a white pawn on s guards.
constexpr uint64_t PawnGuards(int s) { return ((Bit(s) & ~kFileA) << 7) | ((Bit(s) & ~kFileH) << 9); }

// The man `code` standing on `to` guards f, the squares in `occupied` blocking its lines.
inline bool GuardsAfterMove(uint8_t code, int to, int f, uint64_t occupied) {
    if (code == WN) return (kMateReach.knight[to] >> f) & 1;
    if (code == WP) return (PawnGuards(to) >> f) & 1;
    if (code == WK) return (kMateReach.king[to] >> f) & 1;
    const int d = board_geometry::kLineTables.direction[to][f];
    if (d < 0 || !(code & (d < 4 ? ROOK : BISHOP))) return false;
    return ClearAlong(occupied, to, f, d);
}

// The first slot of each piece kind, by Geometry::KindIndex (a table, not a
// chain of tests: the kind of the next mover is hard to foresee).
constexpr uint8_t kFirstSlot[16] = {0, 0, SLOT_B0, 0, SLOT_R0, 0, SLOT_Q, 0, SLOT_N0, 0, 0, 0, 0, 0, 0, 0};
static_assert(kFirstSlot[Geometry::KindIndex(WQ)] == SLOT_Q && kFirstSlot[Geometry::KindIndex(WR)] == SLOT_R0 &&
              kFirstSlot[Geometry::KindIndex(WB)] == SLOT_B0 && kFirstSlot[Geometry::KindIndex(WN)] == SLOT_N0);

// The black king's squares that the white man `code` on `from` guards now.
inline uint64_t GuardsNow(const Geometry& g, int from, uint8_t code) {
    if (code == WP) return PawnGuards(from);
    if (code == WK) return kMateReach.king[from];
    const uint8_t* slots = g.b.m_aWhitePieceSquares;
    const int base = kFirstSlot[Geometry::KindIndex(code)];
    return g.slotGuards[slots[base] == from ? base : base + 1];
}

// The flight pre-test of one white man's plain moves (no promotion, en
// passant or castling): a move after which the black king can still step
// somewhere cannot mate. A flight that no other white man guards now stays
// free unless the mover guards it from its new square or a white line opens
// onto it through the square left. The king is read as lifted, which finds
// every guard through its square (a line through the king that misses the
// square left would check it now, and Black is not in check). `flights`
// holds the flights the mover's moves may leave free: no other man guards
// them and no line runs onto them through the square left (a line that the
// mover's new square would block counts as open).
struct Mover {
    int from = 0;
    uint8_t code = 0;
    uint64_t flights = 0, vacated = 0, cover = ~uint64_t(0);
};

template <class T> Mover MoverOf(const Geometry& g, int from, uint8_t code) {
    Mover m;
    if constexpr (T::kFlightPreTest) {
        m.from = from;
        m.code = code;
        m.vacated = g.occupied & ~(Bit(from) | Bit(g.king));
        uint64_t flights = g.open & ~g.guardedTwice;
        if (flights) {
            flights &= ~g.guardedOnce | GuardsNow(g, from, code);
            if ((g.openingMen >> from) & 1)
                for (int i = 0; i < g.openings; ++i)
                    if (g.openingMan[i] == from) flights &= ~g.openingFlights[i];
        }
        m.flights = flights;
        m.cover = g.CoverFrom<T>(code);
    }
    return m;
}

// True when the mover's move to `to` surely does not mate.
inline bool FlightLeft(const Mover& m, int to) {
    if (!m.flights) return false;
    if (!((m.cover >> to) & 1)) return true;
    switch (m.code) {
    case WN: return (m.flights & ~kMateReach.knight[to]) != 0;
    case WP: return (m.flights & ~PawnGuards(to)) != 0;
    case WK: return (m.flights & ~kMateReach.king[to]) != 0;
    default: break;
    }
    const uint64_t after = m.vacated | Bit(to);
    for (uint64_t rest = m.flights; rest; rest &= rest - 1) {
        const int f = std::countr_zero(rest);
        if (f == to || !GuardsAfterMove(m.code, to, f, after)) return true;
    }
    return false;
}

// A plain move of a man that screens no line to the black king checks, if
// at all, only from its new square: true when a free black man may take it
// there, so that the move does not mate.
template <class T> bool TakenAfterMove(Geometry& g, int from, int to) {
    if constexpr (T::kFlightPreTest) return !((g.screens >> from) & 1) && g.TakenFreely(from, to);
    return false;
}

// A line man's plain check, given by a man that screens no line to the
// black king, is a single check: true when a free black man may step
// between, so that the move does not mate.
template <class T> bool BlockedAfterMove(Geometry& g, int from, int to) {
    if constexpr (T::kFlightPreTest) return !((g.screens >> from) & 1) && g.BlockedFreely(from, to);
    return false;
}

// Both pre-tests for a single plain move: a flight left, or the man taken.
template <class T> bool DroppedUnmade(Geometry& g, int from, int to, uint8_t code) {
    if constexpr (T::kFlightPreTest)
        return !((g.CoverFrom<T>(code) >> to) & 1) || FlightLeft(MoverOf<T>(g, from, code), to) ||
               TakenAfterMove<T>(g, from, to);
    return false;
}

// A man's flight test, read at its first candidate: many men's candidates
// all fail the geometric tests before it, and then it is never read.
template <class T> struct LazyMover {
    const Geometry& g;
    int from;
    uint8_t code;
    bool read = false;
    Mover m{};
    const Mover& Get() {
        if (!read) m = MoverOf<T>(g, from, code), read = true;
        return m;
    }
};

// The candidate's test once the flight and take pre-tests have passed it:
// out of line, as most candidates never get here, and the callers' loops
// need not keep the registers of the make.
template <class T> [[gnu::noinline]] bool TestCheck(Geometry& g, int from, int to, uint8_t code) {
    if (code != WN && BlockedAfterMove<T>(g, from, to)) return false;
    TChessboard& b = g.b;
    const int ff = from & 7, fr = from >> 3, tf = to & 7, tr = to >> 3;
    // Only a screen's move may uncover a second check.
    const bool mayUncover = (g.screens >> from) & 1;
    switch (code) {
    case WQ: return T::Queen(b, from, to);
    case WR: return T::Rook(b, ff, fr, tf, tr, mayUncover);
    case WB: return T::Bishop(b, ff, fr, tf, tr, mayUncover);
    default: return T::Knight(b, ff, fr, tf, tr, mayUncover);
    }
}

// The candidate's test, after the pre-tests of the tests that ask for mate.
// In its callers' loops: a call per candidate, most of them dropped at once,
// cost more than the pre-tests themselves.
template <class T>
[[gnu::always_inline]] inline bool TryCheck(Geometry& g, LazyMover<T>& mover, int from, int to, uint8_t code) {
    if (FlightLeft(mover.Get(), to) || TakenAfterMove<T>(g, from, to)) return false;
    return TestCheck<T>(g, from, to, code);
}

// The move of `code` from `from` to `to` (promoting to `kind`, a piece kind
// or 0) might check the black king: the piece on its new square stands on a
// king line of its kind or a jump from it, or the man is a screen, so that a
// line may open through the square left; a pawn's move always might.
// Lines are read as unblocked. A move that gives no check cannot mate, and
// most evasions of a white king in check give none.
inline bool MayCheck(const Geometry& g, int from, int to, int kind, uint8_t code) {
    const auto& lines = board_geometry::kLineMasks;
    const uint64_t orthogonal = lines.orthogonal[g.king], diagonal = lines.diagonal[g.king];
    if ((g.screens >> from) & 1) return true;
    const uint8_t piece = kind ? uint8_t(kind) : uint8_t(code & KIND_MASK);
    if (piece == KNIGHT) return (kMateReach.knight[to] >> g.king) & 1;
    if (piece == PAWN) return true;
    return (((piece & ROOK) ? orthogonal : 0) | ((piece & BISHOP) ? diagonal : 0)) >> to & 1;
}

// White, in check, has an evasion that might check, or an en passant
// capture: read from the men's lines alone (blocks and pins ignored), so a
// false answer is exact. Only a screen's move may uncover a check, and in a
// double check only the king moves. Otherwise a man must land on the checker
// or between it and the white king: a pawn there always counts, as does a
// screen, and any other piece must land on a square its kind checks from.
// A piece's landing square must also be one from which its kind could guard
// every free flight, as the flight pre-test asks of each plain move (all
// squares before the guards are read). The slots are complete and the
// screens read.
template <class T> bool EvasionMayCheck(const Geometry& g) {
    const TChessboard& b = g.b;
    const uint64_t screens = g.screens;
    const auto& lines = board_geometry::kLineMasks;
    const uint64_t orthogonal = lines.orthogonal[g.king], diagonal = lines.diagonal[g.king];
    const uint64_t kingLines = orthogonal | diagonal;
    const int whiteKing = b.WhiteKingSquare();
    if ((screens >> whiteKing) & 1) return true;
    const int checker = b.m_chWhiteCheck;
    if (checker >= 64) return false;
    const TMove& last = b.m_LastMove;
    const uint64_t pawns = g.whitePawns;
    if (b.m_pPrev && last.from == last.to + 16 && g.a[last.to] == BP &&
        (pawns & (((Bit(last.to) & ~kFileA) >> 1) | ((Bit(last.to) & ~kFileH) << 1))))
        return true;
    const auto& ray = board_geometry::kRayMasks.ray;
    uint64_t targets = Bit(checker);
    const int d = board_geometry::kLineTables.direction[whiteKing][checker];
    if (d >= 0) targets |= ray[whiteKing][d] ^ ray[checker][d];
    const uint64_t empty = ~g.occupied, pushes = (pawns << 8) & empty;
    if (((pushes | ((pushes & 0x0000000000FF0000ull) << 8)) & empty & targets) |
        (((pawns & ~kFileH) << 9 | (pawns & ~kFileA) << 7) & Bit(checker)))
        return true;
    const uint8_t* n = b.m_aPieceCounts;
    const uint8_t* slots = b.m_aWhitePieceSquares;
    // The landing squares a man on s may check from, by the lines of its kind.
    auto lands = [&](int s, uint64_t reach, uint64_t checks) {
        return (reach & targets & (((screens >> s) & 1) ? ~uint64_t(0) : checks)) != 0;
    };
    for (int k = 0; k < n[CNT_WN] && k < 2; ++k) {
        const int s = slots[SLOT_N0 + k];
        if (lands(s, kMateReach.knight[s] & g.CoverFrom<T>(WN), kMateReach.knight[g.king])) return true;
    }
    for (int k = 0; k < n[CNT_WR] && k < 2; ++k) {
        const int s = slots[SLOT_R0 + k];
        if (lands(s, lines.orthogonal[s] & g.CoverFrom<T>(WR), orthogonal)) return true;
    }
    for (int k = 0; k < n[CNT_WB] && k < 2; ++k) {
        const int s = slots[SLOT_B0 + k];
        if (lands(s, lines.diagonal[s] & g.CoverFrom<T>(WB), diagonal)) return true;
    }
    if (n[CNT_WQ]) {
        const int s = slots[SLOT_Q];
        if (lands(s, (lines.orthogonal[s] | lines.diagonal[s]) & g.CoverFrom<T>(WQ), kingLines)) return true;
    }
    return false;
}

// The listed moves in order; the plain ones pass the flight pre-test first.
// A man's moves come together, so its flight test is built once for them.
template <class T> bool TryList(Geometry& g, const TMove* list, int count) {
    Mover mover;
    int moverFrom = -1;
    for (int i = 0; i < count; ++i) {
        const int from = list[i].from, to = list[i].to, kind = list[i].Kind();
        const uint8_t code = g.a[from];
        const bool enPassant = code == WP && !g.a[to] && ((from ^ to) & 7);
        const bool castling = code == WK && Abs((to & 7) - (from & 7)) == 2;
        if constexpr (T::kFlightPreTest) {
            // En passant (two squares left) and castling (a rook's check) are always made.
            if (!enPassant && !castling && !MayCheck(g, from, to, kind, code)) continue;
            if (!kind && !enPassant && !castling) {
                if (!((g.CoverFrom<T>(code) >> to) & 1)) continue;
                if (from != moverFrom) mover = MoverOf<T>(g, from, code), moverFrom = from;
                if (FlightLeft(mover, to) || TakenAfterMove<T>(g, from, to)) continue;
            }
        }
        if (T::ListMove(g.b, from, to, kind)) return true;
    }
    return false;
}

template <class T> bool KingChecks(Geometry& g) {
    TChessboard& b = g.b;
    const uint8_t* a = g.a;
    if (a[7] == WR && !a[5] && !a[6] && CastlingRightKept(b, 4, 7) && g.kf == 5) {
        bool open = true;
        for (int r = 1; r < g.kr && open; ++r) open = !a[r * 8 + 5];
        if (open && !IsSquareAttackedByBlack(b, 6, 0) && !IsSquareAttackedByBlack(b, 5, 0) && T::Castling(b, 6))
            return true;
    }
    if (a[0] == WR && !a[1] && !a[2] && !a[3] && CastlingRightKept(b, 4, 0) && g.kf == 3) {
        bool open = true;
        for (int r = 1; r < g.kr && open; ++r) open = !a[r * 8 + 3];
        if (open && !IsSquareAttackedByBlack(b, 3, 0) && !IsSquareAttackedByBlack(b, 2, 0) && T::Castling(b, 2))
            return true;
    }
    return false;
}

// The squares from which a knight, bishop, rook or queen on s could check and
// leave no free flight: its candidates lie on its lines and the king's (a
// knight's: one jump from both), and only those that could guard every free
// flight (`cover`, the man's kind's CoverFrom) are kept. With none, each of
// its checks would fail the flight test.
inline uint64_t CoveringCheckSquares(const Geometry& g, int s, uint8_t code, uint64_t cover) {
    const auto& lines = board_geometry::kLineMasks;
    if (code == WN) return cover & kMateReach.knight[s] & kMateReach.knight[g.king] & ~g.whiteMen;
    const int k = g.king;
    const uint64_t kingLines = (code & ROOK ? lines.orthogonal[k] : 0) | (code & BISHOP ? lines.diagonal[k] : 0);
    const uint64_t manLines = (code & ROOK ? lines.orthogonal[s] : 0) | (code & BISHOP ? lines.diagonal[s] : 0);
    return cover & kingLines & manLines;
}

// The last move was a black pawn's double step ending beside (file + side, 4).
bool BlackDoubleStepBeside(const TChessboard& b, int s, int side) {
    const TMove& last = b.m_LastMove;
    return b.m_pPrev && last.to == s + side && last.from == last.to + 16 && b.m_aBoard[last.to] == BP;
}

template <class T> bool PromotionChecks(Geometry& g, int s, int to) {
    TChessboard& b = g.b;
    int f = s & 7, tf = to & 7;
    if (MoveExposesWhiteKing(b, f, 6, tf, 7)) return false;
    // The pawn's own square counts as empty in the walks to the king.
    uint8_t* a = b.m_aBoard;
    a[s] = 0;
    int line = 0; // 1 orthogonal, 2 diagonal
    if (g.kr == 7) line = LineIsClear(a, to, g.king) ? 1 : 0;
    else if (g.kf == tf) line = LineIsClear(a, to, g.king) ? 1 : 0;
    else if (Abs(g.kf - tf) == Abs(g.kr - 7)) line = LineIsClear(a, to, g.king) ? 2 : 0;
    a[s] = WP;
    if (line) {
        if (T::Move(b, s, to, PROMO_QUEEN)) return true;
        if (T::Move(b, s, to, line == 1 ? PROMO_ROOK : PROMO_BISHOP)) return true;
    }
    return Abs(g.kf - tf) * Abs(g.kr - 7) == 2 && T::Move(b, s, to, PROMO_KNIGHT);
}

template <class T> bool PawnChecks(Geometry& g, int s) {
    TChessboard& b = g.b;
    const uint8_t* a = g.a;
    int f = s & 7, r = s >> 3;
    if (r == 4) {
        const TMove& last = b.m_LastMove;
        int bf = last.to & 7;
        if (b.m_pPrev && last.from - last.to == 16 && a[last.to] == BP && (last.to >> 3) == 4 && Abs(bf - f) == 1) {
            int pawn = last.to;
            bool opens = g.OnKingDiagonal(pawn & 7, pawn >> 3) || g.kr == 4;
            if (opens && T::Coords(b, f, r, bf, 5)) return true;
        }
    }
    if (g.kr - r == 2) {
        if (Abs(g.kf - f) == 1 && !a[s + 8]) {
            if (!DroppedUnmade<T>(g, s, s + 8, WP) && T::Move(b, s, s + 8, 0)) return true;
        } else {
            if (g.kf == f) {
                if (f > 0 && IsBlackPiece(a[s + 7]) && !DroppedUnmade<T>(g, s, s + 7, WP) && T::Move(b, s, s + 7, 0))
                    return true;
                if (f < 7 && IsBlackPiece(a[s + 9]) && !DroppedUnmade<T>(g, s, s + 9, WP) && T::Move(b, s, s + 9, 0))
                    return true;
            }
            if (Abs(g.kf - f) == 2) {
                int t = s + 8 + (g.kf - f) / 2;
                if (IsBlackPiece(a[t]) && !DroppedUnmade<T>(g, s, t, WP) && T::Coords(b, f, r, t & 7, t >> 3)) return true;
            }
            if (r == 4) {
                if ((g.kf == f || g.kf == f + 2) && f < 7 && BlackDoubleStepBeside(b, s, 1) && T::Move(b, s, s + 9, 0))
                    return true;
                if ((g.kf == f || g.kf == f - 2) && f > 0 && BlackDoubleStepBeside(b, s, -1) && T::Move(b, s, s + 7, 0))
                    return true;
            }
        }
    }
    if (g.kr - r == 3 && r == 1 && Abs(g.kf - f) == 1 && !a[s + 8] && !a[s + 16] && !DroppedUnmade<T>(g, s, s + 16, WP) &&
        T::Move(b, s, s + 16, 0))
        return true;
    if (r == 6) {
        if (!a[s + 8] && PromotionChecks<T>(g, s, s + 8)) return true;
        if (f > 0 && IsBlackPiece(a[s + 7]) && PromotionChecks<T>(g, s, s + 7)) return true;
        if (f < 7 && IsBlackPiece(a[s + 9]) && PromotionChecks<T>(g, s, s + 9)) return true;
    }
    return false;
}

template <class T> bool BishopChecks(Geometry& g, int s) {
    const uint8_t* a = g.a;
    int f = s & 7, r = s >> 3;
    // A bishop of the other colour has no square on the king's diagonals.
    if (!CoveringCheckSquares(g, s, WB, g.CoverFrom<T>(WB))) return false;
    int dx = Abs(g.kf - f), dy = Abs(g.kr - r), sx = Sign(g.kf - f), sy = Sign(g.kr - r);
    const auto& ray = board_geometry::kRayMasks.ray;
    if (dx == dy) {
        int x = board_geometry::FirstOccupiedOnRay(g.occupied, s, LineDirection(sx, sy));
        LazyMover<T> mover{g, s, WB};
        return x >= 0 && x != g.king && IsBlackPiece(a[x]) && g.ClearToKing(x) && TryCheck<T>(g, mover, s, x, WB);
    }
    LazyMover<T> mover{g, s, WB};
    int rays[2];
    if (dy < dx) rays[0] = LineDirection(sx, -1), rays[1] = LineDirection(sx, 1);
    else rays[0] = LineDirection(-1, sy), rays[1] = LineDirection(1, sy);
    // Each ray ends at its first square that is occupied or on one of the
    // king's diagonals; only the latter is a candidate.
    const uint64_t kingDiagonals = board_geometry::kLineMasks.diagonal[g.king] | Bit(g.king);
    for (const int d : rays) {
        const uint64_t stops = ray[s][d] & (g.occupied | kingDiagonals);
        if (!stops) continue;
        const int t = NearestOnRay(stops, d);
        if ((kingDiagonals >> t) & 1 && !IsWhitePiece(a[t]) && g.ClearToKing(t) && TryCheck<T>(g, mover, s, t, WB))
            return true;
    }
    return false;
}

template <class T> bool RookChecks(Geometry& g, int s) {
    const uint8_t* a = g.a;
    if (!CoveringCheckSquares(g, s, WR, g.CoverFrom<T>(WR))) return false;
    int f = s & 7, r = s >> 3;
    if (f == g.kf || r == g.kr) {
        int x = board_geometry::FirstOccupiedOnRay(g.occupied, s, LineDirection(Sign(g.kf - f), Sign(g.kr - r)));
        LazyMover<T> mover{g, s, WR};
        return x >= 0 && x != g.king && IsBlackPiece(a[x]) && g.ClearToKing(x) && TryCheck<T>(g, mover, s, x, WR);
    }
    LazyMover<T> mover{g, s, WR};
    for (int t : {g.kr * 8 + f, r * 8 + g.kf}) {
        if (IsWhitePiece(a[t]) || !ClearAlong(g.occupied, s, t, board_geometry::kLineTables.direction[s][t]) ||
            !g.ClearToKing(t))
            continue;
        if (TryCheck<T>(g, mover, s, t, WR)) return true;
    }
    return false;
}

template <class T> bool QueenChecks(Geometry& g, int q) {
    TChessboard& b = g.b;
    const uint8_t* a = g.a;
    int16_t entry = g_aQueenLineIndex[g.king * 64 + q];
    if (entry == -1) return false;
    if (!CoveringCheckSquares(g, q, WQ, g.CoverFrom<T>(WQ))) return false;
    LazyMover<T> mover{g, q, WQ};
    const auto& ray = board_geometry::kRayMasks.ray;
    if (entry & QUEEN_LINE_ALIGNED) {
        // The men strictly between the queen and the king, from the occupied squares.
        const int d = board_geometry::kLineTables.direction[q][g.king];
        const uint64_t men = (ray[q][d] ^ ray[g.king][d]) & ~Bit(g.king) & g.occupied;
        const int blocker = std::countr_zero(men);
        if (men && !(men & (men - 1)) && IsBlackPiece(a[blocker]) &&
            !MoveExposesWhiteKing(b, q & 7, q >> 3, blocker & 7, blocker >> 3) &&
            !FlightLeft(mover.Get(), blocker) && !TakenAfterMove<T>(g, q, blocker) &&
            !BlockedAfterMove<T>(g, q, blocker) && T::Move(b, q, blocker, 0))
            return true;
    }
    // The list runs ray by ray outward from the queen: a square is a
    // candidate when the queen reaches it (nothing between, no white man on
    // it) and the king's line to it is clear, which both reaches answer. The
    // list leaves out the line through the queen and the king, so the reach
    // does too (of it only the one blocker could be met); the reach is read
    // only along the rays that hold a wanted square.
    const auto& lines = board_geometry::kLineMasks;
    uint64_t wanted = g.kingReach & ~g.whiteMen & g.CoverFrom<T>(WQ) & (lines.orthogonal[q] | lines.diagonal[q]);
    if (entry & QUEEN_LINE_ALIGNED) wanted &= ~ray[q][board_geometry::kLineTables.direction[q][g.king]];
    if (!wanted) return false;
    uint64_t candidates = 0;
    const uint64_t* r = ray[q];
    for (int d = 1; d < 8; d += 2)
        if (r[d] & wanted) candidates |= ReachUp(r[d], g.occupied);
    for (int d = 0; d < 8; d += 2)
        if (r[d] & wanted) candidates |= ReachDown(r[d], g.occupied);
    candidates &= wanted;
    // The walk ends with the last candidate, and a lone one left needs no list.
    const uint8_t* list = g_pQueenLineSquares + (uint16_t(entry) & 0x7FFF);
    for (int i = 1; candidates && i <= list[0]; ++i) {
        const int t = candidates & (candidates - 1) ? list[i] & 63 : std::countr_zero(candidates);
        if (!((candidates >> t) & 1)) continue;
        candidates &= ~Bit(t);
        if (TryCheck<T>(g, mover, q, t, WQ)) return true;
    }
    return false;
}

template <class T> bool KnightChecks(Geometry& g, int s) {
    // The squares a knight checks from are those one jump from both the knight and the king.
    if (!CoveringCheckSquares(g, s, WN, g.CoverFrom<T>(WN))) return false;
    int f = s & 7, r = s >> 3;
    int c[2][2];
    const int n = KnightCheckSquares(f, r, g.kf, g.kr, c);
    if (n == 0) return false;
    LazyMover<T> mover{g, s, WN};
    for (int i = 0; i < n; ++i) {
        int x = c[i][0], y = c[i][1];
        if (OnBoard(x, y) && !IsWhitePiece(g.a[y * 8 + x]) && TryCheck<T>(g, mover, s, y * 8 + x, WN)) return true;
    }
    return false;
}

// Tests of the kind bits, not a switch: the men come in square order, so the
// kind of the next one is hard to foresee, and the switch's table jump, one
// per man, mispredicted more than these few bit tests do. The king, pawn and
// knight bits belong to one kind each; a queen has the rook and bishop bits.
template <class T> bool DirectChecks(Geometry& g, int s, uint8_t code) {
    if (code & PAWN) return PawnChecks<T>(g, s);
    if (code & KNIGHT) return KnightChecks<T>(g, s);
    if (code & ROOK) return (code & BISHOP) ? QueenChecks<T>(g, s) : RookChecks<T>(g, s);
    if (code & BISHOP) return BishopChecks<T>(g, s);
    if (code & KING) return s == 4 && KingChecks<T>(g);
    return false;
}

// Moves of a piece that stands between the black king and a white line piece.
template <class T> bool DiscoveredChecks(Geometry& g, int s, uint8_t code) {
    if (!(g.screens & Bit(s))) return false;
    const int f = s & 7, r = s >> 3;
    TMove list[32];
    int n = 0;
    switch (code) {
    case WK: n = WhiteKingMoves(g.b, f, r, list); break;
    case WP: n = GenerateWhitePawnMovesNearKing(g.b, f, r, list); break;
    case WB: n = GenerateBishopLineMoves(g.b, s, list); break;
    case WR: n = GenerateRookLineMoves(g.b, s, list); break;
    case WN: n = GenerateKnightMoves(g.b, f, r, list); break;
    default: break;
    }
    return TryList<T>(g, list, n);
}

// With a free flight (so the slots are complete and the guards read), the
// white men that have something to try, in place of every white man: the
// pawns on the seventh rank, those on the fifth beside a black pawn that has
// just made its double step (en passant), the king on e1 (castling), the men
// that may check (CoveringCheckSquares) and the screens. The rest would try nothing.
// The king's reach is read only for the line men among them; the screens
// come with the guards.
template <class T> uint64_t MenWithCandidates(Geometry& g, bool allPieces) {
    const uint8_t* n = g.b.m_aPieceCounts;
    const uint8_t* slots = g.b.m_aWhitePieceSquares;
    const uint64_t* cover = g.coverFrom;
    uint64_t men = g.whitePawns & 0x00FF000000000000ull, lineMen = 0;
    const TMove& last = g.b.m_LastMove;
    if (g.b.m_pPrev && last.from == last.to + 16 && (last.to >> 3) == 4 && g.a[last.to] == BP)
        men |= g.whitePawns & (((Bit(last.to) & ~kFileA) >> 1) | ((Bit(last.to) & ~kFileH) << 1));
    uint64_t checkSquares = 0;
    auto lineMan = [&](int s, uint8_t code) {
        const uint64_t squares = CoveringCheckSquares(g, s, code, cover[Geometry::KindIndex(code)]);
        if (squares) lineMen |= Bit(s), checkSquares |= squares;
    };
    if (allPieces) {
        for (int k = 0; k < n[CNT_WR] && k < 2; ++k) lineMan(slots[SLOT_R0 + k], WR);
        for (int k = 0; k < n[CNT_WB] && k < 2; ++k) lineMan(slots[SLOT_B0 + k], WB);
        if (n[CNT_WQ]) lineMan(slots[SLOT_Q], WQ);
        for (int k = 0; k < n[CNT_WN] && k < 2; ++k) {
            const int s = slots[SLOT_N0 + k];
            if (CoveringCheckSquares(g, s, WN, cover[Geometry::KindIndex(WN)])) men |= Bit(s);
        }
        if (g.a[4] == WK) men |= Bit(4);
    }
    // The line men's tries read the king's reach only on their check squares.
    if (lineMen) g.ReadKingLines<false>(checkSquares);
    return men | lineMen | g.screens;
}

} // namespace

uint8_t AnalyseBlackKingZone(const TChessboard& b, uint8_t& bPairOnDiagonal, uint8_t& bThreeInRank) {
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    const uint8_t* slots = b.m_aWhitePieceSquares;
    const int king = b.BlackKingSquare();
    const uint64_t zone = kMateReach.king[king], occupied = board_geometry::OccupiedSquares(a);
    const auto& ray = board_geometry::kRayMasks.ray;
    // The squares a slot's line man reaches into the zone along its kind's
    // rays, up to and with the first man (the black king blocks too).
    auto lineReach = [&](int s, unsigned kinds) {
        uint64_t reach = 0;
        for (unsigned rest = kZoneRays.rays[s][king] & kinds; rest; rest &= rest - 1) {
            const int d = std::countr_zero(rest);
            const int stop = board_geometry::FirstOccupiedOnRay(occupied, s, d);
            reach |= stop < 0 ? ray[s][d] : ray[s][d] ^ ray[stop][d];
        }
        return reach;
    };
    const uint64_t pawns = board_geometry::SquaresWithCode(a, WP);
    uint64_t attacked = kMateReach.king[b.WhiteKingSquare()] | ((pawns & ~kFileH) << 9) | ((pawns & ~kFileA) << 7);
    for (int i = 0; i < n[CNT_WR] && i < 2; ++i) attacked |= lineReach(slots[SLOT_R0 + i], 0x0F);
    for (int i = 0; i < n[CNT_WB] && i < 2; ++i) attacked |= lineReach(slots[SLOT_B0 + i], 0xF0);
    for (int i = 0; i < n[CNT_WN] && i < 2; ++i) attacked |= kMateReach.knight[slots[SLOT_N0 + i]];
    const uint64_t flights = zone & ~board_geometry::BlackSquares(a) & ~attacked;
    const int count = std::popcount(flights);
    if (count == 2) {
        const int f = std::countr_zero(flights), h = 63 - std::countl_zero(flights);
        bPairOnDiagonal = Abs((f & 7) - (h & 7)) == Abs((f >> 3) - (h >> 3));
    } else if (count == 3) {
        // The king stands off the edges, so the rank above or below it holds three of its squares.
        const uint64_t above = zone & (uint64_t(0xFF) << (8 * ((king >> 3) + 1)));
        const uint64_t below = zone & (uint64_t(0xFF) << (8 * ((king >> 3) - 1)));
        bThreeInRank = flights == above || flights == below;
    }
    return uint8_t(count);
}

template <CheckCandidateTest Test> uint8_t SearchCheckingCandidates(TChessboard& b) {
    using T = CandidateTest<Test>;
    if (b.m_chWhiteCheck >= 0) {
        Geometry g(b);
        // Without a check among the evasions there is nothing to make: asked
        // before the guards are read, and again with the free flights. With
        // the slots incomplete any man on the black king's lines counts as a
        // screen.
        if constexpr (T::kFlightPreTest) {
            if (b.m_bSlotsComplete) {
                g.ReadSlotScreens();
                if (!EvasionMayCheck<T>(g)) return 0;
            }
            g.ReadGuards();
            if (!b.m_bSlotsComplete)
                g.screens = board_geometry::kLineMasks.orthogonal[g.king] | board_geometry::kLineMasks.diagonal[g.king];
            else if (g.freeFlights && !EvasionMayCheck<T>(g))
                return 0;
        }
        TMove list[248];
        const int count = GenerateWhiteEvasions(b, list);
        return TryList<T>(g, list, count) ? 1 : 0;
    }
    const uint8_t* n = b.m_aPieceCounts;
    bool allPieces = true;
    int officers = n[CNT_WR] + n[CNT_WB] + n[CNT_WN];
    int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    auto pawnOnSeventh = [&] {
        for (int s = 48; s < 56; ++s)
            if (b.m_aBoard[s] == WP) return true;
        return false;
    };
    if (!n[CNT_WQ] && !(b.m_nFlags112 & 0x20) && b.m_bSlotsComplete && officers <= 1 && kf >= 1 && kf <= 6 &&
        kr >= 1 && kr <= 6 && !pawnOnSeventh()) {
        uint8_t pair = 0, three = 0;
        int flights = AnalyseBlackKingZone(b, pair, three);
        if (officers == 0) {
            if (flights >= 1) return 0;
        } else if (n[CNT_WR]) {
            if (flights >= 3) return 0;
        } else if (n[CNT_WB]) {
            if (flights >= 3) return 0;
            if (flights == 2 && !pair) allPieces = false;
        } else {
            if (flights >= 4) return 0;
            if (flights == 3) {
                if (!three) return 0;
                allPieces = false;
            }
        }
    }
    Geometry g(b);
    if constexpr (T::kFlightPreTest) g.ReadGuards();
    // The pawns whose direct checks have something to try: those on the fifth
    // rank (en passant) and the seventh (promotions), and those that reach a
    // square from which a pawn checks (a push onto an empty one, a double step
    // over two, a capture of a black man there). Any other pawn's moves could
    // only uncover a check. A pawn that checks guards none of the king's
    // squares, so with a free flight only its en passant and promotions can mate.
    uint64_t directPawns = g.whitePawns & 0x00FF00FF00000000ull;
    uint64_t men = g.whiteMen;
    if (T::kFlightPreTest && g.freeFlights) {
        men = MenWithCandidates<T>(g, allPieces);
    } else {
        const uint64_t king = Bit(g.king), empty = ~g.occupied, black = g.occupied & ~g.whiteMen;
        const uint64_t checkSquares = ((king & ~kFileA) >> 9) | ((king & ~kFileH) >> 7);
        const uint64_t pushes = (checkSquares & empty) >> 8, takes = checkSquares & black;
        const uint64_t doubleSteps = ((pushes & empty & 0x0000000000FF0000ull) >> 8);
        directPawns |= g.whitePawns & (pushes | doubleSteps | ((takes & ~kFileH) >> 7) | ((takes & ~kFileA) >> 9));
        if (b.m_bSlotsComplete) {
            g.ReadKingReach();
            if (!g.screensRead) g.ReadSlotScreens();
        } else {
            g.ReadKingLines();
        }
        // The men that have something to try: with allPieces every piece
        // and the king on e1 (castling), the pawns of directPawns and the
        // screens. Any other pawn or king neither checks nor uncovers a check.
        if (allPieces) {
            const int whiteKing = b.WhiteKingSquare();
            men = (g.whiteMen & ~g.whitePawns & ~(whiteKing == 4 ? 0 : Bit(whiteKing))) | directPawns | g.screens;
        } else {
            men = directPawns | g.screens;
        }
    }
    // Over the white men in square order; the tests put the board back as they found it.
    for (; men; men &= men - 1) {
        const int s = std::countr_zero(men);
        const uint8_t code = b.m_aBoard[s];
        const bool direct = code == WP ? ((directPawns >> s) & 1) != 0 : allPieces;
        if (direct && DirectChecks<T>(g, s, code)) return 1;
        if (DiscoveredChecks<T>(g, s, code)) return 1;
    }
    return 0;
}

template uint8_t SearchCheckingCandidates<CheckCandidateTest::Mate>(TChessboard& b);
template uint8_t SearchCheckingCandidates<CheckCandidateTest::MateRecorded>(TChessboard& b);
template uint8_t SearchCheckingCandidates<CheckCandidateTest::MatingCheck>(TChessboard& b);
template uint8_t SearchCheckingCandidates<CheckCandidateTest::MatingCheckRecorded>(TChessboard& b);
template uint8_t SearchCheckingCandidates<CheckCandidateTest::MateRecordedIndirect>(TChessboard& b);
template uint8_t SearchCheckingCandidates<CheckCandidateTest::MateByMoveMaker>(TChessboard& b);

uint8_t IsMateInOne(TChessboard& b) { return SearchCheckingCandidates<CheckCandidateTest::Mate>(b); }

bool FindMateInOneMove(TChessboard& b) { return SearchCheckingCandidates<CheckCandidateTest::MateRecorded>(b) != 0; }

bool IsMateInOneRecording(TChessboard& b) {
    return SearchCheckingCandidates<CheckCandidateTest::MateRecordedIndirect>(b) != 0;
}
