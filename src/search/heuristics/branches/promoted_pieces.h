// The promoted-piece branches of the position test (SH_DONTLETPROMOTEDQUEENMOVE
// and SH_DONTLETPROMOTEDFIGUREMOVE): once Black has promoted on the line, the
// new piece's further wanderings are cut unless White keeps a quick mate or a
// clear continuation. With the predicates only these branches use.
#pragma once

#include "chess/board/board.h"
#include "search/heuristics/branches/position_test.h"

// The piece on `square` was created by a black promotion on this line: the
// piece is followed back through the moves that arrived on its square until a
// black pawn made one. False at the root of a solve from the start position,
// and after 32 nodes.
bool IsPromotedPieceOnSquare(const TChessboard& node, int square);
// A white line piece aims at `square` through exactly one piece, a white one
// that can step off that line (a discovered attack on the square).
bool CanWhiteUnmaskLineToSquare(TChessboard& node, int square);
// White has a queen and one of its last three moves promoted to a queen
// (never at the root analysis).
bool IsRecentWhiteQueenPromotion(const TChessboard& node);

TBranchVerdict RunPromotedQueenBranch(TChessboard& node, TMove* reply, bool& undecided);
TBranchVerdict RunPromotedFigureBranch(TChessboard& node, TMove* reply, bool& undecided);
