#include "search/findmate/findmate_services_interim.h"

#include "chess/board/attacks.h"
#include "chess/queries/square_finders.h"

bool LookForQuickerMateWithAdditionalMoves(TChessboard*) {
    return false;
}
bool IsKingDrivenToEdge(TChessboard*) {
    return false;
}
bool TryPinnedRookTempo(TChessboard*, int) {
    return false;
}
uint8_t LookupAnalysedPosition(TChessProblem*, TChessboard*, uint32_t, uint32_t) {
    return 0;
}
uint8_t PrependListedSeaSnakeMoves(TChessboard*, TMove*, uint8_t count) {
    return count;
}
uint8_t GenerateKeyWhiteFigureMoves(TChessboard*, TMove*) {
    return 0;
}

bool TestWhitePawnPromotionSquare(TChessboard& node, int square) {
    if (RankOf(square) != 7 || node.m_aBoard[square] != EMPTY || node.m_aBoard[square - 8] != WP) return false;
    const int f = FileOf(square);
    {
        TLiftedPiece pawn(node, square - 8);
        if (IsSquareAttackedByWhite(node, f, 7)) return false;
    }
    uint8_t found[32];
    const uint8_t n = FindBlackAttackersOfSquare(node, f, 7, found);
    int takers = 0;
    for (uint8_t i = 0; i < n; ++i)
        if (found[i] < 64) ++takers;
    return takers == 1;
}
