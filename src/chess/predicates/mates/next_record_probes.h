// Small searches of one or two plies that the heuristics ask at a node. Each
// plays real moves or passes on the node's next stack record and below it;
// the node itself is not changed.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/predicates/mates/mating_checks.h"

// Black to move: every reply (the king's pass under one-colour play included)
// is met by a mate within three plies (a mate in one when only one ply is
// left); without a playable reply, Black is in check.
bool AllBlackRepliesMatedShort(TChessboard& node);

// With White passing (White to move and in check: 1 at once), Black has a
// move that White cannot simply punish: a quiet move, a reply after which
// White cannot win, or a check whose checker White cannot take with a piece
// and whose square is out of the white king's reach or covered by Black.
bool CanBlackMoveWhileWhitePasses(TChessboard& node);
// The number of such black moves, where a reply after which White cannot win
// counts one, and one more when it is a move of the kind above; 1 when White
// is to move and in check.
uint8_t CountBlackMovesWhileWhitePasses(TChessboard& node);

// With White passing (White to move and not in check), the black piece that
// can take on (file, rank) goes there without allowing a mate in one; with
// White in check, some black piece other than the king can take there.
bool CanBlackReachSquareWithoutMateInOne(TChessboard& node, int file, int rank);
