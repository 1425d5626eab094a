#include "chess/predicates/kings/king_neighbourhood.h"

#include "chess/board/attacks.h"
#include "chess/board/lines.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/mobility/piece_mobility.h"

using board_geometry::Abs;
using board_geometry::Sign;

namespace {

// Lifts the black king from `kingSquare` and visits the neighbours of (file,
// rank) (file offset outer, rank offset inner) that hold no black piece;
// counts those White does not attack, or stops at the first with `FirstOnly`.
template <bool FirstOnly> uint8_t SafeNeighbours(TChessboard& b, int kingSquare, int file, int rank) {
    const uint8_t king = b.m_aBoard[kingSquare];
    b.m_aBoard[kingSquare] = 0;
    uint8_t found = 0;
    for (int df = -1; df <= 1; ++df) {
        for (int dr = -1; dr <= 1; ++dr) {
            int f = file + df, r = rank + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r) || IsBlackPiece(b.m_aBoard[r * 8 + f])) continue;
            if (IsAttackedByWhite(b, f, r)) continue;
            ++found;
            if (FirstOnly) {
                b.m_aBoard[kingSquare] = king;
                return 1;
            }
        }
    }
    b.m_aBoard[kingSquare] = king;
    return found;
}

bool HasLegalBlackMove(TChessboard& b, int square) {
    TMove list[32];
    uint8_t n = GenerateBlackPieceMoves(b, square, list);
    return n && FilterLegalBlackMoves(b, list, n);
}

// A black pawn whose pin does not matter for a move onto the square: on the
// black king's file with the square below it free, or diagonally below the
// king with a white piece (or the board's edge) next on that diagonal.
bool PawnEscapesPinTest(const TChessboard& b, int s) {
    const int f = s & 7, r = s >> 3, kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    if (f == kf) return r > 0 && !b.m_aBoard[s - 8];
    if (Abs(f - kf) != 1 || r != kr - 1) return false;
    const int nf = f + (f - kf), nr = r - 1;
    return !OnBoard(nf, nr) || IsWhitePiece(b.m_aBoard[nr * 8 + nf]);
}

} // namespace

uint8_t BlackKingHasFlightSquare(TChessboard& b, int file, int rank) {
    return SafeNeighbours<true>(b, rank * 8 + file, file, rank);
}

uint8_t CountBlackKingSafeNeighbours(TChessboard& b, int file, int rank) {
    return SafeNeighbours<false>(b, b.BlackKingSquare(), file, rank);
}

uint8_t IsPieceNearBlackKing(const TChessboard& b, int file, int rank) {
    const uint8_t p = b.m_aBoard[rank * 8 + file];
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    const int dx = Abs(file - kf), dy = Abs(rank - kr);
    const uint8_t* a = b.m_aBoard;
    if (p == WP) return (kr >= rank && kr <= rank + 2 && dx <= 2) ? 1 : 0;
    if (p == WN) return (dx < 4 && dy < 4 && dx + dy < 6) ? 1 : 0;
    if (p & ROOK) {
        if (dx < 2 && dy < 2) return 1;
        // Along the piece's file towards the king's rank, or along its rank
        // towards the king's file, to the first square level with the king.
        if (dx < 2 || dy < 2) {
            const bool alongFile = dx < 2;
            const int stepFile = alongFile ? 0 : Sign(kf - file), stepRank = alongFile ? Sign(kr - rank) : 0;
            for (int f = file + stepFile, r = rank + stepRank; OnBoard(f, r); f += stepFile, r += stepRank) {
                if (alongFile ? Abs(r - kr) <= 1 : Abs(f - kf) <= 1) return 1;
                if (a[r * 8 + f]) break;
            }
        }
        if ((p & QUEEN) != QUEEN) return 0;
    }
    if (!(p & BISHOP)) return 0;
    if (file == kf) return dy <= 2 ? 1 : 0;
    if (rank == kr) return dx <= 2 ? 1 : 0;
    if (Abs(dx - dy) >= 3) return 0;
    if (dx < 3 && dy < 3) return 1;
    const int sf = Sign(kf - file), sr = Sign(kr - rank);
    for (int f = file + sf, r = rank + sr; OnBoard(f, r); f += sf, r += sr) {
        if (Abs(f - kf) <= 1 && Abs(r - kr) <= 1) return 1;
        if (a[r * 8 + f]) return 0;
    }
    return 0;
}

uint8_t HasLegalMoveFromSquare(TChessboard& b, int file, int rank) {
    const int t = rank * 8 + file;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = b.m_aBoard[s];
        if (!IsBlackPiece(code)) continue;
        if (s == t && HasLegalBlackMove(b, s)) return 1;
        if (code != BK && !((code & KIND_MASK) == PAWN && PawnEscapesPinTest(b, s)) &&
            IsPinnedAgainstBlackKing(b, s & 7, s >> 3))
            continue;
        if (IsBlackMovePossible(b, s, t, 0)) return 1;
    }
    return 0;
}
