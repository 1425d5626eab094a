// The stages of the endgame path of the White-move ordering, in the order the
// path runs them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "search/ordering/endgame/endgame_pass_state.h"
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

// The knight-hunt facts (endgame_common_rules.cpp), collected once per call
// with the second group of pass facts.
void CollectKnightHuntFacts(TChessboard& node, TEndgamePassFacts& p);

// The later rule groups, run in this order by ApplyEndgameRuleGroups
// (endgame_rule_groups.cpp) for every move that the capture and balance rules
// did not end.
// The common rules and the rook and queen rules (endgame_common_rules.cpp).
void ApplyEndgameCommonRules(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                             TEndgamePassFacts& p, TEndgameMoveScore& m);
// The rules chosen by the moving piece (endgame_piece_rules.cpp): one group
// for bishop and queen moves, knight moves, pawn moves or king moves; rook
// moves have none. The groups: endgame_minor_piece_rules.cpp (bishop and
// queen, knight) and endgame_pawn_king_rules.cpp (pawn, king).
void ApplyEndgamePieceRules(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                            TEndgamePassFacts& p, TEndgameMoveScore& m);
void ApplyEndgameBishopQueenRules(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                                  TEndgamePassFacts& p, TEndgameMoveScore& m);
void ApplyEndgameKnightRules(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                             TEndgamePassFacts& p, TEndgameMoveScore& m);
void ApplyEndgamePawnRules(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                           TEndgamePassFacts& p, TEndgameMoveScore& m);
void ApplyEndgameKingRules(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                           TEndgamePassFacts& p, TEndgameMoveScore& m);

// How the pass goes on after the pawn-race, lone-queen and black-pawn rules.
enum class EEndgameRuleFlow : uint8_t {
    Continue,             // the race, reply, stored-move and rook-file rules all run
    FromBlackReplyRule,   // no advanced black pawn and no black-pawn list: they start at the black pawn's next step
    Restart,              // a rule asks once per call for the whole pass to start again (bRescore was clear)
};
// The pawn-race, lone-queen and black-pawn rules (endgame_pawn_race_rules.cpp).
EEndgameRuleFlow ApplyEndgamePawnRaceRules(TChessboard& node, const WhiteMoveSortFacts& facts,
                                           const TEndgamePathFacts& e, TEndgamePassFacts& p, TEndgameMoveScore& m);
// The race, reply, stored-move and rook-file rules (endgame_late_rules.cpp);
// `fromBlackReplyRule` skips the race average and the king's routes.
void ApplyEndgameLateRules(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                           TEndgamePassFacts& p, TEndgameMoveScore& m, bool fromBlackReplyRule);

// All the later groups in order. Returns true when the pass must restart
// (bRescore was clear and a rule asked for it); the rest of the move's rules
// are then left out.
bool ApplyEndgameRuleGroups(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                            TEndgamePassFacts& p, TEndgameMoveScore& m);

// The last rule, the no-move table probe, and the final byte
// (endgame_final_byte.cpp).
void ApplyNoMoveTableRule(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                          TEndgamePassFacts& p, TEndgameMoveScore& m);
int8_t EndgameFinalByte(int8_t coarse, int8_t fine, bool hintScoring, int tablebaseByte);
