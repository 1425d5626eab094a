// Scoring and sorting White's move lists by what each move does, and the
// deepening series of mate searches of the defence ordering.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Plays every move on the next stack record and writes its score into the
// score byte: refused 127; otherwise -8 for a check, else -4 when White would
// mate in one if Black passed, else 0; a queen promotion that Black cannot
// take -4, another white officer that Black can take on its square +2; +4
// when Black threatens to promote. Sorts the whole list ascending (lower is
// tried first) and returns how many moves the move-maker accepted.
int SortWhiteMovesByReplies(TChessboard& node, int count, TMove* moves);

// Plays every move on the next stack record: refused 127, mate -128, a rook
// capture while White's queen stays safe -64, a double check or a check by a
// queen that Black cannot take -32; other moves keep their score byte. Sorts
// the list ascending and returns how many moves were accepted.
int ClassifyAndSortWhiteMoves(TChessboard& node, TMove* moves, int count);

// Mate searches of first, first + 2, ... up to last plies, the first that
// finds something ending the series with its result. Before the search of 6
// plies a mate in two is looked for, and when it exists the series stops with
// 0. 0 at once inside a quicker-mate look-up, or when `mateInOneFirst` is set
// and White mates in one.
int8_t FindShortMateUpTo(TChessboard& node, int first, int last, bool mateInOneFirst);
