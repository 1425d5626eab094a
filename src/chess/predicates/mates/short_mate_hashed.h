// The short mate search of the special heuristics with its answers kept in
// the problem's temporary register.
#pragma once
#include "chess/board/board.h"

// White, to move, mates within two white moves whose second is forcing (a
// check, a capture on the black king's lines, a safe queen promotion, or any
// answer to a check by a man White can take), with a short look deeper after
// the second move. A known mate within 1 to 9 plies answers true and a known
// no-mate within 9 or more false, without a search; other entries are
// searched. Read and stored only for a node with a parent in a solve of more
// than 9 plies with at least 3 plies left (or a shortened quicker-mate
// look-up); a success is stored as mate within 9 plies (3 when the first move
// mates at once), a failure as no mate within 3.
bool FindShortMateHashed(TChessboard& node);
