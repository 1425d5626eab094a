// Tests of the white-move analysers that the position predicates call,
// before the analysers build them.
// interim: each is a stand-in with the least behaviour its callers rely on;
// the analysers' routines replace them (and this file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// White to move: 1 when White mates within the node's plies, looking at most
// five plies ahead: the short tests up to four plies, else a white move
// after which every black reply leaves a mate within three plies.
// interim: the temporary register is neither asked nor filled, and Black's
// replies are tried in generation order instead of the defence ordering's.
uint8_t FindQuickMate(TChessboard& node);
