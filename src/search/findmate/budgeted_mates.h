// Small searches on the node stack that the sea-snake layer, the analysers and
// the solving driver ask: a mate within a budget of plies with one tracked
// black man, a single escaping reply after a check, a check without escape,
// an escaping black reply, and whether some move of a black man passes a test.
// Moves are played on the node's stack records only; the node is unchanged.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White (to move) mates within `budget` plies: the temporary register (in a
// long solve), the quicker-mate searches from a budget of 5, then every White
// move against every black reply, each reply with the budget less two, less
// four per check grade of the White move, at least three; a recapture of a
// piece Black has just promoted earns six plies more. `tracked` is the square
// of a followed black man (bit 7 set: none); its arrival on `goal` counts as
// met for White. A stalemate never counts as mate.
bool IsMateWithinBudget(TChessboard& node, uint16_t budget, int8_t tracked, int8_t goal);
// The same for the lines where a white queen promotion or the recapture of a
// piece Black has just promoted earns the six plies: a safe queen promotion
// (Black's last move took no piece but a pawn), and a recapture only from a
// budget of 7 after a quiet white move that promoted to a queen or left a
// mate threat behind a black pass.
bool IsMateWithinBudgetPromoting(TChessboard& node, uint16_t budget, int8_t tracked, int8_t goal);

// Some White check mates at once, or leaves Black exactly one legal reply
// that escapes a mate within three plies, and that reply is Black's move from
// `from` to `to` (White can force the man back).
bool HasWhiteMoveLeavingSingleReply(TChessboard& node, int from, int to);

// Black, to move, has a reply other than the key move (from in the high byte,
// to in the low byte) that escapes: White can no longer win, no mate within
// three plies follows, or the reply lands elsewhere than the key move while
// White is out of check.
bool HasBlackReplyEscaping(TChessboard& node, uint16_t key);

// Some move of the black man on `square` (with `capturesOnly`, only its
// captures and en passant) ends White's win on material or is not answered by
// a mate in one.
bool TryBlackMovesFromSquare(TChessboard& node, int square, bool capturesOnly);

