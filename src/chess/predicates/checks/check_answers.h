// How White can answer a check that a black reply gives: a king flight,
// taking the checker, putting a piece between, taking a checking pawn en
// passant; and the white piece skewered behind the king. Pure reads of a node
// with White in check.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/lines.h"

// The white piece on (pf, pr) may move to (tf, tr) without exposing its king.
inline bool IsWhiteMoveFreeOfPin(const TChessboard& node, int pf, int pr, int tf, int tr) {
    return !MoveExposesWhiteKing(node, pf, pr, tf, tr);
}

// White in check has an answer: a king flight, or against a single check a
// capture of the checker, an interposition, or taking a checking pawn that
// has just made a double step en passant.
bool CanWhiteParryCheck(TChessboard& node);

// A white man can step between the king and a distant line checker.
bool CanWhiteInterposeOnCheckLine(const TChessboard& node);

// The white bishop, rook, queen or knight right behind the king on the line
// checker's line, when losing it costs White: worth more than the checker,
// worth as much and the last of its class, or undefended. 255 otherwise.
uint8_t FindSkeweredWhitePiece(const TChessboard& node);
