#include "chess/predicates/mates/mate_by_safe_checks.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_summary.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/checks/battery_lines.h"
#include "chess/predicates/checks/white_checks.h"

using board_geometry::Abs;

namespace {

// Lifting a white rook, bishop or knight of a pair and putting it back moves
// it to its pair's second slot; the searches after the offer test have always
// read White's slots in the order the test's lift left, so a test that needs
// no lift still leaves that order.
void KeepSlotOrderOfLift(TChessboard& node, int square) {
    const uint8_t code = node.m_aBoard[square];
    const int count = code == WR ? node.m_aPieceCounts[CNT_WR]
                      : code == WB ? node.m_aPieceCounts[CNT_WB]
                      : code == WN ? node.m_aPieceCounts[CNT_WN] : 0;
    if (count < 2 || !node.m_bSlotsComplete) return;
    // The lift's own steps on the slots, without the board and the counts,
    // which it leaves as they were: taken off, a man in the first slot gives
    // it to the second; put back, it takes the second slot while fewer than
    // two of its kind stand.
    uint8_t* slot = node.m_aWhitePieceSquares + (code == WR ? SLOT_R0 : code == WB ? SLOT_B0 : SLOT_N0);
    if (slot[0] == square) slot[0] = slot[1];
    if (count - 1 < 2) slot[1] = uint8_t(square);
}

// GetDiscoveredCheckerOfMove, in line in the offer test that asks it of
// every White move of a node.
[[gnu::always_inline]] inline uint8_t DiscoveredCheckerOfMove(TChessboard& node, uint64_t occupied, const TMove& m) {
    constexpr uint8_t kNone = 0xFF;
    const board_geometry::TLineTables& lines = board_geometry::kLineTables;
    const uint8_t* a = node.m_aBoard;
    const int from = m.from, to = m.to;
    if (a[from] == WP && FileOf(from) != FileOf(to) && !a[to]) return GetEnPassantDiscoveredChecker(node, m);
    // The direction from the king out through the mover; most movers stand on no line with the king.
    const int bk = node.BlackKingSquare();
    const int d = lines.direction[bk][from];
    if (d < 0) return kNone;
    // A move along that line, either way, keeps it shut.
    if (lines.direction[from][to] == d || lines.direction[to][from] == d) return kNone;
    if (board_geometry::FirstOccupiedOnRay(occupied, bk, d) != from) return kNone;
    const int behind = board_geometry::FirstOccupiedOnRay(occupied, from, d);
    if (behind < 0) return kNone;
    return (d < 4 ? IsWhiteRookOrQueen(a[behind]) : IsWhiteBishopOrQueen(a[behind])) ? uint8_t(behind) : kNone;
}

} // namespace

uint8_t GetDiscoveredCheckerOfMove(TChessboard& node, uint64_t occupied, const TMove& m) {
    return DiscoveredCheckerOfMove(node, occupied, m);
}

TBlackStrikes::TBlackStrikes(const TChessboard& node, uint64_t occupied) {
    const uint8_t* a = node.m_aBoard;
    const uint8_t* n = node.m_aPieceCounts;
    const int bk = node.BlackKingSquare();
    // The squares on no line through the king, where no man of its side is
    // ever pinned (the finder's pin test asks only of the others).
    const uint64_t unpinned =
        unsigned(bk) < 64 ? ~(board_geometry::kLineMasks.orthogonal[bk] | board_geometry::kLineMasks.diagonal[bk]) : 0;
    auto add = [&](uint64_t squares, bool free) {
        reached |= squares;
        if (free) sure |= squares;
    };
    if (n[CNT_BP]) {
        // A pawn takes on the ranks up to the sixth, as the finder looks for it.
        constexpr uint64_t kFileA = 0x0101010101010101ull, kFileH = kFileA << 7, kRanksOneToSix = 0xFFFFFFFFFFFFull;
        const uint64_t pawns = board_geometry::SquaresWithBits(a, BP);
        auto takes = [&](uint64_t men) { return (((men & ~kFileA) >> 9) | ((men & ~kFileH) >> 7)) & kRanksOneToSix; };
        add(takes(pawns & ~unpinned), false);
        add(takes(pawns & unpinned), true);
    }
    if (n[CNT_BN])
        for (uint64_t men = board_geometry::SquaresWithCode(a, BN); men; men &= men - 1) {
            const int p = std::countr_zero(men);
            add(board_geometry::kStepMasks.knight[p], (unpinned >> p) & 1);
        }
    auto lines = [&](uint8_t mask, int first) {
        for (uint64_t men = board_geometry::SquaresWithBits(a, mask); men; men &= men - 1) {
            const int p = std::countr_zero(men);
            uint64_t squares = 0;
            for (int d = first; d < first + 4; ++d)
                squares |= board_geometry::RayReach(occupied, p, d);
            add(squares, (unpinned >> p) & 1);
        }
    };
    if (n[CNT_BB] + n[CNT_BQ]) lines(0x84, 4);
    if (n[CNT_BR] + n[CNT_BQ]) lines(0x88, 0);
}

