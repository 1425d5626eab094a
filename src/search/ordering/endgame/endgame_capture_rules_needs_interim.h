// Board tests of the move analysers that the endgame capture rules ask before
// they are built.
#pragma once
#include "chess/board/board.h"

// interim: the race test after every Black reply is not built; answers false.
// After every Black reply in the child a white pawn still wins the race.
bool PawnWinsAfterEveryReply(TChessboard& child);
// interim: the seventh-rank promotion test after every Black reply is not
// built; answers false.
bool PromotionSurvivesReplies(TChessboard& child);
