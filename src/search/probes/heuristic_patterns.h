// Position patterns that the special-heuristics position test uses to decide
// whether a line of repeated black queen checks, or a queen's approach to the
// black king, is cut.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The queen-and-pawn mating set-up against a black king on h7 (queen f7, pawn
// g7, white king within two steps of g6, g8 empty) or its mirror on a7, with
// the queen's and the pawn's squares free of black pieces other than the king.
bool IsQueenPawnSeventhRankPattern(const TChessboard& node);

// White is in check and the black queen has given check with each of Black's
// last three moves, White being in check (from the queen's square or twice)
// four turns in a row. False near the root.
bool IsBlackQueenCheckingRepeatedly(const TChessboard& node);

// White can take the piece Black has just moved without losing on the
// exchange: a pawn or a piece worth less than a queen takes it, or the queen
// takes a piece no black man but the outnumbered king defends.
bool IsLastMovedPieceEnPrise(const TChessboard& node);

// The white piece on `square` (a queen) can move to a square next to the black
// king where only the king could take it and another white piece guards it; in
// single check, only by taking the checker next to the king. The piece is
// lifted during the test and put back.
bool CanLandProtectedNextToBlackKing(TChessboard& node, int square);
