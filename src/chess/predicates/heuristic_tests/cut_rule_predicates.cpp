#include "chess/predicates/checks/heavy_piece_patterns.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"

#include <bit>
#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/captured_man.h"
#include "chess/board/finders.h"
#include "chess/board/nullmove.h"
#include "chess/board/officer_counts.h"
#include "chess/board/problem_link.h"
#include "chess/board/search_data.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/queries/square_finders.h"
#include "chess/predicates/kings/black_king_neighbourhood.h"

namespace {

bool OnBorderRing(int f, int r) {
    return f == 0 || f == 7 || r == 0 || r == 7;
}
// The squares of the board's border ring.
constexpr uint64_t kBorderRingSquares = 0xFF818181818181FFull;

// The king's squares in the order the counts walk them (file by file, rank
// by rank within a file), and each square's ring of eight on the board as
// bits: squares off the board drop out of the ring at once.
constexpr int kCutRuleKingSteps[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
struct TCutRuleRings {
    uint64_t ring[64];      // the eight squares round a square
    uint64_t withCentre[64]; // the same and the square itself
};
constexpr TCutRuleRings BuildCutRuleRings() {
    TCutRuleRings t{};
    for (int s = 0; s < 64; ++s)
        for (int df = -1; df <= 1; ++df)
            for (int dr = -1; dr <= 1; ++dr) {
                const int f = (s & 7) + df, r = (s >> 3) + dr;
                if (f < 0 || f > 7 || r < 0 || r > 7) continue;
                const uint64_t bit = uint64_t(1) << (r * 8 + f);
                t.withCentre[s] |= bit;
                if (df || dr) t.ring[s] |= bit;
            }
    return t;
}
inline constexpr TCutRuleRings kCutRuleRings = BuildCutRuleRings();

// The black king's squares not yet ruled out: on the board, not next to the
// white king (its own square included, as the attack tests count it).
uint64_t OpenKingSquares(const TChessboard& b, int bk) {
    return kCutRuleRings.ring[bk] & ~kCutRuleRings.withCentre[b.WhiteKingSquare()];
}

} // namespace

bool HasMoreBlackKingFlightSquares(TChessboard& node, int n) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const int bk = SquareOf(kf, kr);
    TLiftedPiece king(node, bk);
    const uint64_t open = OpenKingSquares(node, bk);
    if (!open) return false;
    // Built once with the king lifted; White's attacks on all the open squares asked at once.
    const uint64_t occupied = board_geometry::OccupiedSquares(node.m_aBoard);
    const uint64_t attacked = SquaresAttackedByWhiteOn(
        node, [occupied] { return occupied; }, open & ~board_geometry::BlackSquares(node.m_aBoard));
    int count = 0;
    bool borderCounted = false;
    for (const auto& d : kCutRuleKingSteps) {
        const int f = kf + d[0], r = kr + d[1], s = SquareOf(f, r);
        if (!(open >> (s & 63) & 1) || (OnBorderRing(f, r) && borderCounted)) continue;
        if (IsBlackPiece(node.m_aBoard[s]) || (attacked >> s & 1)) continue;
        if (OnBorderRing(f, r)) borderCounted = true;
        if (++count > n) return true;
    }
    return false;
}

uint8_t HasBlackKingStepIntoCentre(TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    TLiftedPiece king(node, SquareOf(kf, kr));
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            int f = kf + df, r = kr + dr;
            if ((df == 0 && dr == 0) || f < 2 || f > 5 || r < 2 || r > 5) continue;
            if (!IsSquareAttackedByWhite(node, f, r)) return 1;
        }
    return 0;
}

