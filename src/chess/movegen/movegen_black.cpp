#include "chess/movegen/movegen_black.h"

#include "chess/movegen/evasions.h"
#include "chess/movegen/movegen_common.h"

using namespace movegen_detail;

uint8_t BlackKingMoves(const TChessboard& b, int file, int rank, TMove* list) {
    uint8_t n = KingSteps<false, false>(b, file, rank, list);
    if (file == 4 && rank == 7) n = AppendCastlings<false>(b, list, n);
    return n;
}

uint8_t GenerateBlackPawnMoves(const TChessboard& b, int file, int rank, TMove* list) {
    return PawnMoves<false, false, false>(b, file, rank, list);
}

uint8_t GenerateBlackRookLineMoves(const TChessboard& b, int square, TMove* list) {
    return RookRays<false, false>(b, square, list);
}

uint8_t GenerateBlackBishopLineMoves(const TChessboard& b, int square, TMove* list) {
    return BishopRays<false, false>(b, square, list);
}

uint8_t GenerateBlackKnightMoves(const TChessboard& b, int file, int rank, TMove* list) {
    return KnightJumps<false, false>(b, file, rank, list);
}

uint8_t GenerateBlackPieceMoves(const TChessboard& b, int square, TMove* list) {
    return PieceMoves<false, false>(b, square, list, BlackKingMoves, GenerateBlackPawnMoves);
}

bool IsPlainBlackManMove(const TChessboard& b, int from, int to) {
    const uint8_t* a = b.m_aBoard;
    const uint8_t target = a[to];
    const uint8_t piece = a[from];
    // No man moves onto a man of its own side (every code but the empty square has a colour).
    if (target & BLACK) return false;
    switch (piece) {
    case BN:
        return (board_geometry::kStepMasks.knight[from] >> to) & 1;
    case BB:
    case BR:
    case BQ: {
        const int d = board_geometry::kLineTables.direction[from][to];
        // Ranks and files are the directions 0..3, the diagonals 4..7.
        if (d < 0 || !(piece & (d < 4 ? ROOK : BISHOP))) return false;
        const int step = board_geometry::kLineTables.step[d];
        for (int s = from + step; s != to; s += step)
            if (a[s]) return false;
        return true;
    }
    case BP:
    case BP | BLOCKED_PAWN_MARK: {
        const int rank = from >> 3;
        if (rank <= 1) return false; // a promotion
        const bool pushes = piece == BP; // the one marked as blocked only takes
        if (to == from - 8) return pushes && target == EMPTY;
        if (to == from - 16) return pushes && rank == 6 && a[from - 8] == EMPTY && target == EMPTY;
        const int df = (to & 7) - (from & 7);
        return (to >> 3) == rank - 1 && (df == 1 || df == -1) && (target & WHITE);
    }
    default:
        return false;
    }
}

uint8_t GenerateAllBlackMoves(const TChessboard& b, TMove* list) {
    if (b.m_chBlackCheck != -1) return GenerateBlackEvasions(b, list);
    return AllPieceMoves<false>(b, list, [](const TChessboard& node, int s, uint64_t occupied, TMove* at) {
        return PieceMoves<false, false>(node, s, at, BlackKingMoves, GenerateBlackPawnMoves,
                                        [occupied] { return occupied; });
    });
}
