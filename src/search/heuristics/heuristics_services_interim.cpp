#include "search/heuristics/heuristics_services_interim.h"

#include "chess/board/attacks.h"
#include "chess/movegen/drivers.h"
#include "chess/queries/black_mobility.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/mate_in_two.h"
#include "chess/predicates/short_mate.h"
#include "chess/board/trace.h"
#include "problems/problem.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/move_direction.h"
#include "chess/queries/piece_mobility.h"
#include "search/findmate/move_generation.h"

uint8_t GetSuggestedQueenMoves(TChessboard&, TMove*) {
    return 0;
}

const uint8_t* GenerateSeaSnakeWhiteMoves(TChessboard& node, uint8_t* result, TMove* out) {
    result[0] = findmate::GenerateAllWhiteMoves(node, out);
    result[1] = 0;
    return result;
}

uint8_t HasBlackMoveOffLine(TChessboard& node, int file, int rank, int df, int dr) {
    const int square = SquareOf(file, rank);
    if (!IsBlackPiece(node.m_aBoard[square])) return 0;
    TMove moves[32];
    uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    uint8_t kept = 0;
    for (uint8_t i = 0; i < n; ++i) {
        const TMove& m = moves[i];
        const bool castling = node.m_aBoard[square] == BK && board_geometry::Abs(FileOf(m.to) - file) > 1;
        if (!castling && !IsMoveOnLine(m, df, dr)) moves[kept++] = m;
    }
    return FilterLegalBlackMoves(node, moves, kept) != 0;
}

bool CanBlackQueenMoveFrom(const TChessboard& node, int file, int rank) {
    return CanBlackRookMove(node, file, rank) || CanBlackBishopMove(node, file, rank);
}

bool CanBlackRookMoveFrom(const TChessboard& node, int file, int rank) {
    return CanBlackRookMove(node, file, rank);
}

bool CanBlackBishopMoveFrom(const TChessboard& node, int file, int rank, int) {
    return CanBlackBishopMove(node, file, rank);
}

bool FindShortMateHashed(TChessboard& node) {
    return IsShortMate(node) != 0;
}

uint8_t TestSpecialHeuristics(TChessboard&, TMove*) {
    return 0;
}

uint8_t FindOnlyBlackDefence(TChessboard& node, TMove& defence, uint8_t excluded) {
    if (node.m_nPlies == 0) return 0;
    {
        TLiftedPiece king(node, node.BlackKingSquare());
        if (CountBlackKingFlightSquares(node) > (excluded < 64 ? 2 : 1)) return 0;
    }
    const int check = node.m_chBlackCheck;
    TMove replies[256];
    const int n = GenerateBlackReplies(node, replies);
    int real = 0;
    for (int i = 0; i < n; ++i) {
        const TMove& r = replies[i];
        if (r.to == excluded) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = r;
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        if (result < 0) return 0;
        if (check != -1 && r.to != check && r.from != node.BlackKingSquare() && IsMateInOne(child)) continue;
        if (++real > 1) return 0;
        defence = r;
    }
    if (real == 1) return 1;
    // Without a real defence Black is beaten only when in check: a stalemate is no win.
    return check != -1 ? 2 : 0;
}

void ListSeaSnakeActivationSquares(const TChessboard& node, SquareList23& list) {
    if (!node.m_pProblem) return;
    for (uint8_t root : node.m_pProblem->m_TrackedRootSquares) {
        const uint8_t now = TraceRootPieceSquare(node, root);
        if (now < 64 && list.Count() < 23) list.Add(now);
    }
}
