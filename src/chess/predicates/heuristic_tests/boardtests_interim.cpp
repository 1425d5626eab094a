#include "chess/predicates/heuristic_tests/boardtests_interim.h"

#include <algorithm>
#include <optional>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/captures/material_gain.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/mobility_predicates.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"

namespace {

// A white pawn with a black man in front of it and none to take.
bool IsFixedWhitePawn(const TChessboard& node, int square) {
    if (node.m_aBoard[square] != WP || RankOf(square) == 7) return false;
    if (!IsBlackPiece(node.m_aBoard[square + 8])) return false;
    const int f = FileOf(square);
    if (f > 0 && IsBlackPiece(node.m_aBoard[square + 7])) return false;
    if (f < 7 && IsBlackPiece(node.m_aBoard[square + 9])) return false;
    return true;
}

// A white king, pawn or bishop on `n` that Black should not take (step 3 of
// the safe-direction counts).
bool GuardedWhiteMan(TChessboard& node, int n) {
    const int f = FileOf(n), r = RankOf(n);
    if (CanWhitePawnCaptureOnSquare(node, f, r)) return true;
    uint8_t found = 0;
    return IsSquareAttackedByWhite(node, f, r) && !FindBlackCapturer(node, f, r, found);
}

} // namespace

uint8_t IsBlackMovePossible(TChessboard& node, int from, int to, int) {
    if (!IsBlackPiece(node.m_aBoard[from])) return 0;
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(node, from, moves);
    uint8_t kept = 0;
    for (uint8_t i = 0; i < n; ++i)
        if (moves[i].to == to) moves[kept++] = moves[i];
    return FilterLegalBlackMoves(node, moves, kept) != 0;
}

uint8_t TestWhitePieceStuck(TChessboard& node, int file, int rank) {
    const int s = SquareOf(file, rank);
    const uint8_t code = node.m_aBoard[s];
    if (!IsWhitePiece(code)) return 0;
    if (code == WK) return WhiteKingHasFlightSquare(node);
    TMove moves[32];
    const uint8_t n = GenerateWhitePieceMoves(node, s, moves);
    return n && FilterLegalWhiteMoves(node, moves, n) ? 1 : 0;
}

bool IsSquareCoveredForBlack(const TChessboard& node, int file, int rank) {
    bool covered = false;
    for (int side = -1; side <= 1 && !covered; side += 2) {
        const int f = file + side;
        if (OnBoard(f, rank + 1) && (node.At(f, rank + 1) & ~BLOCKED_PAWN_MARK) == BP)
            covered = !MoveExposesBlackKing(node, f, rank + 1, file, rank);
        if (!covered && OnBoard(f, rank - 1) && node.At(f, rank - 1) == BB)
            covered = !MoveExposesBlackKing(node, f, rank - 1, file, rank);
    }
    return covered && !CanWhitePawnCaptureOnSquare(node, file, rank);
}

uint8_t CountMobileBlackKnights(TChessboard&) {
    return 0;
}

bool HasSafeBlackPieceMove4(TChessboard& node, int square, bool capturesOnly) {
    return HasSafeBlackPieceMoveNotEnPrise(node, square, capturesOnly);
}
