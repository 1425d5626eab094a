#include "search/ordering/frame_board_tests_needs_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/lines.h"
#include "chess/movegen/movegen_black.h"

bool IsBlackPawnPathClear(const TChessboard& node, int file, int rank) {
    if (!OnBoard(file, rank)) return false;
    for (int f = file - 1; f <= file + 1; ++f) {
        if (f < 0 || f > 7) continue;
        for (int r = 0; r < rank; ++r) {
            const uint8_t c = node.At(f, r);
            if (c == WK || c == WP) return false;
        }
    }
    for (int r = rank; r >= 0; --r)
        if (IsWhitePiece(node.At(file, r)) || IsAttackedByWhite(node, file, r)) return false;
    if (rank == 0 && KingDistance(node.WhiteKingSquare(), SquareOf(file, rank)) <= 1) return false;
    return true;
}

uint8_t ListBlackMovesTo(TChessboard& node, int file, int rank, TMove* out, uint8_t skip) {
    const int target = SquareOf(file, rank);
    uint8_t n = 0;
    TMove moves[64];
    for (int sq = 0; sq < 64; ++sq) {
        const uint8_t c = node.m_aBoard[sq];
        if (!IsBlackPiece(c) || sq == skip) continue;
        if ((c & KIND_MASK) != KING && IsPinnedAgainstBlackKing(node, FileOf(sq), RankOf(sq))) continue;
        const uint8_t k = GenerateBlackPieceMoves(node, sq, moves);
        for (int i = 0; i < k && n < 64; ++i)
            if (moves[i].to == target || KingDistance(moves[i].to, target) < KingDistance(sq, target))
                out[n++] = moves[i];
    }
    return n;
}
