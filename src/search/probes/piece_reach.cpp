#include "search/probes/piece_reach.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/queries/square_finders.h"

uint8_t RookEscapeSteps(TChessboard& child, int file, int rank) {
    if (!OnBoard(file, rank)) return 0;
    uint8_t capturers[2 * kMaxMenPerSide + 3];
    const uint8_t n = FindBlackCapturersOfSquare(child, file, rank, capturers);
    for (uint8_t i = 0; i < n; ++i) {
        const int s = capturers[i] & FOUND_SQUARE_MASK;
        if (child.m_aBoard[s] != BK) return 0;
        // The king takes only where White does not guard the rook.
        TRawSquareLift king(child, s);
        if (!IsSquareAttackedByWhite(child, file, rank)) return 0;
    }
    return 5;
}
