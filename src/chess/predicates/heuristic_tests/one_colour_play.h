// Conditions of one-colour play: when White's whole play happens on squares
// of one colour, a black bishop of the other colour can never take part and
// the solver may take it off the board. Also the bishop-colour test and the
// switch from keeping the black king on the edge to keeping him surrounded.
// The colour of a square is (file + rank) & 1.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The black bishop on the square can be left out of the play: it stands more
// than one step from its king, or it has just come there (onto an empty
// square) or its king has just moved out of a quiet position, or White
// attacks it on a square of the other colour than its king's.
uint8_t IsBishopDetachable(const TChessboard& node, int square);

// The squares next to the king on `king` that a knight on `knight` attacks.
struct TKnightSquaresNextToKing {
    uint8_t m_nCount;
    uint8_t m_aSquares[2][2]; // (file, rank) pairs
};
TKnightSquaresNextToKing ListKnightSquaresNextToKing(int knight, int king);

// Every white knight is needed next to the black king: some square next to
// him that it attacks is not covered otherwise (by a black man other than a
// bishop standing there, or by two or more white attackers). False while the
// white piece slots are incomplete.
bool IsWhiteKnightCoveringBlackKing(const TChessboard& node);
// Every white knight within three steps of the black king has a square from
// which it can approach him that it alone guards.
bool CanWhiteKnightReachBlackKing(const TChessboard& node);
// The pawns are fixed on the right colours: no black pawn on colour `colour`
// nor able to move or be defended forward, every white pawn on `colour` and
// blocked or far enough up the board.
bool ArePawnsOnOneSquareColour(const TChessboard& node, int colour);
// White has two bishops on squares of different colours.
bool HasWhiteBishopsOnBothColours(const TChessboard& node);
// With the strict edge heuristic on (and no custom relaxations of the
// forced-mate search) and White left with exactly a queen and a bishop:
// SH_KEEPKINGONTHEEDGE gives way to SH_ASSERTBLACKKINGSURROUNDED and the
// sub-problem key is renewed. True when switched.
bool TrySwitchEdgeToSurroundedHeuristic(TChessboard& node);
