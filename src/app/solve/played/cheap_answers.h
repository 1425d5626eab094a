// The cheap answers of Black's best-defence analysis: before it searches,
// the analysis asks whether a single reply escapes a fast mate, whether the
// temporary register already proves a reply lost, and what the temporary
// register and the endgame tables know of every reply. Each plays replies
// on child records of the analysed node (Black to move) and leaves the node
// itself as it was.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "chess/notation/move.h"

#include "problems/window_moves.h"

struct TChessboard;

namespace solve::played {

// The replies of Black as the analysis lists them: the move, its text as
// played on the board, and as the mark the threat mark of the choice among
// losing defences (1 when White's only key move after the reply is the threat
// move, else 0).
using TReplyList = std::vector<TMoveWithText>;

// The temporary-register answer: the register does not decide the position.
constexpr int8_t kTemporaryRegisterUndecided = int8_t(254);
// The endgame-table answer: the tables do not decide the position.
constexpr int16_t kGlobalRegisterNoAnswer = -1;

// True, with the reply in `only`, when exactly one reply is not followed by a
// fast mate (within four moves, limited by the plies left after it); a reply
// after which White can no longer win on material counts as one without.
bool FindOnlyReplyPreventingFastMate(TChessboard& node, TMove& only);

// The reply is played normally and the temporary register proves White's mate
// after it within the plies that remain.
bool IsReplyKnownMated(TChessboard& node, const TMove& reply);

// 0: some reply is shown refuting (every refuting reply listed); 1: every
// reply is shown mated (the replies with the longest mate listed); 254
// (kTemporaryRegisterUndecided): the register does not decide. The thorough
// search gives up sooner on replies of nearly equal length.
int8_t FindDefenceInTemporaryRegister(TChessboard& node, TReplyList& list, bool thorough);

// -1 (kGlobalRegisterNoAnswer): no answer; 0: refuted; otherwise White's
// longest mate over the replies in plies. The best reply comes first in the
// list; the thorough search adds every other reply that refutes or holds out
// longer than the plies left. A table entry the register does not hold
// (0xFFFF) leaves the reply undecided, never a mate.
int16_t FindDefenceInGlobalRegister(TChessboard& node, TReplyList& list, bool thorough);

} // namespace solve::played
