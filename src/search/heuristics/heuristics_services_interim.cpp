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

namespace {

template <bool QuickMate> int8_t BlackPieceMoveWithoutMate(TChessboard& node) {
    if (node.m_nPlies == 0) return 0;
    if (node.WhiteToMove()) {
        if (node.m_chWhiteCheck != -1) return 0;
        TChessboard& child = ChildOnNextRecord(node);
        MakeWhiteNullMove(child);
        child.m_chWhiteCheck = -1;
        return BlackPieceMoveWithoutMate<QuickMate>(child);
    }
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code) || (code & ~BLOCKED_PAWN_MARK) == BP) continue;
        TMove moves[32];
        const uint8_t n = GenerateBlackPieceMoves(node, s, moves);
        for (int i = 0; i < n; ++i) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = moves[i];
            const int8_t result = MakeBlackMove(child, move, 0);
            if (result == 0) continue;
            if (result < 0 || child.m_nPlies == 0) return 1;
            if (IsMateInOne(child)) continue;
            if (QuickMate && child.m_nPlies > 1 && FindMateWithinThreePlies(child)) continue;
            return 1;
        }
    }
    return 0;
}

} // namespace

int8_t HasBlackPieceMoveWithoutMateInOne(TChessboard& node) {
    return BlackPieceMoveWithoutMate<false>(node);
}

int8_t HasBlackPieceMoveWithoutQuickMate(TChessboard& node) {
    return BlackPieceMoveWithoutMate<true>(node);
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
