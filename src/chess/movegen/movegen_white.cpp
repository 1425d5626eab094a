#include "chess/movegen/movegen_white.h"

#include <cassert>

#include "chess/movegen/evasions.h"
#include "chess/movegen/make_move_summary.h"
#include "chess/movegen/movegen_common.h"
#include "chess/predicates/checks/check_moves.h"

using namespace movegen_detail;

uint8_t WhiteKingMoves(const TChessboard& b, int file, int rank, TMove* list) {
    uint8_t n = KingSteps<true, false>(b, file, rank, list);
    if (file == 4 && rank == 0) n = AppendCastlings<true>(b, list, n);
    return n;
}

uint8_t GenerateWhitePawnMoves(const TChessboard& b, int file, int rank, TMove* list) {
    if (b.m_chWhiteCheck != -1) return GenerateWhitePawnMovesInCheck(b, file, rank, list);
    return PawnMoves<true, false, false>(b, file, rank, list);
}

uint8_t GenerateWhitePawnMovesNearKing(const TChessboard& b, int file, int rank, TMove* list) {
    if (b.m_chWhiteCheck != -1) return GenerateWhitePawnMovesInCheck(b, file, rank, list);
    return PawnMoves<true, false, true>(b, file, rank, list);
}

uint8_t GenerateRookLineMoves(const TChessboard& b, int square, TMove* list) {
    return RookRays<true, false>(b, square, list);
}

uint8_t GenerateBishopLineMoves(const TChessboard& b, int square, TMove* list) {
    return BishopRays<true, false>(b, square, list);
}

uint8_t GenerateKnightMoves(const TChessboard& b, int file, int rank, TMove* list) {
    return KnightJumps<true, false>(b, file, rank, list);
}

uint8_t WhiteKingCaptures(const TChessboard& b, int file, int rank, TMove* list) {
    return KingSteps<true, true>(b, file, rank, list);
}

uint8_t GenerateWhitePawnCaptures(const TChessboard& b, int file, int rank, TMove* list) {
    if (b.m_chWhiteCheck != -1) return GenerateWhitePawnCapturesInCheck(b, file, rank, list);
    return PawnMoves<true, true, false>(b, file, rank, list);
}

uint8_t GenerateRookLineCaptures(const TChessboard& b, int square, TMove* list) {
    return RookRays<true, true>(b, square, list);
}

uint8_t GenerateBishopLineCaptures(const TChessboard& b, int square, TMove* list) {
    return BishopRays<true, true>(b, square, list);
}

uint8_t GenerateKnightCaptures(const TChessboard& b, int file, int rank, TMove* list) {
    return KnightJumps<true, true>(b, file, rank, list);
}

uint8_t GenerateWhitePieceMoves(const TChessboard& b, int square, TMove* list) {
    return PieceMoves<true, false>(b, square, list, WhiteKingMoves, GenerateWhitePawnMoves);
}

namespace {

// White's moves out of check, the king's by `king` (board, file, rank, list);
// `occupied` the board's occupied squares, `men` the squares of the white
// men whose moves are wanted.
template <class KingFn>
uint8_t AllWhiteMovesOutOfCheck(const TChessboard& b, TMove* list, KingFn king, uint64_t occupied, uint64_t men) {
    // Not in check: the pawns take their plain form at once.
    auto piece = [king](const TChessboard& node, int s, uint64_t bits, TMove* at) {
        // The pawn routine goes in as a call, not a pointer: it must inline in every build.
        auto pawns = [](const TChessboard& n, int f, int r, TMove* l) {
            return PawnMoves<true, false, false>(n, f, r, l);
        };
        return PieceMoves<true, false>(node, s, at, king, pawns, [bits] { return bits; });
    };
    return AllPieceMoves<true>(b, list, piece, occupied, men);
}

// The king's moves with the castlings tested on the summary.
auto KingMovesOnSummary(const TMoveSummary& summary) {
    return [&summary](const TChessboard& node, int file, int rank, TMove* at) {
        uint8_t n = KingSteps<true, false>(node, file, rank, at);
        if (file == 4 && rank == 0) n = AppendWhiteCastlingsOnSummary(node, at, n, summary);
        return n;
    };
}

} // namespace

uint8_t GenerateAllWhiteMoves(const TChessboard& b, TMove* list) {
    if (b.m_chWhiteCheck != -1) return GenerateWhiteEvasions(b, list);
    return AllWhiteMovesOutOfCheck(b, list, WhiteKingMoves, board_geometry::OccupiedSquares(b.m_aBoard),
                                   board_geometry::WhiteSquares(b.m_aBoard));
}

uint8_t GenerateAllWhiteMoves(const TChessboard& b, TMove* list, const TMoveSummary& summary) {
    if (b.m_chWhiteCheck != -1 || !make_move_detail::SummaryFits(summary, b, WHITE)) return GenerateAllWhiteMoves(b, list);
    return AllWhiteMovesOutOfCheck(b, list, KingMovesOnSummary(summary), summary.m_nOccupied, summary.m_nWhiteMen);
}

uint8_t GenerateWhiteMovesOfMen(const TChessboard& b, TMove* list, const TMoveSummary& summary, uint64_t men) {
    assert(b.m_chWhiteCheck == -1 && make_move_detail::SummaryFits(summary, b, WHITE));
    return AllWhiteMovesOutOfCheck(b, list, KingMovesOnSummary(summary), summary.m_nOccupied, men);
}

uint8_t GenerateCapturesOfPiece(const TChessboard& b, int square, TMove* list) {
    return PieceMoves<true, true>(b, square, list, WhiteKingCaptures, GenerateWhitePawnCaptures);
}

uint8_t GenerateWhitePawnMovesToSquare(const TChessboard& b, TMove* list, int square) {
    const uint8_t* a = b.m_aBoard;
    const int file = square & 7, rank = square >> 3;
    uint8_t n = 0;
    auto put = [&](int from) {
        if (rank == 7) {
            for (uint8_t kind : {PROMO_QUEEN, PROMO_KNIGHT, PROMO_ROOK, PROMO_BISHOP}) Put(list, n, from, square, kind);
        } else {
            Put(list, n, from, square);
        }
    };
    if (rank < 2) return 0;
    if (IsBlackPiece(a[square]) && a[square] != BK) {
        if (file > 0 && a[square - 9] == WP) put(square - 9);
        if (file < 7 && a[square - 7] == WP) put(square - 7);
    }
    if (!a[square]) {
        if (a[square - 8] == WP) put(square - 8);
        else if (rank == 3 && !a[square - 8] && a[square - 16] == WP) put(square - 16);
    }
    return n;
}