namespace {

// IsOfferingWhiteMove, with Black's strikes read beforehand or not: where
// they settle the capture, the finder is not asked. In line in the search's
// loop over the moves of a node.
[[gnu::always_inline]] inline bool OffersMaterial(TChessboard& node, uint64_t occupied, const TMove& m,
                                                  const TBlackStrikes* strikes) {
    const uint8_t line = DiscoveredCheckerOfMove(node, occupied, m);
    if (!(line & 0x80)) return IsSquareAttackedByBlackAfterMove(node, FileOf(line), RankOf(line), m);
    const int from = m.from, to = m.to, bk = node.BlackKingSquare();
    uint8_t found;
    bool taken;
    const uint64_t arrival = uint64_t(1) << to;
    // A black line man behind the mover, on the line from the arrival square through it.
    auto behind = [&] {
        const int d = board_geometry::kLineTables.direction[to][from];
        if (d < 0) return false;
        const int s = board_geometry::FirstOccupiedOnRay(occupied, from, d);
        const uint8_t mask = d < 4 ? 0x88 : 0x84;
        return s >= 0 && (node.m_aBoard[s] & mask) == mask;
    };
    if (strikes && !(strikes->reached & arrival) && !behind()) {
        taken = false;
    } else if (strikes && (strikes->sure & arrival)) {
        taken = true;
    } else {
        // Black's capture reads the board bytes and Black's counts alone, so
        // the mover leaves its byte and its bit, not White's counts.
        TRawSquareLift piece(node, from);
        taken = FindBlackCapturer(node, occupied & ~(uint64_t(1) << from), FileOf(to), RankOf(to), found) != 0;
    }
    if (taken || KingDistance(to, bk) != 1) {
        KeepSlotOrderOfLift(node, from);
        return taken;
    }
    // The white guards are read from White's counts and slots: a full lift.
    TLiftedPiece piece(node, from);
    TLiftedPiece king(node, bk);
    return !FindWhiteAttacker(node, FileOf(to), RankOf(to), found);
}

} // namespace

bool IsOfferingWhiteMove(TChessboard& node, uint64_t occupied, const TMove& m) {
    return OffersMaterial(node, occupied, m, nullptr);
}

bool IsOfferingWhiteMove(TChessboard& node, uint64_t occupied, const TMove& m, const TBlackStrikes& strikes) {
    return OffersMaterial(node, occupied, m, &strikes);
}

bool IsSquareAttackedByBlackAfterMove(TChessboard& node, int file, int rank, const TMove& m) {
    // The move is played on the board bytes alone and taken back in the
    // reverse order: the attack test reads nothing else.
    uint8_t* a = node.m_aBoard;
    const uint8_t piece = a[m.from];
    const int from = m.from, to = m.to;
    const bool enPassant = (piece & KIND_MASK) == PAWN && FileOf(from) != FileOf(to) && !a[to];
    const bool castling = (piece & KIND_MASK) == KING && Abs(FileOf(to) - FileOf(from)) == 2;
    const uint8_t atTo = a[to];
    a[from] = EMPTY;
    a[to] = m.Kind() ? uint8_t((piece & COLOUR_MASK) | m.Kind()) : piece;
    int rookFrom = 0, rookTo = 0;
    uint8_t atRookFrom = EMPTY, atRookTo = EMPTY;
    if (castling) {
        rookFrom = FileOf(to) == 2 ? to - 2 : to + 1;
        rookTo = FileOf(to) == 2 ? to + 1 : to - 1;
        atRookTo = a[rookTo];
        a[rookTo] = atRookFrom = a[rookFrom];
        a[rookFrom] = EMPTY;
    }
    const int taken = SquareOf(FileOf(to), RankOf(from));
    const uint8_t atTaken = a[taken];
    if (enPassant) a[taken] = EMPTY;
    const bool attacked = IsSquareAttackedByBlack2(node, file, rank) != 0;
    if (enPassant) a[taken] = atTaken;
    if (castling) {
        a[rookFrom] = atRookFrom;
        a[rookTo] = atRookTo;
    }
    a[to] = atTo;
    a[from] = piece;
    return attacked;
}

