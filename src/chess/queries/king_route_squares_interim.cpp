#include "chess/queries/king_route_squares_interim.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"

namespace {

bool IsBlackPawnCode(uint8_t code) {
    return (code & ~BLOCKED_PAWN_MARK) == BP;
}

// A black pawn stands diagonally above the square.
bool BlackPawnAttacks(const TChessboard& node, int file, int rank) {
    for (int df = -1; df <= 1; df += 2)
        if (OnBoard(file + df, rank + 1) && IsBlackPawnCode(node.At(file + df, rank + 1))) return true;
    return false;
}

} // namespace

template <int Form>
uint8_t ExpandKingRouteSquares(TChessboard& node, int file, int rank, const SeaSnakeRecord& route,
                               SquareList23&, uint8_t* flag) {
    const int square = SquareOf(file, rank);
    const uint8_t code = node.m_aBoard[square];
    const bool guardOnPendulum = square == route.m_chPendulumSquare2 && code == route.m_chPendulumPiece;
    if (code != EMPTY && code != WK && !IsBlackPawnCode(code) && !guardOnPendulum) return 0;
    const int king = node.WhiteKingSquare();
    const uint8_t kingCode = node.m_aBoard[king];
    node.m_aBoard[king] = EMPTY;
    bool attacked = IsSquareAttackedByBlack(node, file, rank) != 0;
    bool byPawnsOnly = false;
    if (attacked && BlackPawnAttacks(node, file, rank)) {
        // Does anything but the pawns attack it?
        uint8_t saved[2] = {0, 0};
        int squares[2] = {-1, -1};
        for (int k = 0, df = -1; df <= 1; df += 2, ++k)
            if (OnBoard(file + df, rank + 1) && IsBlackPawnCode(node.At(file + df, rank + 1))) {
                squares[k] = SquareOf(file + df, rank + 1);
                saved[k] = node.m_aBoard[squares[k]];
                node.m_aBoard[squares[k]] = EMPTY;
            }
        byPawnsOnly = !IsSquareAttackedByBlack(node, file, rank);
        for (int k = 0; k < 2; ++k)
            if (squares[k] >= 0) node.m_aBoard[squares[k]] = saved[k];
    }
    node.m_aBoard[king] = kingCode;
    if (!attacked) return 1;
    if (byPawnsOnly && flag) *flag = 1;
    return 0;
}

template <int Form>
void BuildKingRouteSquareMap(TChessboard&, SeaSnakeRecord& route, KingRouteOutputMap&, int8_t* squareMap) {
    std::memset(squareMap, 0xFF, 64);
    route.m_chTurnBackSquare = NO_SQUARE;
}

template uint8_t ExpandKingRouteSquares<1>(TChessboard&, int, int, const SeaSnakeRecord&, SquareList23&,
                                           uint8_t*);
template uint8_t ExpandKingRouteSquares<2>(TChessboard&, int, int, const SeaSnakeRecord&, SquareList23&,
                                           uint8_t*);
template uint8_t ExpandKingRouteSquares<3>(TChessboard&, int, int, const SeaSnakeRecord&, SquareList23&,
                                           uint8_t*);
template void BuildKingRouteSquareMap<1>(TChessboard&, SeaSnakeRecord&, KingRouteOutputMap&, int8_t*);
template void BuildKingRouteSquareMap<2>(TChessboard&, SeaSnakeRecord&, KingRouteOutputMap&, int8_t*);
template void BuildKingRouteSquareMap<3>(TChessboard&, SeaSnakeRecord&, KingRouteOutputMap&, int8_t*);
