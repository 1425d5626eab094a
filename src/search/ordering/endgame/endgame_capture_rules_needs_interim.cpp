#include "search/ordering/endgame/endgame_capture_rules_needs_interim.h"

// interim: the race test after every Black reply is not built.
bool PawnWinsAfterEveryReply(TChessboard&) { return false; }

// interim: the seventh-rank promotion test after every Black reply is not built.
bool PromotionSurvivesReplies(TChessboard&) { return false; }