namespace {

// The replies' count of escapes: Try makes one reply on the child slot and
// tests it; the answer does not hang on the order of the replies. With
// `threat` the mate that meets the reply is written there (the search
// data's mating move is left as it was). With bMateOnly the first escape
// decides: only whether every reply is mated is asked.
template <bool bMateOnly> struct TEscapeCount {
    TChessboard& node;
    TMove& out;
    // Every reply is made on the same record, found once.
    TChessboard& record = *NextStackRecord(node);
    int escapes = 0;
    bool legal = false;
    enum Step : uint8_t { Refused, Mated, Escape, Decided };
    Step Try(const TMove& reply, TMove* threat = nullptr) {
        TChessboard& child = ChildOnRecord(node, record);
        TMove move = reply;
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made == 0) return Refused;
        if (made < 0) return Decided;
        legal = true;
        if (threat) {
            TMove& recorded = node.m_pSearchData->m_MatingMove;
            const TMove kept = recorded;
            const bool mate = FindMateInOneMove(child);
            if (mate) *threat = recorded;
            recorded = kept;
            if (mate) return Mated;
        } else if (IsMateInOne(child)) {
            return Mated;
        }
        if (++escapes > 1 || bMateOnly) {
            // The mate-only count keeps its escape: the caller tries it first next time.
            if constexpr (bMateOnly) out = reply;
            return Decided;
        }
        out = reply;
        return Escape;
    }
    uint8_t Answer() const {
        if (escapes == 1) return 1;
        return legal || node.m_chBlackCheck != -1 ? 2 : 0;
    }
};

// The arrival squares of the replies likeliest to parry the mate `threat`
// that met another reply, by the kind of the man that arrives: the captures,
// the checks, and the moves that guard the mate's square or stand in its way.
// The lines are read on the board as it stands: the order of the replies is
// all that hangs on them.
class TParrySquares {
  public:
    TParrySquares(const TChessboard& node, const TMove& threat) {
        const uint8_t* a = node.m_aBoard;
        const uint64_t occupied = board_geometry::OccupiedSquares(a);
        const uint64_t white = occupied & ~board_geometry::BlackSquares(a);
        uint64_t orthogonal = 0, diagonal = 0, knight = 0, pawn = 0, between = 0;
        auto aim = [&](int target) {
            const auto& ray = board_geometry::kRayMasks.ray;
            for (int d = 0; d < 8; ++d) {
                const int stop = board_geometry::FirstOccupiedOnRay(occupied, target, d);
                (d < 4 ? orthogonal : diagonal) |= stop < 0 ? ray[target][d] : ray[target][d] ^ ray[stop][d];
            }
            knight |= board_geometry::kStepMasks.knight[target];
            const uint64_t bit = uint64_t(1) << target;
            pawn |= ((bit & ~kFileA) << 7) | ((bit & ~kFileH) << 9);
        };
        aim(node.WhiteKingSquare());
        if (threat.from < 64 && threat.to < 64) {
            aim(threat.to);
            const int d = board_geometry::kLineTables.direction[threat.from][threat.to];
            const auto& ray = board_geometry::kRayMasks.ray;
            if (d >= 0) between = ray[threat.from][d] & ~ray[threat.to][d] & ~(uint64_t(1) << threat.to);
        }
        const uint64_t common = white | between;
        for (uint64_t& m : m_aByKind) m = common;
        m_aByKind[PAWN] |= pawn;
        m_aByKind[KNIGHT] |= knight;
        m_aByKind[BISHOP] |= diagonal;
        m_aByKind[ROOK] |= orthogonal;
        m_aByKind[QUEEN] |= orthogonal | diagonal;
    }
    bool Holds(const TChessboard& node, const TMove& m) const {
        const int kind = m.Kind() ? m.Kind() : node.m_aBoard[m.from] & KIND_MASK;
        return (m_aByKind[kind] >> m.to) & 1;
    }

  private:
    static constexpr uint64_t kFileA = 0x0101010101010101ull, kFileH = kFileA << 7;
    uint64_t m_aByKind[KIND_MASK + 1];
};

} // namespace