namespace {

// The side that did not move can simply win the piece that did: the rules
// both colours share once the takers of the square are listed.
template <bool WhiteMoved> bool IsMovedPieceEnPrise(const TChessboard& node) {
    if (!node.m_pPrev) return false;
    const int s = node.m_LastMove.to, f = FileOf(s), r = RankOf(s);
    const uint8_t piece = node.m_aBoard[s];
    if ((piece & KIND_MASK) == KING) return false;
    // What the move took is read on the parent's board: an en-passant capture
    // takes the pawn beside the arrival square, and trades a pawn for a pawn.
    const int value = PieceValue(piece), taken = PieceValue(CapturedMan(*node.m_pPrev, node.m_LastMove));
    // A capture of something worth more never counts; for Black an even trade neither.
    if (WhiteMoved ? taken > value : taken >= value) return false;
    uint8_t takers[kMaxMenPerSide + 1];
    const uint8_t n = WhiteMoved ? FindBlackCapturersOfSquare(node, f, r, takers)
                                 : FindWhiteAttackersOfSquare(node, f, r, takers);
    if (n == 0) return false;
    for (uint8_t i = 0; i < n; ++i)
        if (PieceValue(node.m_aBoard[takers[i] & FOUND_SQUARE_MASK]) < value) return true;
    uint8_t out = 0;
    if (WhiteMoved) {
        if (n == 1) {
            if (KingDistance(s, node.WhiteKingSquare()) == 1) return false;
            if (node.m_aBoard[takers[0]] == BK) return FindWhiteCapturer(node, f, r, out) == 0;
        }
        return CanWhiteCaptureOnSquare(node, f, r, out) == 0;
    }
    // Black's king does not defend here; a lone white king as taker needs no
    // black attacker at all (a pinned one counts).
    if (n == 1 && node.m_aBoard[takers[0]] == WK) return FindBlackAttacker(node, f, r, out) == 0;
    return FindBlackCapturer(node, f, r, out) == 0;
}

} // namespace

bool IsMovedWhitePieceEnPrise(const TChessboard& node) {
    return IsMovedPieceEnPrise<true>(node);
}

bool IsMovedBlackPieceEnPrise(const TChessboard& node) {
    return IsMovedPieceEnPrise<false>(node);
}

bool MoveListContains(const uint8_t* list, const TMove& move) {
    if (!list) return false;
    const uint8_t count = list[1];
    for (uint8_t i = 0; i < count; ++i) {
        TMove m;
        std::memcpy(&m, list + 4 + 4 * size_t(i), sizeof m);
        if (IsSameMove(m, move)) return true;
    }
    return false;
}

namespace {

// The black king's flight squares as the mobility counts see them: the king
// lifted, a white line piece also attacking through one white piece.
struct TFlights {
    uint8_t squares[8];
    int count = 0;
    int border = 0;
    bool complete = true; // false when List stopped at its cap

