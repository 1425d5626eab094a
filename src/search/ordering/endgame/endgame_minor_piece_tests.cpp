#include "search/ordering/endgame/endgame_minor_piece_tests.h"

#include "chess/board/lines.h"
#include "chess/predicates/captures/capture_tests.h"

uint8_t FindAttackedWhitePiece(TChessboard& board) {
    // The hanging-piece finder looks at queens first, then rooks, then the
    // minor pieces: a minor piece answer means no heavy piece is won.
    const uint8_t s = FindHangingWhitePiece(board);
    if (s > 63) return NO_SQUARE;
    const uint8_t code = board.m_aBoard[s];
    return code == WQ || code == WR ? s : NO_SQUARE;
}
