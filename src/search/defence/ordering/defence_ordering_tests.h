// The board questions that the ordering of Black's replies asks about the
// position after a reply: the sort of a scored list, the white attacks a
// vacated square uncovers, knight checks on the white king, whether a black
// pawn runs, whether the white queen has a safe move, what stands ahead of a
// white pawn, and which white pieces can step onto a square. Each leaves the
// node as it was.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/finders.h"
#include "chess/notation/move.h"

// Sorts the moves by their fourth byte read as a signed score, ascending.
void SortMovesByScore(TMove* begin, TMove* end);

// FindBlackPieceCoveringSquare for (file, rank) with `emptied` empty for the call.
uint8_t FindReachingSquareWithout(TChessboard& node, int file, int rank, uint8_t& out, int emptied);

// For the empty square `vacated`: the white rooks, bishops and queens that
// bear on it along a free line (not pinned for a move through it; only rooks
// under SH_SWEEPINGWHITEROOK), and for each the first piece beyond the square
// on that line when it is a black piece other than a pawn that is worth more
// than the attacker or that Black cannot take back (no black piece but the
// king takes there and the king is not next to it). The targets and their
// attackers are appended at the same index; returns the count.
uint8_t FindUncoveredWhiteAttacks(TChessboard& node, int vacated, uint8_t* targets, uint8_t* attackers);

// The knight jumps from (file, rank) onto squares without a black piece from
// which a knight checks the white king (0 at once when the square is at an odd
// or a large distance from it). Returns the count.
uint8_t ListKnightChecksOnWhiteKing(const TChessboard& node, int file, int rank, TMove* out);

// Can the black pawn on (file, rank) run to promotion? 0 it is stopped, 1 it
// runs, 255 only with help or uncertain.
uint8_t IsSquareSafeForBlack(TChessboard& node, int file, int rank);

// The white queen on `queen` can take the black queen, or move to a square
// where no black piece but the king takes it and the black king, when next to
// it, meets another white attacker there.
bool HasSafeWhiteQueenMove(TChessboard& node, int queen);

// A white king, white pawn or black pawn stands on the files file - 1 .. file + 1
// from rank + 1 up to the seventh rank (true when the files ahead are not clear).
bool IsFileOpenAhead(const TChessboard& node, int file, int rank);

// The white pieces other than the king that can step onto the empty square
// without leaving a pin line: pawns, knights, then the queen, rooks and
// bishops (from the slots while they are complete, else the first piece of
// each diagonal, then of each line), as (file, rank) pairs. Returns the count.
uint8_t ListWhitePiecesMovingToSquare(const TChessboard& node, int file, int rank, TSquarePair* out);