    // The flight squares as bits: open, free of black men and not attacked
    // (asked of all of them at once).
    static uint64_t FlightBits(const TChessboard& b, int kf, int kr) {
        const uint64_t candidates = OpenKingSquares(b, SquareOf(kf, kr)) & ~board_geometry::BlackSquares(b.m_aBoard);
        return candidates & ~SquaresAttackedByWhiteThroughOwnPiece(b, candidates);
    }
    // Count(halving) of all the flight squares `flights`.
    static int CountOf(uint64_t flights, bool halving) {
        const int all = board_geometry::CountBits(flights);
        return halving ? all - board_geometry::CountBits(flights & kBorderRingSquares) / 2 : all;
    }
    // Lists the flight squares; stops once Count(halving) exceeds `cap` (the
    // count only grows square by square, so the answer "above cap" is then decided).
    void List(const TChessboard& b, int kf, int kr, bool halving, int cap) {
        List(b, kf, kr, halving, cap, FlightBits(b, kf, kr));
    }
    void List(const TChessboard& b, int kf, int kr, bool halving, int cap, uint64_t flights) {
        count = border = 0;
        complete = true;
        for (const auto& d : kCutRuleKingSteps) {
            const int f = kf + d[0], r = kr + d[1], s = SquareOf(f, r);
            if (!(flights >> (s & 63) & 1)) continue;
            squares[count++] = uint8_t(s);
            if (OnBorderRing(f, r)) ++border;
            if (Count(halving) > cap && count < 8) {
                complete = false;
                return;
            }
        }
    }
    int Count(bool halving) const { return halving ? count - border / 2 : count; }
};

// The recount in which black pieces next to the king that no black piece
// defends and two or more white pieces attack do not block the king; with
// none such the complete first list stands.
void RecountWithoutLooseDefenders(TChessboard& b, TFlights& fl, bool halving) {
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    TLooseBlackGuardsLift lift(b);
    if (lift.Count() == 0 && fl.complete) return;
    fl.List(b, kf, kr, halving, 8);
}

// Mode -1: the king may be hemmed in by a queen-and-rook line, a queen close
// by, a rook cutting it off, or a rook or queen two lines further on.
bool SeeDeadEnds(TChessboard& b) {
    const uint8_t* n = b.m_aPieceCounts;
    const uint8_t* a = b.m_aBoard;
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank, bk = b.BlackKingSquare();
    const int edge = (b.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT;
    const int officers = WhiteOfficers(b);
    if (n[CNT_WQ] + n[CNT_WR] >= 2 && IsBlackKingFencedAtDistanceTwo(b)) return true;
    if (n[CNT_WQ] && (edge <= 1 || KingDistance(bk, b.WhiteKingSquare()) == 2) && officers >= 2) return true;
    auto cutsOff = [&](int rook) {
        const int rf = FileOf(rook), rr = RankOf(rook);
        const int meets[2] = {SquareOf(rf, kr), SquareOf(kf, rr)};
        for (int m : meets) {
            if (m == rook || m == bk || IsWhitePiece(a[m])) continue;
            if (!board_geometry::LineIsClear(a, m, bk) || !board_geometry::LineIsClear(a, rook, m)) continue;
            if (!IsSquareAttackedByBlack(b, FileOf(m), RankOf(m))) return true;
        }
        return false;
    };
    if (b.m_bSlotsComplete) {
        for (int i = 0; i < n[CNT_WR] && i < 2; ++i)
            if (cutsOff(b.m_aWhitePieceSquares[SLOT_R0 + i])) return true;
    } else {
        for (int s = 0; s < 64; ++s)
            if (a[s] == WR && cutsOff(s)) return true;
    }
    if (edge != 1 || n[CNT_WQ] + n[CNT_WR] == 0 || officers < 2) return false;
    if ((kf == 1 && HasWhiteRookOrQueenOnLine(b, true, 3)) || (kf == 6 && HasWhiteRookOrQueenOnLine(b, true, 4))) return true;
    return (kr == 1 && HasWhiteRookOrQueenOnLine(b, false, 3)) || (kr == 6 && HasWhiteRookOrQueenOnLine(b, false, 4));
}

// Any other mode: one or two flight squares too many, and a white queen close
// enough to take them away.
bool QueenCanCloseIn(TChessboard& b, int excess) {
    const uint8_t* n = b.m_aPieceCounts;
    const bool little = WhiteOfficers(b) < 3 && n[CNT_WQ] + n[CNT_WR] < 2;
    if (excess == 1) return !little;
    if (excess != 2 || little) return false;
    SquareList23 defenders{};
    if (CollectBlackDefendersOfKingZone(b, false, defenders)) return false;
    const uint8_t* a = b.m_aBoard;
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank, bk = b.BlackKingSquare();
    auto closes = [&](int q) {
        const int qf = FileOf(q), qr = RankOf(q);
        if (KingDistance(q, bk) <= 2) return true;
        // Along the queen's file (rank) up to the square next to the king.
        if (board_geometry::Abs(qf - kf) <= 1 && qr != kr) {
            const int goal = SquareOf(qf, kr + board_geometry::Sign(qr - kr));
            if (goal == q || board_geometry::LineIsClear(a, q, goal)) {
                if (goal == q || !a[goal]) return true;
            }
        }
        if (board_geometry::Abs(qr - kr) <= 1 && qf != kf) {
            const int goal = SquareOf(kf + board_geometry::Sign(qf - kf), qr);
            if (goal == q || board_geometry::LineIsClear(a, q, goal)) {
                if (goal == q || !a[goal]) return true;
            }
        }
        if (board_geometry::Abs(board_geometry::Abs(qf - kf) - board_geometry::Abs(qr - kr)) < 3) {
            const int df = board_geometry::Sign(kf - qf), dr = board_geometry::Sign(kr - qr);
            for (int f = qf + df, r = qr + dr; OnBoard(f, r); f += df, r += dr) {
                const int s = SquareOf(f, r);
                if (KingDistance(s, bk) <= 1) return true;
                if (a[s]) return false;
            }
        }
        return false;
    };
    if (b.m_bSlotsComplete)
        return n[CNT_WQ] && b.m_aWhitePieceSquares[SLOT_Q] < 64 && closes(b.m_aWhitePieceSquares[SLOT_Q]);
    for (int s = 0; s < 64; ++s)
        if (a[s] == WQ && closes(s)) return true;
    return false;
}

// Step F: 0 when every flight square is a dead end (no room beyond it), else k.
uint8_t DeadEnds(TChessboard& b, const TFlights& fl, int allowed, int k, bool halving) {
    const uint8_t* n = b.m_aPieceCounts;
    TLiftedPiece king(b, b.BlackKingSquare());
    for (int i = 0; i < fl.count; ++i) {
        const int s = fl.squares[i], f = FileOf(s), r = RankOf(s);
        const int m =
            halving ? CountFreeSquaresAroundWeighted(b, f, r) : CountBlackKingSafeNeighbours(b, f, r);
        if (m <= allowed) continue;
        if (m == allowed + 1 &&
            ((n[CNT_WQ] && IsBlackKingAreaCoveredByWhiteQueen(b, f, r)) ||
             (OnBorderRing(f, r) && n[CNT_WQ] + n[CNT_WR] && WhiteOfficers(b) >= 3 && BlackOfficers(b) == 0)))
            continue;
        if (n[CNT_WQ] + n[CNT_WR] >= 3 && n[CNT_WB] + n[CNT_WN] > 2 &&
            CountFreeSquaresTwoFromBlackKing(b) < 3)
            return 0;
        return uint8_t(k);
    }
    return 0;
}

uint8_t CountKingMoves(TChessboard& b, int allowed, int mode, bool halving) {
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    TFlights fl;
    int k;
    {
        // A king has no count or slot: lifting it empties its square alone.
        TRawSquareLift king(b, SquareOf(kf, kr));
        const uint8_t* n = b.m_aPieceCounts;
        // Above `allowed` the first count matters only as "4 against 3"; any
        // other answer comes from the recount.
        const bool fourAgainstThree = allowed == 3 && n[CNT_WQ] + n[CNT_WR];
        // Most counts stay within `allowed`: the whole count answers them
        // (the list would stop at no square), with no list.
        const uint64_t flights = TFlights::FlightBits(b, kf, kr);
        const int all = TFlights::CountOf(flights, halving);
        if (all <= allowed) return uint8_t(all);
        fl.List(b, kf, kr, halving, fourAgainstThree ? 4 : allowed, flights);
        k = fl.Count(halving);
        if (k > allowed) {
            if (k == 4 && fourAgainstThree && fl.complete &&
                FourAgainstThree(b, fl.squares, fl.count, nullptr) == 3)
                return 3;
            RecountWithoutLooseDefenders(b, fl, halving);
            k = fl.Count(halving);
        }
    }
    if (k <= allowed) return uint8_t(k);
    if (mode == kKingMovesBySafePromotion) mode = HasSafeWhitePromotion(b) ? 1 : 0;
    if (mode == 0) return uint8_t(k);
    bool deadEnds;
    if (mode == 1)
        deadEnds = true;
    else if (mode == -1)
        deadEnds = SeeDeadEnds(b);
    else
        deadEnds = QueenCanCloseIn(b, k - allowed);
    return deadEnds ? DeadEnds(b, fl, allowed, k, halving) : uint8_t(k);
}

} // namespace

uint8_t CountBlackKingMoves(TChessboard& node, int allowed, int mode) {
    return CountKingMoves(node, allowed, int8_t(mode), false);
}

uint8_t CountBlackKingMovesHalvingEdges(TChessboard& node, int allowed, int mode) {
    return CountKingMoves(node, allowed, int8_t(mode), true);
}

bool HasCapturableBlackNeighbour(TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank, wk = node.WhiteKingSquare();
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = kf + df, r = kr + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            const uint8_t code = node.At(f, r);
            if (!IsBlackPiece(code) || code == BK || IsSquareAttackedByBlack2(node, f, r)) continue;
            if (KingDistance(SquareOf(f, r), wk) > 1) {
                // Pinned attackers carry +64 and x-ray ones +128: an entry
                // below 64 is a free attacker.
                uint8_t attackers[2 * kMaxMenPerSide];
                const uint8_t n = ListWhiteAttackersOfSquare2(node, f, r, attackers);
                bool free = false;
                for (uint8_t i = 0; i < n; ++i)
                    free = free || attackers[i] < 64;
                if (n > 1 && free) return true;
            } else {
                uint8_t found;
                if (CanWhiteCaptureOnSquare(node, f, r, found)) return true;
            }
        }
    return false;
}

