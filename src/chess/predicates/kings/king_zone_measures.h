// Board measures of the black king's neighbourhood that the choice of the
// special heuristics combines: pawns near the king, free squares around it,
// the white pieces that guard its zone and whether Black can take them, and
// the white rooks and queens that bear on it. None of them searches.
#pragma once
#include <array>
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// The white pawns on the seventh rank (0 when White has no pawns).
int CountWhitePawnsOnSeventh(const TChessboard& node);
// Those of them that can move: the square in front is empty, or a black man
// stands diagonally in front (an a-pawn looks only to the b-file, an h-pawn
// only to the g-file).
int CountAdvancingWhitePawnsOnSeventh(const TChessboard& node);
// The squares at king distance exactly two from each square (bits, a1 the lowest).
inline constexpr std::array<uint64_t, 64> kSecondRingSquares = [] {
    std::array<uint64_t, 64> ring{};
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) {
            const int df = (a & 7) - (b & 7), dr = (a >> 3) - (b >> 3);
            const int far = (df < 0 ? -df : df) > (dr < 0 ? -dr : dr) ? (df < 0 ? -df : df) : (dr < 0 ? -dr : dr);
            if (far == 2) ring[a] |= uint64_t(1) << b;
        }
    return ring;
}();

// White pawns within two files of the black king, from two ranks below it
// (three when the king stands on rank index 4) to one rank above it, kept to
// rank indices 1..6.
int CountWhitePawnsInBlackKingWindow(const TChessboard& node);
// Squares at king distance exactly 2 from the black king that hold no black
// man and that White does not attack, the king left where it stands.
int CountFreeSecondRingSquaresUnlifted(const TChessboard& node);
// The same with the black king taken off the board for the count (the board
// itself is not touched), so that a line through its square reaches beyond.
int CountFreeSecondRingSquaresLifted(const TChessboard& node);
// Black pawns on the 3 x 3 box around the black king.
int CountBlackPawnsNextToBlackKing(const TChessboard& node);
// Distinct black rooks that can move to a square next to the white king.
int CountBlackRooksNearWhiteKing(const TChessboard& node);
// Squares next to the black king from which the first piece met along the
// rank or the file is a white rook (queens do not count); each square once.
int CountKingSquaresSeenByWhiteRook(const TChessboard& node);

// The white pieces other than pawns that attack a square next to the black
// king, x-ray and pinned entries left out. The list is cleared first.
void ListWhiteGuardsOfKingZone(const TChessboard& node, SquareList23& list);
// The same restricted to white bishops, rooks and queens.
void ListWhiteLineGuardsOfKingZone(const TChessboard& node, SquareList23& list);
// Some listed square holds a piece that a black piece can take, or lies next
// to the black king without White covering it (the king takes it).
bool CanBlackTakeListedPiece(const TChessboard& node, const SquareList23& list);
// The first white piece, in the king's neighbour order, that alone guards a
// square next to the black king and that Black can take (see the .cpp); the
// list holds it, or stays empty.
void FindLoneGuardOfKingZone(TChessboard& node, SquareList23& list);
// A white rook or queen bears on the black king's neighbourhood along a file,
// a rank or (queens) a diagonal.
bool DoesHeavyPieceGuardKingZone(const TChessboard& node);
