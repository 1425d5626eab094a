#include "search/ordering/endgame/endgame_minor_piece_tests.h"

#include "chess/board/lines.h"
#include "chess/predicates/captures/capture_tests.h"

bool BishopCanStepInside(const TChessboard& board, int square) {
    if (square < 0 || square > 63) return false;
    const uint8_t code = board.m_aBoard[square];
    if (code == EMPTY) return false;
    const bool white = IsWhitePiece(code);
    const int sf = FileOf(square), sr = RankOf(square);
    static constexpr int kSteps[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto& step : kSteps) {
        const int f = sf + step[0], r = sr + step[1];
        if (f < 1 || f > 6 || r < 1 || r > 6) continue;
        const uint8_t there = board.m_aBoard[SquareOf(f, r)];
        if (white ? IsWhitePiece(there) : IsBlackPiece(there)) continue;
        const bool exposes =
            white ? MoveExposesWhiteKing(board, sf, sr, f, r) : MoveExposesBlackKing(board, sf, sr, f, r);
        if (!exposes) return true;
    }
    return false;
}

uint8_t FindAttackedWhitePiece(TChessboard& board) {
    // The hanging-piece finder looks at queens first, then rooks, then the
    // minor pieces: a minor piece answer means no heavy piece is won.
    const uint8_t s = FindHangingWhitePiece(board);
    if (s > 63) return NO_SQUARE;
    const uint8_t code = board.m_aBoard[s];
    return code == WQ || code == WR ? s : NO_SQUARE;
}
