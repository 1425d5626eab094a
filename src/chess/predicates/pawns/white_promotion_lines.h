// Do White's pawns decide the game by promoting? The central test and three
// small tests of the same theme for the white-move analysers.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// White to move: a seventh-rank pawn promotes at once on a square where the
// new piece cannot be taken (or two pawns force the promotion by capture), or
// a sixth-rank pawn gets through in two moves, Black having no checking reply
// after the first; in check only a promotion that takes the checker counts,
// else an unstoppable pawn. Black to move: this holds after every black reply
// (played on the next stack record), and Black has at least one reply.
bool TestWhitePromotionLines(TChessboard& node);
// The same without the condition that Black has no checking reply.
bool TestWhitePromotionLinesIgnoringChecks(TChessboard& node);
// White to move, the seventh rank left aside: in check an unstoppable pawn,
// else (not on the last ply) the sixth-rank advance of TestWhitePromotionLines.
bool TestLaterWhitePromotionLines(TChessboard& node);

// The black piece on the square can legally take a white pawn on the seventh rank.
bool CanBlackPieceTakeSeventhRankPawn(TChessboard& node, int square);
// The black piece on the square can move onto the promotion square of a white
// seventh-rank pawn that would otherwise promote safely.
bool CanBlackPieceBlockPromotion(TChessboard& node, int square);
// The black pawns on Black's second rank.
uint8_t CountBlackPawnsOnSecondRank(const TChessboard& node);
