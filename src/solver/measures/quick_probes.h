// One- and two-ply probes of White's moves that the choice of the special
// heuristics asks at the root. They play moves on the node's stack records
// and change nothing else; the node has White to move.
#pragma once

#include "chess/board/board.h"

// White has a legal move after which Black is not in check, the black king
// has no flight square, Black does not attack the moved piece's new square,
// and White mates in one after a Black pass. False when fewer than three
// plies are left (no room for the pass and the mate).
bool HasQuietBoxingMateThreat(TChessboard& node);
// More than one ply is left and White has a legal move that either checks so
// that every Black evasion is met by mate in one (none at all is mate), or
// is quiet, threatens mate in one after a Black pass and puts the moved piece
// where Black cannot take it.
bool HasShortMatingAttack(TChessboard& node);
// Some white bishop, rook, queen or knight, other than the key figure of
// SH_KEYWHITEFIGURE while that heuristic is on, has a legal move after which
// Black has no escaping reply. False when fewer than three plies are left.
bool HasWhiteOfficerMoveWithoutEscape(TChessboard& node);
