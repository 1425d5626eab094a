// The stages of the endgame path of the White-move ordering, in the order the
// path runs them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "search/ordering/endgame_pass_state.h"
#include "search/ordering/white_move_sort_facts.h"

// The facts of the endgame path and its root probe (endgame_facts.cpp).
void CollectEndgamePathFacts(TChessboard& node, WhiteMoveSortFacts& facts, TEndgamePathFacts& e);

// The scoring pass (endgame_pass.cpp): scores every move in byte 3 (signed),
// sorts the list and returns the number of moves kept. The frame's tail (hint
// decrement, signed sort, trim) is the frame's.
int ScoreWhiteMovesEndgamePass(TChessboard& node, int count, TMove* moves, WhiteMoveSortFacts& facts,
                               TEndgamePathFacts& e);

// The facts of the pass: the first group (endgame_pass_facts.cpp) and the
// second group (endgame_pass_facts2.cpp), in this order.
// The first group may raise the frame's bTwoPawnCatch.
void CollectEndgamePassFacts(TChessboard& node, const TMove* moves, int count, WhiteMoveSortFacts& facts,
                             const TEndgamePathFacts& e, TEndgamePassFacts& p);
// The second group clears the path's bBlackPawnOutruns when a knight catches
// the black pawns.
void CollectEndgamePassFacts2(TChessboard& node, const TMove* moves, int count, const WhiteMoveSortFacts& facts,
                              TEndgamePathFacts& e, TEndgamePassFacts& p);

// The rules every move passes through: the capture rules
// (endgame_capture_rules.cpp), then the balance, check and threat rules
// (endgame_balance_rules.cpp).
void ApplyEndgameCaptureRules(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                              TEndgamePassFacts& p, TEndgameMoveScore& m);
void ApplyEndgameBalanceRules(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                              TEndgamePassFacts& p, TEndgameMoveScore& m);

// The later rule groups (endgame_rule_groups.cpp). Returns true when the
// pass must restart (bRescore was 0 and a rule asked for it).
bool ApplyEndgameRuleGroups(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                            TEndgamePassFacts& p, TEndgameMoveScore& m);

// The last rule, the no-move table probe, and the final byte
// (endgame_final_byte.cpp).
void ApplyNoMoveTableRule(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                          TEndgamePassFacts& p, TEndgameMoveScore& m);
int8_t EndgameFinalByte(int8_t coarse, int8_t fine, bool hintScoring, int tablebaseByte);
