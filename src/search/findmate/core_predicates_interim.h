// Tests of the mate-search core that the position predicates call, before
// the core builds them.
// interim: each is a stand-in with the least behaviour its callers rely on;
// the core's routines replace them (and this file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// White mates within the node's plies (7 or 8 for the four-move test).
// interim: answered by the short mate test (IsShortMate), which looks at most
// five plies ahead: a mate it finds is real, a longer one is missed.
bool IsMateInFour(TChessboard& node);
// After a White move: what Black wins by taking the man that has just moved
// (0 when nothing).
// interim: the man's value when Black can take it (IsCapturableByBlack),
// else 0; no exchange is weighed and no other heavy white piece is looked at.
uint8_t GetLossOfLastMovedWhitePiece(TChessboard& node, int flag);
