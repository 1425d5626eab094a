#include "search/seasnake/detection_services.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "search/findmate/quicker_mate.h"
#include "search/seasnake/tied_pieces.h"

bool FindMateWithinFivePlies(TChessboard& node) {
    return node.WhiteToMove() && LookForQuickerMate<5>(&node);
}

bool FindMateWithinNinePlies(TChessboard& node) {
    return node.WhiteToMove() && LookForQuickerMate<9>(&node);
}

void AddMatingNetGuards(TChessboard& node, SquareList23& tied, const TMove&) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    if (kf < 0) return;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = kf + df, r = kr + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r) || IsBlackPiece(node.At(f, r))) continue;
            uint8_t found[kMaxMenPerSide * 2];
            const uint8_t n = ListWhiteAttackersOfSquare2(node, f, r, found);
            int direct = 0;
            uint8_t only = NO_SQUARE;
            for (int i = 0; i < n; ++i)
                if (!(found[i] & FOUND_XRAY)) ++direct, only = found[i] & FOUND_SQUARE_MASK;
            if (direct == 1) AddSquareBounded(tied, only);
        }
}

uint8_t FindPawnGuardOfSquare(const TChessboard& node, int file, int rank, const SquareList23& listed) {
    if (rank < 1) return NO_SQUARE;
    for (int df = -1; df <= 1; df += 2) {
        const int f = file + df;
        if (!OnBoard(f, rank - 1)) continue;
        const int s = SquareOf(f, rank - 1);
        if (node.m_aBoard[s] == WP && !listed.Contains(uint8_t(s))) return uint8_t(s);
    }
    return NO_SQUARE;
}

bool IsGuardedByBoxedInPiece(TChessboard& node, int file, int rank) {
    uint8_t found[kMaxMenPerSide * 2];
    const uint8_t n = ListWhiteAttackersOfSquare2(node, file, rank, found);
    for (int i = 0; i < n; ++i) {
        if (found[i] & FOUND_XRAY) continue;
        const int s = found[i] & FOUND_SQUARE_MASK;
        const uint8_t code = node.m_aBoard[s];
        if (code == WK || code == WP) continue;
        if (AreSquaresAroundPieceWhite(node, s)) return true;
    }
    return false;
}

void ListAttackedSquares(const TChessboard& node, int square, SquareList23& out) {
    out.Clear();
    if (square < 0 || square >= 64 || node.m_aBoard[square] == EMPTY) return;
    for (int s = 0; s < 64; ++s)
        if (s != square && PieceAttacksSquare(node, s, square)) AddSquareBounded(out, uint8_t(s));
}
