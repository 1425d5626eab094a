// Captures with gain and the freeing of blocked black figures: the first
// white officer Black wins, the black officers White can attack with gain, and
// whether a black move gives a still-blocked figure of the unblock list room.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The square of the first white queen, then rook, then bishop or knight
// (square order within a kind) that Black can take with gain: by the king when
// White does not defend it, by a cheaper piece, or by any piece when White
// cannot take back; 255 when none.
uint8_t FindHangingWhitePiece(TChessboard& node);
// The black bishops, rooks, queens and knights that White can attack with
// gain, in square order; `flags` gets 1 where the piece is won outright (a
// pawn takes it, or a cheaper white piece attacks it undefended), else 0. At
// most 15 entries. With `kingLifted` the caller has taken the black king off
// its square: its guard is gone with it, though the king fields still name
// the square.
uint8_t ListCapturableBlackPieces(TChessboard& node, uint8_t* squares, uint8_t* flags, bool kingLifted);
// The black move from `vacated` to `destination` frees a still-blocked figure
// of the unblock list: 0 no, 1 the figure gains one square, 2 a free line.
uint8_t HasUnblockFigureBeenFreed(const TChessboard& node, int vacated, int destination);