bool CameFromBlackPawnNotAfterQueenLoss(const TChessboard& node, int square) {
    if (node.m_nPlies == node.m_nRootPlies && (!node.m_pPrev || !ProblemFromPlayedPosition(node.m_pProblem)))
        return false;
    // The node where the piece now on `square` was still a black pawn.
    const TChessboard* pawnNode = nullptr;
    int s = square;
    const TChessboard* visited = &node;
    for (int guard = 0; !pawnNode && guard < 600; ++guard) {
        if (!visited || !visited->m_pPrev) return false;
        const TChessboard* parent = visited->m_pPrev;
        if (visited->m_LastMove.to == s) {
            s = visited->m_LastMove.from;
            // One marked as blocked promotes by taking, and so leaves a promoted piece too.
            if (IsBlackPawnCode(parent->m_aBoard[s])) pawnNode = parent;
        }
        visited = parent->m_pPrev; // Black's move before
    }
    if (!pawnNode) return false;
    const TChessboard* q = pawnNode->m_pPrev;
    if (!q) return true;
    if ((q->m_aBoard[pawnNode->m_LastMove.to] & KIND_MASK) != QUEEN) return true;
    if (!q->m_pPrev) return true;
    const TMove& black = q->m_LastMove;
    return !(black.IsNull() || q->m_pPrev->m_aBoard[black.to] == EMPTY);
}

