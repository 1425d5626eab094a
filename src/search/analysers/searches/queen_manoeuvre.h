// The queen manoeuvre search whose Black plies try only the black king's
// moves. Its White plies are those of the manoeuvre search that tries every
// Black move (SearchQueenManoeuvre), to which it hands each following ply.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/predicates/forcing/move_trees.h"

// Within `budget` plies (odd: White to move, even: Black to move) White,
// moving only its queen and passing at most once while Black's replies are
// forced (`passFlag`), forces a mate by the short mate tests, the safe capture
// of the black queen, or the 64 board bytes of `target` on its own turn.
// 1 with the proof tree in `answers`; 0 with the entries added at a White
// ply removed again.
uint8_t FindMateWithMoveVector(TChessboard& node, int budget, TMoveVector& answers, const uint8_t* target,
                               bool passFlag);
