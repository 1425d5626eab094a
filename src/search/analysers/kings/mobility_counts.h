// Counts of the pieces of one side that can still move, each with its own
// test of what a move must achieve, and optionally the list of their squares.
// Black lists hold 23 squares with the count at index 23, White lists 64 with
// the count at index 64; a square is added once; the caller clears the count;
// a null list gives the count alone.
//
// Black is counted on a Black-to-move position: a White-to-move node is
// counted after a White pass on the next record (callers pass nodes where
// White is not in check). White is counted on a White-to-move position: a
// Black-to-move node is counted after a Black pass; with Black in check no
// pass is possible and the White counts answer 0.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Pieces with a useful move (a pawn only by captures and diagonal moves).
uint8_t CountBlackPiecesWithUsefulMove(TChessboard& node, uint8_t* list);
// Pieces with a useful move, losing the piece allowed, pawn pushes tried.
uint8_t CountBlackPiecesWithAnyUsefulMove(TChessboard& node, uint8_t* list);
// Pieces with a good move (a pawn only by captures and diagonal moves): a
// check, an exposed queen or a hanging man spoils a move only when White then
// has a strong answer (HasGoodBlackMoveFromSquare). After a White pass out of
// check the checking piece counts without a test.
uint8_t CountBlackPiecesWithGoodMove(TChessboard& node, uint8_t* list);
// Pieces with a legal move (a pawn only by captures and diagonal moves).
uint8_t ListBlackPiecesWithLegalMove(TChessboard& node, uint8_t* list);
uint8_t CountBlackPiecesWithLegalMove(TChessboard& node);
// White pieces with a move that keeps the piece, gives the black king no new
// flight square and leaves no en passant reply.
uint8_t CountWhitePiecesWithSafeMove(TChessboard& node, uint8_t* list);
// White figures (pawns not counted) with such a move; in check, the count of
// the position after White's first accepted legal king move.
uint8_t CountWhiteFiguresWithSafeMove(TChessboard& node, uint8_t* list);
// The fewest black pieces left with a good move (CountBlackPiecesWithGoodMove)
// by a quiet White move (no check and no stalemate); black officers + 1 when
// there is none.
uint8_t GetLeastBlackMobilityAfterQuietMove(TChessboard& node);