TLooseBlackGuardsLift::TLooseBlackGuardsLift(TChessboard& node) : m_Node(node) {
    TChessboard& b = node;
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    if (!OnBoard(kf, kr)) return;
    // The black men round the king, read from the board at once: most kings
    // have none, and each square's test stands alone, so their order is free.
    uint64_t men = kCutRuleRings.ring[SquareOf(kf, kr)] & board_geometry::BlackSquares(b.m_aBoard);
    if (!men) return;
    b.m_chBlackKingFile = 15; // the king defends nothing for the test
    for (; men; men &= men - 1) {
        const int s = std::countr_zero(men), f = FileOf(s), r = RankOf(s);
        const uint8_t code = b.m_aBoard[s];
        if (code == BK || IsSquareAttackedByBlack(b, f, r)) continue;
        uint8_t attackers[2 * kMaxMenPerSide];
        if (ListWhiteAttackersOfSquare2(b, f, r, attackers) > 1) {
            m_aSquares[m_nCount] = uint8_t(s);
            m_aCodes[m_nCount++] = code;
        }
    }
    b.m_chBlackKingFile = int8_t(kf);
    for (int i = 0; i < m_nCount; ++i) {
        b.m_aBoard[m_aSquares[i]] = EMPTY;
        RemoveFromCounts(b, m_aSquares[i], m_aCodes[i]);
    }
}

TLooseBlackGuardsLift::~TLooseBlackGuardsLift() {
    for (int i = m_nCount - 1; i >= 0; --i)
        PutPiece(m_Node, m_aSquares[i], m_aCodes[i]);
}

bool HasWhiteRookOrQueenOnLine(const TChessboard& b, bool onFile, int line) {
    const uint8_t* n = b.m_aPieceCounts;
    if (b.m_bSlotsComplete) {
        const uint8_t* slot = b.m_aWhitePieceSquares;
        auto on = [&](int s) { return s < 64 && (onFile ? FileOf(s) : RankOf(s)) == line; };
        if (n[CNT_WQ] && on(slot[SLOT_Q])) return true;
        for (int i = 0; i < n[CNT_WR] && i < 2; ++i)
            if (on(slot[SLOT_R0 + i])) return true;
        return false;
    }
    const uint8_t* a = b.m_aBoard;
    for (int i = 0; i < 8; ++i)
        if (IsWhiteRookOrQueen(a[onFile ? SquareOf(line, i) : SquareOf(i, line)])) return true;
    return false;
}
