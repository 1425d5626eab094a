#include "search/analysers/kings/piece_blocking.h"

#include "chess/board/attacks.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_black.h"
// The exchange test of a black piece on a square belongs to the predicates.
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/board/piece_kinds.h"

namespace {

constexpr int kPieceBlockingDirs[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// The black piece from `origin` would be safe on (file, rank).
bool SafeForBlackPieceFrom(TChessboard& node, int file, int rank, int origin) {
    uint8_t single = 0;
    SquareList23 guards{};
    return IsSquareSafeForBlackPiece(node, file, rank, FileOf(origin), RankOf(origin), single, guards);
}

// The direction index (0-7) of a step from `from` towards `to`.
int StepDirectionIndex(int from, int to) {
    const int df = (FileOf(to) > FileOf(from)) - (FileOf(to) < FileOf(from));
    const int dr = (RankOf(to) > RankOf(from)) - (RankOf(to) < RankOf(from));
    for (int k = 0; k < 8; ++k)
        if (kPieceBlockingDirs[k][0] == df && kPieceBlockingDirs[k][1] == dr) return k;
    return 0;
}

uint8_t CountSafeBlackLineSteps(TChessboard& node, int square) {
    if (square < 0 || square > 63 || !IsBlackPiece(node.m_aBoard[square])) return 0;
    TMove moves[32];
    uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    n = FilterLegalBlackMoves(node, moves, n);
    unsigned directions = 0;
    for (uint8_t i = 0; i < n; ++i) {
        const int t = moves[i].to;
        if (SafeForBlackPieceFrom(node, FileOf(t), RankOf(t), square))
            directions |= 1u << StepDirectionIndex(square, t);
    }
    uint8_t count = 0;
    for (; directions; directions &= directions - 1)
        ++count;
    return count;
}

} // namespace

bool IsBlackKnightWithoutSafeJump(TChessboard& node, int file, int rank) {
    if (!OnBoard(file, rank)) return true;
    const int square = SquareOf(file, rank);
    const int8_t* jumps = KnightJumps(square);
    for (int k = 0; k < KnightJumpCount(square); ++k) {
        const int t = square + jumps[k];
        if (t == node.BlackKingSquare()) return false;
        if (!IsBlackPiece(node.m_aBoard[t]) && IsSafeBlackMove(node, square, t)) return false;
    }
    return true;
}

uint8_t CountSafeBlackQueenSteps(TChessboard& node, int square) { return CountSafeBlackLineSteps(node, square); }

uint8_t CountSafeBlackRookSteps(TChessboard& node, int square) { return CountSafeBlackLineSteps(node, square); }
