#include "search/heuristics/branches/special_move_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/kings/king_neighbourhood.h"

bool CanWhitePieceMoveToSquare(const TChessboard& node, int file, int rank, uint8_t* out) {
    const int target = SquareOf(file, rank);
    TMove moves[64];
    for (int s = 0; s < 64; ++s) {
        const uint8_t piece = node.m_aBoard[s];
        if (!IsWhitePiece(piece) || piece == WK) continue;
        const uint8_t n = GenerateWhitePieceMoves(node, s, moves);
        for (uint8_t i = 0; i < n; ++i) {
            if (moves[i].to != target) continue;
            if (MoveExposesWhiteKing(node, FileOf(s), RankOf(s), file, rank)) break;
            if (out) *out = uint8_t(s);
            return true;
        }
    }
    return false;
}

bool HasOtherBlackManLegalMove(TChessboard& node, int square) {
    TMove moves[32];
    for (int s = 0; s < 64; ++s) {
        const uint8_t piece = node.m_aBoard[s];
        if (!IsBlackPiece(piece) || piece == BK || s == square) continue;
        const uint8_t n = GenerateBlackPieceMoves(node, s, moves);
        if (n && FilterLegalBlackMoves(node, moves, n)) return true;
    }
    return false;
}
