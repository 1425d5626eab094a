#include "search/heuristics/heuristics_services_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/board/trace.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/checks/move_direction.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/short_mate.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "problems/problem.h"
#include "search/findmate/move_generation.h"

bool CanBlackQueenMoveFrom(const TChessboard& node, int file, int rank) {
    return CanBlackRookMove(node, file, rank) || CanBlackBishopMove(node, file, rank);
}

bool CanBlackRookMoveFrom(const TChessboard& node, int file, int rank) {
    return CanBlackRookMove(node, file, rank);
}

bool CanBlackBishopMoveFrom(const TChessboard& node, int file, int rank, int) {
    return CanBlackBishopMove(node, file, rank);
}

void ListSeaSnakeActivationSquares(const TChessboard& node, SquareList23& list) {
    if (!node.m_pProblem) return;
    for (uint8_t root : node.m_pProblem->m_TrackedRootSquares) {
        const uint8_t now = TraceRootPieceSquare(node, root);
        if (now < 64 && list.Count() < 23) list.Add(now);
    }
}
