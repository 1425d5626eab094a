// White's checking play as the searches look at it: the candidate list of
// the forced-mate threat mode that plays only checks, the test whether one
// white piece has a check onto a square Black does not attack, the
// promotions that attack a square, and the white line piece that aims at the
// black king through exactly one piece.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White to move: White's legal checking moves; with two or more white queens
// also the captures of the checker or of the black queen that the forced-mate
// core adds behind them. Writes bytes 0-2 of each record; returns the count.
uint8_t GenerateLegalWhiteMovesFiltered(TChessboard& node, TMove* moves);

// The white piece on `square` has a legal move that checks the black king
// directly (or uncovers a check, for a king step) and lands on a square that
// Black does not attack once the piece has left. With Black to move White
// answers after a black pass (on the child slot); with Black to move and in
// check no pass is possible and the answer is false.
bool HasSafeCheckingMove(TChessboard& node, int square);

// The promotion records of the pawn move (fromFile, fromRank) -> (toFile,
// toRank) whose new piece attacks (targetFile, targetRank): a knight a jump
// away; a queen and a rook along a file or rank, a queen and a bishop along a
// diagonal, with every square between empty (the pawn lifted). Writes bytes
// 0-2 of each record; returns 0, 1 or 2.
uint8_t MakePromotionsAttackingSquare(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank,
                                      int targetFile, int targetRank, TMove* out);

// The white rook, bishop or queen on `square` shares a line of its kind with
// the black king, and exactly one piece stands between them that is white or
// a black piece that cannot move along that line.
bool AimsAtBlackKingThroughOnePiece(const TChessboard& node, int square);
