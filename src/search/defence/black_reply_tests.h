// Small searches over Black's replies: each reply is played on the next stack
// record and a question is asked of the result.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Black (to move, not in check) has exactly one legal move. King steps count
// onto squares White does not attack, other moves unless they leave a pin
// line; castling and en passant are played to be sure.
bool HasSingleBlackMove(TChessboard& node);

// After the white move every black reply reaches the queen-against-rook
// reference position of the search data, or the first reply that does not
// allows White a mate (searched with budgets 1, 3, ... up to 13 plies, the
// zugzwang-triangle heuristic off). A reply after which White can no longer
// win, or a refused white move, gives false.
bool DoesWhiteMoveForceReference(TChessboard& node, const TMove& move);

// Black to move: after every black reply White can take the man that stood
// on `square` (followed when the reply moves it). Without a reply true
// exactly when Black is mated.
bool CanWhiteAlwaysCapturePiece(TChessboard& node, int square);

// Black to move: a white queen set-up against a black rook is decisive (the
// queen safe against a rookless Black, a mated or cornered king, replies that
// all hang the rook or queen, or a rook White can always take).
bool IsWhiteQueenTrapPattern(TChessboard& node);

// Black to move after a white move onto the search data's marked square:
// every reply fails (pawns may not take there; other replies are mated
// within two moves, or leave a single black rook that White wins).
bool DoAllRepliesFailAfterMarkedMove(TChessboard& node);

// Black to move in a queen-against-rook ending with the kings two squares
// apart and a marked square: a black pawn can cover the marked square and
// White has no mate in one if Black passes (the queen not capturable).
bool TestQueenAgainstRookMarkedSquare(TChessboard& node);

// Black to move: every black reply loses within `plies` white moves in the
// queen-against-rook search (the black level that White's level calls back).
bool AllBlackRepliesLoseWithin(TChessboard& node, int plies);
