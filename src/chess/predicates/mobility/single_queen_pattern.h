// The single-queen mate on the board: every white piece but the queen frozen
// under a black pawn, so the lone queen has to mate. The pattern test, the
// split of the blocked men into the lists the move-makers and the register
// key use, the squares on which the queen alone can mate, and its detection
// at the start of a pass. The dedicated queen search lives with the search.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// No mate square: the packed value of FindSingleQueenMateSquares.
constexpr uint32_t kNoSingleQueenSquares = 255;

// Every white piece other than the queen (the king included, white pawns
// only while White has a queen) stands on the sixth rank or lower under a
// black pawn that a black piece other than the king defends; a defending
// pawn counts only when its own square is really defended.
bool IsSingleQueenMatePattern(const TChessboard& node);
// A black man other than the king can capture on the square; a black pawn
// counts only when its own square is defended in the same sense.
bool IsSquareReallyDefendedByBlack(const TChessboard& node, int file, int rank);
// The fixed list (white men but the queen, black men but the king and the
// pawns, black pawns walled in from below) and the held list (those fixed
// black pawns that Black does not really defend and that no black pawn
// covered by a black officer stands above).
void SplitPiecesForBlockade(const TChessboard& node, SquareList64& fixed, SquareList64& held);

// Up to four squares on which the queen alone could mate the black king,
// packed from the low byte up with 255 behind the last (255 alone: none).
// Corners come last; the others by their distance from the edge, larger
// first, in the order a1, a2 .. h8 among equals.
uint32_t FindSingleQueenMateSquares(const TChessboard& node);
// The black king could be mated on (file, rank) by the white queen alone.
bool IsSingleQueenMateSquare(const TChessboard& node, int file, int rank);
// One of the packed squares is more than two king steps from the white king.
bool IsAnySingleQueenSquareFarFromWhiteKing(const TChessboard& node, uint32_t packed);
// White has exactly a queen and a knight (no rook, bishop or pawn) and fewer
// than three black men stand next to the black king.
bool HasFewBlackPiecesNextToKingQN(const TChessboard& node);

// The white queen's square (the first from a1 on); -1 without one.
int SingleQueenSquare(const TChessboard& node);

// At the start of a pass: when the position fits the single-queen mate, the
// queen's mating squares go to the search data and SH_SINGLEQUEENMATE is set
// in the node's heuristics (the caller recomputes the sub-problem key).
// True when the bit is set afterwards.
bool DetectSingleQueenMate(TChessboard& node);
