// Black's pseudo-legal moves, one piece at a time: the twin of White's
// generators (same conventions, same orders). In check the defender levels
// take GenerateBlackEvasions instead; the pawn routine has no in-check form.
#pragma once
#include <cstdint>

#include "chess/board/attacks.h"
#include "chess/board/board.h"
#include "chess/notation/move.h"

// The moves of the black piece on the square, by its exact code (a pawn
// marked as blocked gives its captures only); 0 otherwise.
uint8_t GenerateBlackPieceMoves(const TChessboard& board, int square, TMove* list);
// IsPlainBlackPieceMove for the men other than the king (false for the
// king), asked with both squares on the board and no promotion.
bool IsPlainBlackManMove(const TChessboard& board, int from, int to);
// The move is one of GenerateBlackPieceMoves' moves of its from-square (the
// same move as IsSameMove reads it), and a plain one: false for every
// castling, promotion and capture en passant, which only the list answers.
// Cheaper than the list when a single move is asked about; the king's step,
// the commonest question, is answered here, in the caller's line: the
// two-ply defender levels ask it once each, and a call costs them more.
[[gnu::always_inline]] inline bool IsPlainBlackPieceMove(const TChessboard& board, const TMove& move) {
    const int from = move.from, to = move.to;
    if (from > 63 || to > 63 || (move.promo & PROMO_KIND_MASK)) return false;
    if (board.m_aBoard[from] != BK) return IsPlainBlackManMove(board, from, to);
    // The king's zone holds its own square too, which the colour test excludes.
    return ((board_geometry::kStepMasks.kingZone[from] >> to) & 1) && !(board.m_aBoard[to] & BLACK);
}
// Every black move of the node: the evasions in check, else the moves of
// every black piece from a1 to h8 (castling with the king). Room for 256.
uint8_t GenerateAllBlackMoves(const TChessboard& board, TMove* list);

uint8_t BlackKingMoves(const TChessboard& board, int file, int rank, TMove* list);
uint8_t GenerateBlackPawnMoves(const TChessboard& board, int file, int rank, TMove* list);
uint8_t GenerateBlackRookLineMoves(const TChessboard& board, int square, TMove* list);
uint8_t GenerateBlackBishopLineMoves(const TChessboard& board, int square, TMove* list);
uint8_t GenerateBlackKnightMoves(const TChessboard& board, int file, int rank, TMove* list);
