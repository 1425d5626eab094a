// The stages of the White-move ordering behind its frame, and the board tests
// of the frame, until the scorers exist.
// interim: the promotion-race pre-test, the general scorer, the endgame facts
// and the endgame scorer are not built; the stand-ins leave the moves in the
// order they were generated and drop none.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "search/ordering/tablebase_moves.h"
#include "search/ordering/white_move_setup.h"
#include "search/ordering/white_move_sort_facts.h"

// interim: never sets the long-problem bit (no promotion race is ruled out).
void PromotionRacePreTest(TChessboard& node);
// interim: scores nothing, keeps every move in its place; returns the count.
// `endgameHandOver` is never set.
int ScoreWhiteMovesGeneral(TChessboard& node, int count, TMove* moves, WhiteMoveSortFacts& facts,
                           uint8_t& hintCounter, bool& endgameHandOver);
// interim: no endgame facts.
void CollectEndgameFacts(TChessboard& node, WhiteMoveSortFacts& facts);
// interim: writes score 0 into byte 3 of every move; returns the count.
int ScoreWhiteMovesEndgame(TChessboard& node, int count, TMove* moves, WhiteMoveSortFacts& facts);

// interim: the key figure of SH_KEYWHITEFIGURE is never found ({0xFF, 0}).
void FindKeyWhiteFigure(const TChessboard& node, uint8_t* out);

struct TTablebaseAnswerCount {
    int nCount;       // moves left in the list
    int nMatingCount; // moves that mate within the plies left
};
// interim: removes nothing and counts no mating move.
TTablebaseAnswerCount AnswerCountFromTablebase(const TChessboard& node, TMove* moves, int count,
                                               const TTablebaseValueMap& answer);
