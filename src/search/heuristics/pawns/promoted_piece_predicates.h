// Exemptions of the promoted-piece heuristics and of the surrounded-king
// heuristic: whether Black's capture with a promoted piece stays unanswered,
// whether the black king is held while White promotes, and whether White can
// recapture like for like. None changes the node.
#pragma once

#include "chess/board/board.h"

// After Black's move onto t: the strict setting, or a white piece on t that
// was free to move, or no white attacker of t but a king Black defends it against.
bool IsBlackQueenCaptureUnanswered(const TChessboard& node);
// Outside the lone-queen and lone-pawn patterns, and without black queen or
// pawns, true; otherwise the lifted black king's flight squares decide.
bool IsBlackKingRestrainedForPromotion(TChessboard& node);
// After Black took a white piece that mattered near the black king: White
// retakes with a piece of the same kind (a queen for a bishop or rook, a
// bishop or queen for a pawn), or with a pawn that promotes.
bool CanWhiteRecaptureLikeForLike(TChessboard& node);
