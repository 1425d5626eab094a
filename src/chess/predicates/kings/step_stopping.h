// White's answers to one step of a black piece next to the black king: the
// moves that take the piece, block a pawn's push, guard the square it steps
// to, pin it or give check, each marked by how reliable the stop is, and the
// small tests those lists are built from. White to move; only child records
// are written, and lifted pieces are put back before the next move is looked at.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Marks in the fourth byte of the listed moves, in sort order.
enum : uint8_t {
    STOP_CLEAN = 0,    // the step is met
    STOP_DOUBTFUL = 1, // the stopping piece can be won back, or Black still reaches the square
    STOP_BY_CHECK = 2, // only a check
};

// White is weak enough in material for a stop to be doubtful: one piece
// besides king and pawns, or two without rook and queen; or, under
// SH_KEEPKINGONTHEEDGE, Black keeps a piece and three pawns on its first
// three ranks.
bool IsWhiteMaterialWeak(const TChessboard& node);

// White's legal moves that meet the step of the black piece on (fileA, rankA)
// to (fileB, rankB), sorted by their mark (fourth byte). The doubtful marks are
// given only when White is weak in material (one piece besides king and pawns,
// or two without rook and queen) or, under SH_KEEPKINGONTHEEDGE, Black keeps a
// piece and three pawns on its first three ranks. With White in check the
// answer is ListWhiteEvasionsStoppingStep's. Returns the count.
uint8_t ListWhiteMovesStoppingStep(TChessboard& node, int fileA, int rankA, int fileB, int rankB, TMove* out);
// Another name of the same list, by the black moves it answers.
inline uint8_t CollectBlackMovesToSquare(TChessboard& node, int fileA, int rankA, int fileB, int rankB,
                                         TMove* out) {
    return ListWhiteMovesStoppingStep(node, fileA, rankA, fileB, rankB, out);
}

// White in check: the king's capture of the stepping piece, the king's move
// onto its target or next to it, the captures of the checker (single check)
// by pieces that then bear on the target, and the king steps that unmask a
// white line piece onto the target. Promotion and score bytes 0; returns the count.
uint8_t ListWhiteEvasionsStoppingStep(TChessboard& node, int fileA, int rankA, int fileB, int rankB,
                                      TMove* out);

// Does the white move keep the white king safe? 1 yes, 0 no (a pinned piece
// leaving its line, a king step onto a square Black attacks), 255 for castling
// and en passant, which the caller plays out.
uint8_t TestWhiteMovePinLegality(const TChessboard& node, const TMove& move);

// Before the white move: Black can take the moving piece at once afterwards.
// Next to the black king it can, unless White guards the square (the king
// never counts as guarded); elsewhere when a black piece other than the king
// attacks the square and the move uncovers no check.
bool CanBlackTakeMovedWhitePiece(TChessboard& node, const TMove& move);

