// The analyses of the root position that decide whether a solve runs in safe
// mode, with the small tests they use.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/analysers/forced_mate/heuristic_trials.h"
#include "chess/board/square_lists.h"

// The solve must run in safe mode (the problem's safe-mode byte is then set to
// 1): sea-snake positions without a blocked pawn chain, a sweeping rook, a lone
// black piece against far more material, positions where Black has a single
// mobile unit and White few waiting moves, and a few further patterns. Fewer
// than 13 plies: false with nothing changed. On the way a mobile black unit
// may become a new watched figure (the edge heuristic then hardened when a
// trial cache is given and the figure's trial removes nothing); other changes
// are undone. Without a problem or search data: false.
bool NeedsSafeMode(TChessboard& node, int seaSnake, THeuristicTrialCache* cache);

// White has a single unit besides the king (a pawn counts) and none of
// SH_DONTLETFIGUREUNBLOCK, SH_SINGLEQUEENMATE and SH_REDUCTIONTOGLOBREGPOS is
// on: the safe-mode byte is set; true when it was.
bool SetSafeModeForLoneWhiteUnit(TChessboard& node);

// Black to move has a legal reply after which White cannot mate in one (a
// reply giving check counts), or is stalemated.
bool HasBlackReplyWithoutMateInOne(TChessboard& node);

// The black bishop on `square` cannot get out past the squares that white
// pawns guard. `visited` collects the squares looked at (a private list when null).
bool IsBishopConfined(const TChessboard& node, int square, SquareList64* visited);

// The watched figures that are black pawns, counted on the root board.
uint8_t CountBlackPawnFigures(const TChessboard& node);

// The black king sits in a hole of a locked pawn chain in front of the white king.
bool IsBlackKingInPawnHole(const TChessboard& node);

// White has a threatening move (ListThreateningWhiteMoves) after which the
// moved (or checking) piece cannot be taken.
bool HasSafeWhiteMove(TChessboard& node);
