#include "search/defence/ordering_needs_interim.h"

#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_white.h"

bool WhitePieceHasMoveExceptDirection(TChessboard& node, int file, int rank, int fileStep, int rankStep) {
    TMove moves[64];
    uint8_t n = GenerateWhitePieceMoves(node, rank * 8 + file, moves);
    n = FilterLegalWhiteMoves(node, moves, n);
    for (int i = 0; i < n; ++i) {
        const int df = FileOf(moves[i].to) - file, dr = RankOf(moves[i].to) - rank;
        if (df * rankStep != dr * fileStep) return true; // off the line through the square
    }
    return false;
}
