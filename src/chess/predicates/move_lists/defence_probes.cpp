#include "chess/predicates/move_lists/defence_probes.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/queries/square_finders.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

// Raises the nesting counter of the special-heuristics test for a scope.
class TNestingRaise {
  public:
    explicit TNestingRaise(TSearchData* data) : m_pData(data) {
        if (m_pData) ++m_pData->m_nHeuristicsTestNesting;
    }
    ~TNestingRaise() {
        if (m_pData) --m_pData->m_nHeuristicsTestNesting;
    }
    TNestingRaise(const TNestingRaise&) = delete;
    TNestingRaise& operator=(const TNestingRaise&) = delete;

  private:
    TSearchData* m_pData;
};

// Directions in which the two nearest squares are both empty.
int OpenDirections(const TChessboard& b, int e, uint8_t code) {
    const int f = e & 7, r = e >> 3;
    if ((code & KIND_MASK) == KNIGHT) {
        int free = 0;
        const int8_t* jumps = KnightJumps(e);
        for (int i = 0, n = KnightJumpCount(e); i < n; ++i)
            free += !IsBlackPiece(b.m_aBoard[e + jumps[i]]);
        return free;
    }
    int open = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            if (df == 0 && dr == 0) continue;
            if ((df && dr) ? !(code & BISHOP) : !(code & ROOK)) continue;
            if (OnBoard(f + 2 * df, r + 2 * dr) && !b.m_aBoard[e + dr * 8 + df] &&
                !b.m_aBoard[e + 2 * (dr * 8 + df)])
                ++open;
        }
    return open;
}

// The line piece (a king moving like a queen) on e can use t.
bool LinePieceUses(const TChessboard& b, int e, int t, uint8_t kind) {
    const bool straight = board_geometry::OnSameRankOrFile(e, t);
    const bool slanted = board_geometry::OnSameDiagonal(e, t);
    const bool rookLike = (kind & ROOK) || kind == KING, bishopLike = (kind & BISHOP) || kind == KING;
    if (e == t || !((straight && rookLike) || (slanted && bishopLike))) return false;
    if (!board_geometry::LineIsClear(b.m_aBoard, e, t)) return false;
    const int df = Sign((t & 7) - (e & 7)), dr = Sign((t >> 3) - (e >> 3));
    const int bf = (t & 7) + df, br = (t >> 3) + dr;
    if (OnBoard(bf, br) && !IsBlackPiece(b.m_aBoard[br * 8 + bf])) return true;
    // Neighbour test: the squares around t in the figure's directions.
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y) {
            if (x == 0 && y == 0) continue;
            if ((x && y) ? !bishopLike : !rookLike) continue;
            const int f = (t & 7) + x, r = (t >> 3) + y;
            if (OnBoard(f, r) && !IsBlackPiece(b.m_aBoard[r * 8 + f]) && r * 8 + f != e) return true;
        }
    return false;
}

} // namespace

uint8_t FindUncoveredLinePiece(TChessboard& b, int file, int rank) {
    const int from = b.m_LastMove.from;
    // The uncovered piece stands beyond the from-square, seen from (file, rank):
    // a walk from the from-square towards (file, rank) would meet the attacked
    // piece itself (or a blocker), never the line piece the move set free.
    const int sf = Sign((from & 7) - file), sr = Sign((from >> 3) - rank);
    if (sf == 0 && sr == 0) return NO_SQUARE;
    const int p = board_geometry::FirstPieceOnRay(b.m_aBoard, from, sf, sr);
    if (p < 0) return NO_SQUARE;
    const uint8_t moverColour = b.m_aBoard[b.m_LastMove.to] & COLOUR_MASK;
    const uint8_t code = b.m_aBoard[p];
    if ((code & COLOUR_MASK) != moverColour || !moverColour) return NO_SQUARE;
    if (!(code & ((sf && sr) ? BISHOP : ROOK))) return NO_SQUARE;
    const bool white = moverColour == WHITE;
    const int pf = p & 7, pr = p >> 3;
    if (white ? MoveExposesWhiteKing(b, pf, pr, from & 7, from >> 3)
              : MoveExposesBlackKing(b, pf, pr, from & 7, from >> 3))
        return NO_SQUARE;
    bool covered;
    {
        TLiftedPiece lifted(b, rank * 8 + file);
        uint8_t coverer;
        covered = white ? CanWhiteCaptureOnSquare(b, pf, pr, coverer) != 0
                        : FindBlackCapturer(b, pf, pr, coverer) != 0;
    }
    if (covered) return uint8_t(p);
    const int king = white ? b.WhiteKingSquare() : b.BlackKingSquare();
    if (KingDistance(king, p) > 1) return NO_SQUARE;
    uint8_t attackers[32];
    const int n = white ? FindBlackAttackersOfSquare(b, pf, pr, attackers)
                        : ListWhiteAttackersOfSquare2(b, pf, pr, attackers);
    return n > 1 ? NO_SQUARE : uint8_t(p);
}

uint8_t CanBlockedFigureUseSquare(TChessboard& b, uint8_t, int t) {
    const TSearchData* sd = b.m_pSearchData;
    if (!sd) return 0;
    const TMove& last = b.m_LastMove;
    for (int i = 0; i < sd->m_nUnblockFigures && i < 8; ++i) {
        uint8_t& square = b.m_aFigureSquares[i];
        if (square == NO_SQUARE) continue;
        if (square == last.from && !last.IsNull()) square = last.to;
        const int e = square;
        if (e == t || e > 63) continue;
        const uint8_t code = b.m_aBoard[e];
        const uint8_t kind = code & KIND_MASK;
        if ((kind == KNIGHT || kind == BISHOP || kind == ROOK || kind == QUEEN) &&
            OpenDirections(b, e, code) >= 2)
            continue;
        if (KingDistance(sd->m_aUnblockSquares[i], t) > 2) continue;
        switch (kind) {
        case KNIGHT:
            if (Abs((e & 7) - (t & 7)) * Abs((e >> 3) - (t >> 3)) == 2) return 1;
            break;
        case PAWN:
            if (t == e - 8) return 1;
            break;
        case BISHOP:
        case ROOK:
        case QUEEN:
        case KING:
            if (LinePieceUses(b, e, t, kind)) return 1;
            break;
        default:
            break;
        }
    }
    return 0;
}

namespace {

// The surrounded-king cut; the logging form also leaves the reason for the
// moves log.
template <bool bLogMoves> bool SurroundedKingCut(TChessboard& b) {
    TNestingRaise nesting(b.m_pSearchData);
    if (!(b.m_nHeuristics & SH_ASSERTBLACKKINGSURROUNDED)) return false;
    if (FlightsWithKingLifted(b) < 5) return false;
    if (!b.m_pPrev || FlightsWithKingLifted(*b.m_pPrev) < 5) return false;
    if (FindMateWithinThreePlies(b)) return false;
    if constexpr (bLogMoves)
        if (b.m_pSearchData) b.m_pSearchData->m_nDoubtfulReason = int32_t(SH_ASSERTBLACKKINGSURROUNDED);
    return true;
}

} // namespace

bool TestBlackKingSurroundedLogged(TChessboard& b) { return SurroundedKingCut<true>(b); }

bool TestBlackKingSurroundedCut(TChessboard& b, const TMove*) { return SurroundedKingCut<false>(b); }
