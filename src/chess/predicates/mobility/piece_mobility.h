// Can one piece move at all, and how much room has it? The step tests of the
// black pieces (one legal step is enough for a line piece: a line piece that
// cannot make a one-square step cannot move), the white knight's twin, the
// open neighbours of a square, and the safe directions of a black rook or
// queen. A step passes the pin test when it does not leave a line on which
// the piece screens its own king; a piece on the board's edge whose line to
// its king would have to continue past it cannot be pinned. None changes the
// node for longer than a call.
#pragma once

#include <cstdint>

#include "chess/board/attacks.h"
#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// The black knight on the square has a jump onto a square without a black
// piece that does not expose its king (knight-table order).
bool CanBlackKnightMove(const TChessboard& node, int file, int rank);
// The white twin: a jump onto a square without a white piece.
bool CanWhiteKnightMove(const TChessboard& node, int file, int rank);
// The black piece on the square has a legal one-square step along a rank or
// file (west, east, south, north) onto a square without a black piece.
bool CanBlackRookMove(const TChessboard& node, int file, int rank);
// The same along the diagonals (south-west, north-west, south-east, north-east).
bool CanBlackBishopMove(const TChessboard& node, int file, int rank);
// The same in all eight directions.
bool CanBlackQueenMove(const TChessboard& node, int file, int rank);
// 1 when the black man on `from` can legally go to `to` in this position, by
// its own moves (the king's castling included) and the pin test on its king.
// The flag is not read.
uint8_t IsBlackMovePossible(TChessboard& node, int from, int to, int flag);

// Another name of the step tests where the queen's own test is asked by the
// piece's kind.
inline bool CanBlackBishopMove2(const TChessboard& node, int file, int rank) {
    return CanBlackBishopMove(node, file, rank);
}
inline bool CanBlackRookMove2(const TChessboard& node, int file, int rank) {
    return CanBlackRookMove(node, file, rank);
}

// The black pawn on the square has a legal push, capture or en-passant capture.
bool CanBlackPawnMove(const TChessboard& node, int square);
// The black unit on the square has a legal move: the king a flight square
// (no castling), a line piece a one-square step, a knight a jump, a pawn a
// push, a capture or an en-passant capture. False on a white piece or an
// empty square. Check is not considered: only moves that would expose the
// black king along a line are refused.
bool CanBlackPieceMove(TChessboard& node, int file, int rank);

// Every knight-jump square of (file, rank) on the board holds a black piece;
// the black king counts as one only when `flag` is exactly 1.
bool AreKnightSquaresBlackOrOff(const TChessboard& node, int file, int rank, int flag);

// The diagonal neighbours of `square` whose piece shares no colour bit with
// the piece on `square`: empty squares and enemy pieces count; with `square`
// empty every neighbour does.
uint8_t CountOpenDiagonalNeighbours(const TChessboard& node, int square);

// The code of the cheapest white piece other than the king that can take on
// the square without leaving a pin line (the first of equal value); 0 when none.
uint8_t GetCheapestWhiteCapturerCode(const TChessboard& node, int file, int rank);

// A direction as a file step in the low byte and a rank step in the high
// byte (each -1, 0 or 1 as a signed byte).
constexpr uint16_t MakeDirection(int fileStep, int rankStep) {
    return uint16_t(uint8_t(int8_t(fileStep)) | (uint8_t(int8_t(rankStep)) << 8));
}
// The straight directions, other than `excluded`, in which the black rook on
// `square` has somewhere to go: a white rook, queen or knight to take at
// once, or a first square that White cannot simply hold with a next square
// on the board free of black pieces behind it.
uint8_t CountBlackRookSafeDirections(TChessboard& node, int square, uint16_t excluded);
// The eight-direction form for the black queen: `excluded` and its reverse
// are skipped, only a white queen counts at once, and beyond the first square
// the walk goes on until a square White does not guard (queen lifted), a
// white queen, or a square Black guards whose cheapest white taker is a queen;
// a black piece ends it, and so does any other white piece once it has failed
// those tests (an unguarded one counts: the queen takes it).
uint8_t CountBlackQueenSafeDirections(TChessboard& node, int square, uint16_t excluded);

