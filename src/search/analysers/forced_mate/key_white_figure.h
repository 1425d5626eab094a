// The key white figure: a white line piece aimed at the black king behind a
// single black piece that cannot run along the line.
#pragma once
#include "chess/board/board.h"

// Finds a key figure; when found, adds SH_KEYWHITEFIGURE to the node's flag
// word, stores its square, its blocker's square and its line kind in the
// search data, and answers true.
bool DetectKeyWhiteFigure(TChessboard& node);
// The white piece on `pieceSquare` behind the black piece on `blockerSquare`
// holds: no neighbouring line gives White two heavy pieces for the square
// level with the black king, and Black cannot take the piece safely.
bool ConfirmKeyWhiteFigure(TChessboard& node, int pieceSquare, int blockerSquare);
// White has at least two pieces (queens and rooks) for the square.
bool CountHeavyPiecesForSquare(TChessboard& node, int file, int rank);
