#include "search/probes/black_unit_mobility.h"

#include "chess/board/lines.h"
#include "chess/queries/board_tests_en_passant.h"
#include "chess/queries/king_neighbourhood.h"
#include "chess/queries/piece_mobility.h"

namespace {

bool IsBlackPawn(uint8_t code) {
    return (code & ~BLOCKED_PAWN_MARK) == BP;
}

} // namespace

bool CanBlackPawnMove(const TChessboard& b, int square) {
    const uint8_t* a = b.m_aBoard;
    int f = square & 7, r = square >> 3;
    if (r == 0) return false;
    // A capture off the king's file exposes the king as any other move that
    // leaves the pin line does; only moves along the line are excused.
    auto free = [&](int tf) { return !MoveExposesBlackKing(b, f, r, tf, r - 1); };
    if (!a[square - 8] && free(f)) return true;
    for (int side = -1; side <= 1; side += 2) {
        int tf = f + side;
        if (unsigned(tf) < 8 && IsWhitePiece(a[square - 8 + side]) && free(tf)) return true;
    }
    if (r == 3 && b.m_pPrev) {
        const TMove& last = b.m_LastMove;
        for (int side = -1; side <= 1; side += 2) {
            int t = square + side;
            if (unsigned(f + side) > 7 || last.to != t || last.from != t - 16 || a[t] != WP) continue;
            TMove capture = MakeMove4(square, t - 8);
            if (free(f + side) && !EnPassantExposesBlackKing(b, capture)) return true;
        }
    }
    return false;
}

bool CanBlackPieceMove(TChessboard& b, int file, int rank) {
    uint8_t code = b.At(file, rank);
    switch (code) {
    case BK:
        return BlackKingHasFlightSquare(b, file, rank) != 0;
    case BR:
        return CanBlackRookMove(b, file, rank);
    case BB:
        return CanBlackBishopMove(b, file, rank);
    case BQ:
        return CanBlackRookMove(b, file, rank) || CanBlackBishopMove(b, file, rank);
    case BN:
        return CanBlackKnightMove(b, file, rank);
    default:
        return IsBlackPawn(code) && CanBlackPawnMove(b, rank * 8 + file);
    }
}
