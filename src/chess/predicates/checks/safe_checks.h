// Safe checks by one white piece: a checking move after which Black cannot
// simply take the piece that moved, with the safety test and the king-step
// rule that the remote-king pattern shares.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// After a white move to `target` played on `child` (Black to move): Black
// cannot take the moved piece. With a discovered or double check only the
// black king could, when it stands next to the target and White does not
// cover it (the black king lifted); otherwise the king next to an uncovered
// target or any other black capturer takes it, and a pawn's double step to
// the fourth rank falls to an en-passant capture that leaves the black king
// safe.
bool IsMovedCheckerSafe(TChessboard& child, int target);

// A step of the white king (from its square to a neighbour) uncovers a check:
// the king stands on a line with the black king with only empty squares
// between, a white line piece of the line's kind stands right behind it, and
// the step leaves that line.
bool KingStepUncoversCheck(const TChessboard& node, const TMove& step);

// The child repeats the position of an ancestor 4, 6, 8 ... plies up the
// line: only reversible moves between (no pawn move, no capture), the same
// 64 squares and the same black castling rights, and the ancestor within the
// stipulation with the child's side to move.
bool RepeatsEarlierPositionOfLine(const TChessboard& child);

// The white man on `square` has a checking move (direct or discovered, as the
// mate-in-one search finds them for its kind) after which Black cannot take
// the moved piece and the position does not repeat. With Black to move (not in
// check) Black passes first and HasSafeCheckWithPiece answers; Black in check
// answers 0. The node is unchanged; its next stack record holds the last try.
uint8_t HasSafeCheckByPiece(TChessboard& node, int square);
// The same without the repetition test (`unused` is not read).
bool HasSafeCheckWithPiece(TChessboard& node, int square, int unused = 0);

// The black men other than pawns within two files and two ranks of the black
// king, the king not counted.
uint8_t CountBlackPiecesNearBlackKing(const TChessboard& node);