// The squares a line piece of the colour `ownColour` (WHITE or BLACK) standing
// on the square could move to along its straight (or diagonal) lines: every
// empty square, plus the first piece of the other colour met on each line.
// What stands on the square itself is not looked at.
uint8_t CountLineMovesFromSquare(const TChessboard& node, int square, bool diagonal, uint8_t ownColour);
// The same count with the board's occupied squares given (a caller that reads
// several lines of one board reads its squares once). A ray holds the squares
// up to its first man, that one only when it can be taken: the squares to the
// edge less those from the first man on.
inline uint8_t CountLineMovesFromSquare(const TChessboard& node, uint64_t occupied, int square, bool diagonal,
                                        uint8_t ownColour) {
    const board_geometry::TLineTables& t = board_geometry::kLineTables;
    int count = 0;
    for (int d = diagonal ? 4 : 0, end = d + 4; d < end; ++d) {
        count += t.length[square][d];
        const int s = board_geometry::FirstOccupiedOnRay(occupied, square, d);
        if (s >= 0) count -= t.length[s][d] + ((node.m_aBoard[s] & ownColour) != 0);
    }
    return uint8_t(count);
}

// How free the piece on the square is, counted up to `limit`: a knight's
// jumps onto squares without a black piece; for a bishop, rook or queen the
// directions of its kind whose next two squares are on the board and empty.
// Other codes (pawns, kings, an empty square) count 0. Two or more means the
// piece is no longer hemmed in.
uint8_t CountFreeRunsFromSquare(const TChessboard& node, int square, int limit);

// Mobility tests of single pieces, answered without generating moves: has a
// piece a legal move other than along one line, is a square safe for a black
// piece that moves there, can it go on from there along its rank and file,
// and is a white piece hemmed in by its own men. The squares of the white
// pieces that spoil a target square are collected in a list.

// A black piece from (fromFile, fromRank) would be safe on the target: no
// white attacker, or Black defends the target well enough. An unsafe target
// adds the square of the white piece that spoils it to `guards` (a white pawn
// at once). `single` is 1 when exactly one white piece attacks the target.
bool IsSquareSafeForBlackPiece(TChessboard& node, int file, int rank, int fromFile, int fromRank,
                               uint8_t& single, SquareList23& guards);

// After a black piece from (originFile, originRank) reached (file, rank):
// along the rank (left, right) and the file (down, up) some square is safe
// for it, or holds a white piece worth taking (`anyPiece` 0: a rook or queen;
// 1: a bishop, rook, queen or knight). Empty squares within one king step of
// the origin are walked over. On true `guards` is as on entry.
bool CanBlackPieceGoOnAlongLines(TChessboard& node, int file, int rank, int originFile, int originRank,
                                 int anyPiece, SquareList23& guards);

// The white piece's neighbouring squares in its own directions all hold
// white men (a free diagonal edge square next to the black king that White
// does not cover does not count for a bishop or queen); pawns and kings: true.
bool IsWhitePieceHemmedIn(TChessboard& node, int square);

// The white piece on (file, rank) has a legal move other than along the
// direction (fileStep, rankStep) and its reverse (each step -1, 0 or 1): the
// king a step to a square Black does not attack, a pawn a single push or a
// capture, a knight any jump, a line piece a first step onto a square without
// a white piece; a move that would expose the white king does not count.
// False on an empty square or a black piece.
bool WhitePieceHasMoveExceptDirection(TChessboard& node, int file, int rank, int fileStep, int rankStep);
// The black twin (pawns move down the board; pins against the black king).
bool BlackPieceHasMoveExceptDirection(TChessboard& node, int file, int rank, int fileStep, int rankStep);
