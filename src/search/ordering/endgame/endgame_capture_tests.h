// Board tests that the capture and balance rules of the endgame scoring pass
// ask about a White move: whether White had a better way to win Black's only
// piece, whether a capture opened a white pawn's way to promotion, and whether
// the black king can still step out of its edge band or take a white man.
// They read the boards they are given and put back every man they lift.
#pragma once
#include "chess/board/board.h"
#include "chess/notation/move.h"

// The node (White to move) and the White move about to be played: Black has a
// single piece, away from its king, that one of White's attackers can take so
// that Black cannot save it, while the move's target square stays covered or
// far from the black king. Uses the node's next stack record.
bool LonePieceCaptureCheck(TChessboard& node, const TMove& move);

// The child (Black to move after White's move): the move removed the last black
// man or guard from some white pawn's way to the eighth rank.
bool MoveClearsPawnPath(TChessboard& child);

// The child: a square next to the black king, not attacked by White, either
// holds a white man or is empty and lies inside the king's edge band limit.
bool CheckKeepsPieceTest(TChessboard& child);
