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

uint8_t GenerateAllBlackMoves(const TChessboard& b, TMove* list) {
    if (b.m_chBlackCheck != -1) return GenerateBlackEvasions(b, list);
    return AllPieceMoves<false>(b, list, [](const TChessboard& node, int s, uint64_t occupied, TMove* at) {
        return PieceMoves<false, false>(node, s, at, BlackKingMoves, GenerateBlackPawnMoves,
                                        [occupied] { return occupied; });
    });
}
