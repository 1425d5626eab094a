// The choice among losing defences: when the best-defence analysis has
// proven that White mates after every reply of Black, it still names the
// reply that makes White's task hardest. The operations play replies on
// child records of the analysed node (Black to move).
#pragma once
#include <cstdint>

#include "app/solve/played/cheap_answers.h"
#include "chess/notation/move.h"

struct TChessboard;

namespace solve::played {

// The text of the error thrown when the user stops the choice.
inline constexpr const char* kThreadStoppedText = "Thread stopped";

// In a short position (k, White's mate length after the analysis's answer:
// 1, 3, 5 or 7 plies): the replies that hold out exactly k plies and leave
// White the fewest key moves (a single key leading to a forced line counts as
// none), those whose single key is not the threat first. `out` receives them;
// the result is the chosen reply, or the empty move when none qualifies.
// Throws std::runtime_error(kThreadStoppedText) on a stop; the problem's
// best-defence flag is as before on every way out.
TMove ChooseStrongestLosingDefence(TChessboard& node, uint16_t k, const TMove* threat, TReplyList& out);

// A reply for an analysis that recorded none: the replies mated fastest are
// dropped, sweep by sweep, until one is left (the first in generation order
// of those left at the end). The empty move when Black has no legal reply.
// With `warnWithoutData`, a long position whose replies the temporary
// register knew nothing of is answered with a warning box as well.
TMove ChooseDefenceByElimination(TChessboard& node, bool warnWithoutData);

// An under-promotion listed first gives way to the queen promotion of the
// same pawn when that is listed too (with a clear threat mark unless the
// first entry's is set). Returns the first entry afterwards.
TMoveWithText PreferQueenPromotion(TReplyList& list);

} // namespace solve::played
