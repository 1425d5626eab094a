#include "search/heuristics/mobility/piece_freedom.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/predicates/heuristic_tests/board_services.h"
#include "chess/predicates/kings/king_area.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/queries/reach_finders.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "chess/predicates/mobility/black_piece_immobility.h"
#include "search/seasnake/tied_pieces.h"

namespace {

// A black pawn diagonally above the square could take there without leaving
// a pin (only below the seventh rank, and only when Black has pawns).
bool BlackPawnTakesFromAbove(const TChessboard& node, int file, int rank) {
    if (rank >= 6 || !node.m_aPieceCounts[CNT_BP]) return false;
    for (int df = -1; df <= 1; df += 2) {
        const int pf = file + df;
        if (OnBoard(pf, rank + 1) && IsBlackPawnCode(node.At(pf, rank + 1)) &&
            !MoveExposesBlackKing(node, pf, rank + 1, file, rank))
            return true;
    }
    return false;
}

// What a knight target offers the knight on its way out.
bool FreesKnight(TChessboard& node, int target) {
    const int f = FileOf(target), r = RankOf(target);
    const uint8_t code = node.m_aBoard[target];
    if (code == WP) {
        if (r < 7) {
            const uint8_t front = node.At(f, r + 1);
            if (front != WP && !IsBlackPawnCode(front)) return true;
        }
        for (int df = -1; df <= 1; df += 2)
            if (OnBoard(f + df, r + 1) && IsBlackPiece(node.At(f + df, r + 1)) &&
                !MoveExposesWhiteKing(node, f, r, f + df, r + 1))
                return true;
    } else if (code == WK) {
        if (HasWhiteKingFlightSquare(node)) return true;
    } else if (IsWhitePiece(code)) {
        if (!IsWhitePieceHemmedIn(node, target)) return true;
    }
    if (IsBlackPiece(code) && code != BK && !IsBlackPawnCode(code)) return true;
    const bool attacked = IsSquareAttackedByBlack(node, f, r) != 0;
    if (!IsWhitePiece(code) && !attacked) return true;
    if (!IsWhitePiece(code) && attacked && !BlackPawnTakesFromAbove(node, f, r)) {
        uint8_t defenders[32];
        if (FindWhiteAttackersOfSquare(node, f, r, defenders) >= 2) return true;
    }
    return false;
}

} // namespace

bool IsWhitePieceImmobile(TChessboard& node, int square) {
    if (AreSquaresAroundPieceWhite(node, square)) return true;
    if (node.m_aBoard[square] != WN) return false;
    const int8_t* jumps = KnightJumps(square);
    for (int k = 0; k < KnightJumpCount(square); ++k)
        if (FreesKnight(node, square + jumps[k])) return false;
    return true;
}

uint8_t CountImmobileWhitePieces(TChessboard& node) {
    uint8_t n = 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if ((code == WB || code == WR || code == WQ || code == WN) && IsWhitePieceImmobile(node, s)) ++n;
    }
    return n;
}

bool AreBlackPawnsFrozen(const TChessboard& node) {
    for (int s = 8; s < 64; ++s) {
        if (!IsBlackPawnCode(node.m_aBoard[s])) continue;
        const int f = FileOf(s), r = RankOf(s);
        if (node.m_aBoard[s - 8] == EMPTY) return false;
        if (r >= 2)
            for (int df = -1; df <= 1; df += 2)
                if (OnBoard(f + df, r - 1) && node.At(f + df, r - 1) == WP) return false;
    }
    return true;
}

bool IsBlackMoveToSquareSafe(const TChessboard& node, int from, int to) {
    const int tf = FileOf(to), tr = RankOf(to);
    if (MoveExposesBlackKing(node, FileOf(from), RankOf(from), tf, tr)) return false;
    bool defended = from != node.BlackKingSquare() && KingDistance(to, node.BlackKingSquare()) == 1;
    if (!defended) {
        uint8_t capturers[32];
        const uint8_t n = ListBlackCapturersOfSquare(node, tf, tr, capturers);
        for (int i = 0; i < n && !defended; ++i) defended = (capturers[i] & FOUND_SQUARE_MASK) != from;
    }
    if (defended) return true;
    // The white king next to the target takes an undefended man as surely as
    // any other piece does.
    if (KingDistance(to, node.WhiteKingSquare()) == 1) return false;
    uint8_t takers[32];
    return FindPiecesReachingSquare(node, tf, tr, takers) == 0;
}