namespace {

// FindOnlyBlackEscape, with `head` tried first when the node has it; with
// bMateOnly its answer 1 never comes: the first escape answers 0 (and is
// written to `out`).
template <bool bMateOnly> uint8_t SearchBlackEscapes(TChessboard& node, TMove& out, const TMove& head) {
    if (node.m_nPlies < 2) return 0;
    // The replies come man by man, in the order of the whole list: the
    // second escape usually comes early, and the men after it are never
    // generated.
    TEscapeCount<bMateOnly> count{node, out};
    TMove threat{};
    bool mated = false;
    // The head the stream would offer alone is tried before the stream is
    // built: the escape of the last White move tried mostly escapes again,
    // and the mate-only count stops there.
    const bool headAlone = TBlackReplyStream::HeadsAlone(node, head);
    if (headAlone) {
        const auto step = count.Try(MakeMove4(head.from, head.to), &threat);
        if (step == count.Decided) return 0;
        mated = step == count.Mated;
    }
    TBlackReplyStream replies(node, head);
    if (headAlone) {
        TMove tried;
        replies.Next(tried);
    }
    for (TMove reply; !mated && replies.Next(reply);) {
        const auto step = count.Try(reply, &threat);
        if (step == count.Decided) return 0;
        mated = step == count.Mated;
    }
    if (!mated) return count.Answer();
    // A reply met by a mate: White threatens one, and most replies may fall
    // to it. The rest of the replies go in two rounds, those likeliest to
    // parry that mate first: these are tried as they come, so that the men
    // after an escape among them are never generated, the others kept for
    // the second round.
    const TParrySquares parry(node, threat);
    TMove later[256]; // as long as any black move list
    int n = 0;
    TMove reply;
    for (int seen = 0; seen < 256 && replies.Next(reply); ++seen) {
        if (!parry.Holds(node, reply)) {
            later[n++] = reply;
            continue;
        }
        if (count.Try(reply) == count.Decided) return 0;
    }
    for (int i = 0; i < n; ++i)
        if (count.Try(later[i]) == count.Decided) return 0;
    return count.Answer();
}

} // namespace

uint8_t FindOnlyBlackEscape(TChessboard& node, TMove& out) { return SearchBlackEscapes<false>(node, out, TMove{}); }

namespace {

template <bool AllMoves> bool SafeMoveLevel(TChessboard& node, int b);

// IsMateBySafeChecks below a reply that FindOnlyBlackEscape named as the only
// escape: its mate in one is ruled out already.
bool SafeChecksWithoutMateInOne(TChessboard& node, int budget) {
    const int b = std::min<int>(budget, node.m_nPlies);
    return b > 1 && SafeMoveLevel<false>(node, b);
}

// One level of the search over White's checks, or over all White's moves:
// a move that offers nothing, after which Black is mated or has one escape
// that leaves the moved man standing; the levels below look at checks only.
template <bool AllMoves> bool SafeMoveLevel(TChessboard& node, int b) {
    TMove moves[256];
    const int n = AllMoves ? GenerateWhiteSearchMoves(node, moves) : GenerateWhiteChecks(node, moves);
    const uint64_t occupied = board_geometry::OccupiedSquares(node.m_aBoard); // the tests leave the node as it is
    // The escape from the last move tried: after most White moves the same
    // reply escapes again, and the answers do not hang on the order of the
    // replies.
    TMove lastEscape{};
    // Every move is made on a fresh copy of the node: its summary, made at
    // the first move tried, serves them all (in check or in one-colour play
    // the moves take the full tests). The offer test moves White's slots
    // only, which the summary does not hold.
    TMoveSummary summary;
    const TMoveSummary* lanes = nullptr;
    bool summarized = false;
    const TBlackStrikes strikes(node, occupied);
    for (int i = 0; i < n; ++i) {
        const TMove m = moves[i];
        const int to = m.to;
        if (OffersMaterial(node, occupied, m, &strikes)) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = m;
        if (!summarized) {
            summarized = true;
            lanes = SummarizeWhiteLanes(summary, node);
        }
        if (!MakeWhiteMove<true, true>(child, move, lanes)) continue;
        TMove escape{};
        // With three plies or fewer the search below a single escape has
        // one ply at most and finds nothing: only a mate of every reply
        // counts, and the first escape settles the move.
        if (b <= 3) {
            if (SearchBlackEscapes<true>(child, escape, lastEscape) == 2) return true;
            if (!escape.IsNull()) lastEscape = escape;
            continue;
        }
        const uint8_t answer = SearchBlackEscapes<false>(child, escape, lastEscape);
        if (!escape.IsNull()) lastEscape = escape;
        if (answer == 0) continue;
        if (answer == 2) return true;
        if (escape.to == to) continue;
        TChessboard& grandchild = ChildOnNextRecord(child);
        if (MakeBlackMove(grandchild, escape, 0) == 1 && SafeChecksWithoutMateInOne(grandchild, b - 2)) return true;
    }
    return false;
}

} // namespace

bool IsMateBySafeChecks(TChessboard& node, int budget) {
    return IsMateInOne(node) || SafeChecksWithoutMateInOne(node, budget);
}

bool IsForcedMateBySafeMoves(TChessboard& node, int budget) {
    const int b = std::min<int>(budget, node.m_nPlies);
    return b > 1 && SafeMoveLevel<true>(node, b);
}
