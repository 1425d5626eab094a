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

bool CanWhitePieceReachSquare(TChessboard& node, int file, int rank) {
    if (!OnBoard(file, rank)) return false;
    const int square = SquareOf(file, rank);
    const uint8_t code = node.m_aBoard[square];
    if (IsWhitePiece(code)) return false;
    uint8_t found = 0;
    if (code == EMPTY ? CanWhitePieceMoveToSquare(node, file, rank, &found)
                      : CanWhiteCaptureOnSquare(node, file, rank, found) != 0)
        return true;
    const int king = node.WhiteKingSquare();
    return KingDistance(king, square) == 1 && !IsSquareAttackedByBlackWithout(node, file, rank, king);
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
