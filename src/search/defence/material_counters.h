// The simplest questions the ordering of Black's replies asks about a child
// node: material sums, where a white queen or rook stands, the first white
// piece on a diagonal, the room of a would-be black bishop or rook, a square's
// score against the black king, and tests on square lists. All are pure reads.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// The weight of a piece for the ordering's material judgements, by the low
// five bits of its code: king 5, pawn 1, bishop 2, rook 3, queen 4, knight 2.
inline uint8_t PieceWeight(uint8_t code) {
    static constexpr uint8_t kWeight[17] = {0, 5, 1, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 2};
    return (code & 0x1F) <= 16 ? kWeight[code & 0x1F] : 0;
}

// The same weight with a bishop or knight counting 3 when `minorsCountThree`
// is set (the callers set it when no queen or rook is left and, mostly, no
// black pawn threatens to promote).
inline uint8_t OrderingWeight(uint8_t code, bool minorsCountThree) {
    const uint8_t kind = code & KIND_MASK;
    if (minorsCountThree && (kind == BISHOP || kind == KNIGHT)) return 3;
    return PieceWeight(code);
}

// The node has no queen and no rook of either colour.
inline bool HasNoHeavyPieces(const TChessboard& node) {
    const uint8_t* c = node.m_aPieceCounts;
    return c[CNT_WQ] == 0 && c[CNT_BQ] == 0 && c[CNT_WR] == 0 && c[CNT_BR] == 0;
}

// Queens 9, rooks 5, bishops and knights 3 each (pawns and king left out), in 8 bits.
uint8_t GetWhiteMaterial(const TChessboard& node);
uint8_t GetBlackMaterial(const TChessboard& node);

// The square of a white queen, else of a white rook, else 255.
uint8_t GetWhiteQueenOrRookSquare(const TChessboard& node);

// The first white piece (the king included) met on the four diagonals of the
// square; black pieces do not stop the walk. 255 when none.
uint8_t FindWhitePieceOnDiagonals(const TChessboard& node, int square);

// The squares a black bishop (rook) standing on the square could move to.
uint8_t CountBlackBishopMovesFromSquare(const TChessboard& node, int square);
uint8_t CountBlackRookMovesFromSquare(const TChessboard& node, int square);

// One of the first `count` squares (entries of 64 or more are markers and
// skipped) holds a piece worth less than `limit` (an empty square is worth 0).
bool IsAnyListedPieceBelowValue(const TChessboard& node, int count, const uint8_t* squares, int limit);

// The score of (file, rank) relative to the black king: 12 per rank above
// it, 255 on the king's own square, 0 below it on its file or beside it on
// the two last ranks, otherwise a distance measure.
uint8_t BlackKingDistanceScore(const TChessboard& node, int file, int rank);

// The running black pawns of the list (squares up to 16) whose square in
// front lies within king distance 2 of the black king.
uint8_t CountListedSquaresNearBlackKing(const TChessboard& node, const SquareList23& pawns);

// The white king or a pawn of either colour stands on the files file-1..file+1
// within the first `ranks` ranks.
bool HasKingOrPawnOnNearFiles(const TChessboard& node, int file, int ranks);

// The square lies on a common diagonal with both squares of the pair (low
// and high byte). Arithmetic only: differences that are multiples of 9, or of 7.
bool AreOnCommonDiagonal(const TChessboard& node, int square, uint16_t pair);
