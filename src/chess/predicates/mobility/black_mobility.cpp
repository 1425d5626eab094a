#include "chess/predicates/mobility/black_mobility.h"

#include <bit>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/board/square_tests.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/kings/king_neighbourhood.h"

namespace {

// The neighbours of (file, rank) on the board, file offset outermost.
template <class Visit> void ForEachNeighbour(int file, int rank, Visit visit) {
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = file + df, r = rank + dr;
            if ((df != 0 || dr != 0) && OnBoard(f, r)) visit(f, r);
        }
}

bool IsFlightSquare(const TChessboard& node, int f, int r) {
    return !IsBlackPiece(node.m_aBoard[SquareOf(f, r)]) && !IsAttackedByWhite(node, f, r);
}

// The count of IsFlightSquare over the neighbours, all asked at once, with
// the squares of `lifted` taken as empty for White's lines.
uint8_t CountFlightsOver(const TChessboard& node, uint64_t lifted) {
    using namespace board_geometry;
    const int king = node.BlackKingSquare();
    const uint64_t open = kStepMasks.kingZone[king] & ~(uint64_t(1) << king) & ~BlackSquares(node.m_aBoard);
    if (!open) return 0;
    const uint64_t attacked = SquaresAttackedByWhiteOn(
        node, [&node, lifted] { return OccupiedSquares(node.m_aBoard) & ~lifted; }, open);
    return uint8_t(std::popcount(open & ~attacked));
}

} // namespace

uint8_t CountBlackKingFlightSquares(const TChessboard& node) {
    return CountFlightsOver(node, 0);
}

// Lifting the king changes only the occupied squares White's lines see: no
// count or slot holds a king, and no white attack starts from it.
uint8_t FlightsWithKingLifted(const TChessboard& node) {
    return CountFlightsOver(node, uint64_t(1) << node.BlackKingSquare());
}

bool CanSomeBlackPawnMove(const TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_BP]) return false;
    const uint8_t* a = node.m_aBoard;
    for (int s = 8; s < 56; ++s) {
        if ((a[s] & 0xDF) != BP) continue;
        // Black pawns move down the board.
        int f = FileOf(s);
        if (a[s] == BP && !a[s - 8]) return true; // a pawn marked as blocked (0xA2) only captures
        if (f > 0 && IsWhitePiece(a[s - 9])) return true;
        if (f < 7 && IsWhitePiece(a[s - 7])) return true;
    }
    return false;
}

uint8_t ListBlackKingFlightSquares(const TChessboard& node) {
    uint8_t* out = node.m_pSearchData->m_aBlackKingFlights;
    uint8_t n = 0;
    ForEachNeighbour(node.m_chBlackKingFile, node.m_chBlackKingRank, [&](int f, int r) {
        if (IsFlightSquare(node, f, r)) out[n++] = uint8_t(SquareOf(f, r));
    });
    return n;
}

uint8_t CountBlackKingFlightsAfterMove(TChessboard& node, const TMove& move) {
    TChessboard& child = ChildOnNextRecord(node);
    TMove played = move;
    const int result =
        node.WhiteToMove() ? int(MakeWhiteMove(child, played)) : int(MakeBlackMove(child, played, 0));
    // A refused move leaves the record half made: nothing to count there.
    if (result <= 0) return 8;
    return FlightsWithKingLifted(child);
}

uint8_t CountWhiteAttackedNeighbours(const TChessboard& node, int file, int rank) {
    uint8_t n = 0;
    ForEachNeighbour(file, rank, [&](int f, int r) {
        if (IsAttackedByWhite(node, f, r)) ++n;
    });
    return n;
}

bool IsWhitePawnNextToBlackKing(const TChessboard& node) {
    bool found = false;
    ForEachNeighbour(node.m_chBlackKingFile, node.m_chBlackKingRank,
                     [&](int f, int r) { found = found || node.m_aBoard[SquareOf(f, r)] == WP; });
    return found;
}

uint8_t TestSquareWithPieceLifted(TChessboard& node, int file, int rank, int square) {
    TLiftedPiece lifted(node, square);
    return CountBlackKingSafeNeighbours(node, file, rank);
}

bool IsBlackKingAreaCoveredByWhiteQueen(const TChessboard& node, int file, int rank) {
    constexpr int kKingSteps[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
    const int queen = WhiteQueenSlotSquare(node);
    if (queen < 0) return false;
    for (const auto& d : kKingSteps) {
        const int f = file + d[0], r = rank + d[1];
        if (!OnBoard(f, r)) continue;
        uint8_t found;
        if (FindBlackAttacker(node, f, r, found)) continue;
        uint8_t attackers[32];
        const uint8_t n = ListWhiteAttackersOfSquare2(node, f, r, attackers);
        if (n < 2) continue;
        for (uint8_t i = 0; i < n; ++i)
            if (attackers[i] == queen) return true;
    }
    return false;
}

bool HasBlackKingFlightWithQueenOn(TChessboard& node, int square) {
    const int queen = WhiteQueenSlotSquare(node);
    if (queen < 0) return false;
    uint8_t* a = node.m_aBoard;
    const uint8_t slot = node.m_aWhitePieceSquares[SLOT_Q], previous = a[square];
    node.m_aWhitePieceSquares[SLOT_Q] = uint8_t(square);
    a[queen] = EMPTY;
    a[square] = WQ;
    bool flight = false;
    ForEachNeighbour(node.m_chBlackKingFile, node.m_chBlackKingRank,
                     [&](int f, int r) { flight = flight || IsFlightSquare(node, f, r); });
    a[square] = previous;
    a[queen] = WQ;
    node.m_aWhitePieceSquares[SLOT_Q] = slot;
    return flight;
}
