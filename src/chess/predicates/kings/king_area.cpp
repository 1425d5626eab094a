#include "chess/predicates/kings/king_area.h"

#include "chess/board/attacks.h"
#include "chess/board/step_tables.h"

namespace {

template <bool StopAtFirst> uint8_t WhiteKingFlights(const TChessboard& b) {
    uint8_t count = 0;
    for (int k = 0; k < 8; ++k) {
        int f = b.m_chWhiteKingFile + kStepFile[k], r = b.m_chWhiteKingRank + kStepRank[k];
        if (!OnBoard(f, r) || (b.m_aBoard[r * 8 + f] & WHITE) || IsSquareAttackedByBlack(b, f, r)) continue;
        if (StopAtFirst) return 1;
        ++count;
    }
    return count;
}

} // namespace

uint8_t CountWhiteKingFlightSquares(const TChessboard& board) {
    return WhiteKingFlights<false>(board);
}

uint8_t HasWhiteKingFlightSquare(const TChessboard& board) {
    return WhiteKingFlights<true>(board);
}

uint8_t WhiteKingHasEscapeSquare(TChessboard& b) {
    int kf = b.m_chWhiteKingFile, kr = b.m_chWhiteKingRank, king = kr * 8 + kf;
    b.m_aBoard[king] = 0;
    uint8_t found = 0;
    for (int k = 0; k < 8 && !found; ++k) {
        int f = kf + kStepFile[k], r = kr + kStepRank[k];
        if (OnBoard(f, r) && !(b.m_aBoard[r * 8 + f] & WHITE) && !IsSquareAttackedByBlack(b, f, r)) found = 1;
    }
    b.m_aBoard[king] = WK;
    return found;
}

uint8_t CountWhitePawnsNearBlackKing(const TChessboard& b) {
    if (!b.m_aPieceCounts[CNT_WP]) return 0;
    int bf = b.m_chBlackKingFile, br = b.m_chBlackKingRank;
    int f0 = bf - 2 < 0 ? 0 : bf - 2, f1 = bf + 2 > 7 ? 7 : bf + 2;
    int r0 = br - 2 < 1 ? 1 : br - 2, r1 = br + 1 > 6 ? 6 : br + 1;
    return CountFewSquares(board_geometry::SquaresWithCode(b.m_aBoard, WP) & BoxSquares(f0, f1, r0, r1));
}
