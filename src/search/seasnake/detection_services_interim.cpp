#include "search/seasnake/detection_services_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "search/findmate/quicker_mate.h"
#include "search/heuristics/kings/sea_snake_patterns.h"
#include "search/seasnake/tied_pieces.h"

bool ListBishopPendulumSquares(TChessboard& node, int file, int rank, SquareList23& squares,
                               const SquareList23&, uint8_t*, SquareList23&, const SquareList64&) {
    const int square = SquareOf(file, rank);
    AddSquareBounded(squares, uint8_t(square));
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    for (int i = 0; i < n; ++i) {
        const int to = moves[i].to;
        if (to >= 64) continue;
        const bool attacked = IsSquareAttackedByWhite(node, FileOf(to), RankOf(to)) != 0;
        if (!attacked || IsSquareAttackedByBlackWithout(node, FileOf(to), RankOf(to), square))
            AddSquareBounded(squares, uint8_t(to));
    }
    return true;
}

bool ScanSquareNeighbourhoodTwin(TChessboard&, int, int, SquareList23&, SquareList23&, uint8_t&, uint8_t,
                                 uint8_t) {
    return false;
}

bool CanRookStopPromotion(TChessboard&, int, int, uint8_t) {
    return false;
}

bool BuildFreePieceWalk(TChessboard& node, int freePiece, int pinnedRook, const SeaSnakeRecord& record,
                        std::vector<SeaSnakeWalkItem>& walk) {
    walk.clear();
    if (freePiece < 0 || freePiece >= 64 || node.m_aBoard[freePiece] != WB) return false;
    return FindBishopTempoRoute(node, freePiece, pinnedRook, record, walk);
}

uint8_t FindPendulumPartner(TChessboard&, int, const SquareList23&, const SquareList23&) {
    return NO_SQUARE;
}

uint8_t FindApproachSquare(TChessboard& node, int pendulum2, int pendulum1, const SeaSnakeRecord&) {
    if (pendulum1 < 0 || pendulum1 >= 64) return NO_SQUARE;
    const int king = node.WhiteKingSquare();
    uint8_t best = NO_SQUARE;
    int bestDistance = 99;
    for (int s = 0; s < 64; ++s) {
        if (KingDistance(s, pendulum1) != 1) continue;
        if (pendulum2 >= 0 && pendulum2 < 64 && KingDistance(s, pendulum2) <= 1) continue;
        if (node.m_aBoard[s] != EMPTY && s != king) continue;
        if (IsSquareAttackedByBlack(node, FileOf(s), RankOf(s))) continue;
        const int d = KingDistance(s, king);
        if (d < bestDistance) bestDistance = d, best = uint8_t(s);
    }
    return best;
}

uint8_t FindApproachSquareByPawns(TChessboard&) {
    return NO_SQUARE;
}
uint8_t FindApproachSquareByPieces(TChessboard&, const SeaSnakeRecord&) {
    return NO_SQUARE;
}

