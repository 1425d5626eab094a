// White moves that keep the moved piece safe, a safe capture that forces
// mate, and White moves that pin a given black piece against its king.
// Every trial move is played on the node's next stack record (a copy linked
// to the node); the node itself is not changed. Move lists have room for 248.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// The White moves after which Black cannot simply take the moved piece: not
// the king next to it unguarded, no other black piece, no en passant (with
// a discovered check, only the king). A one-square king step counts only
// when it unmasks a white line piece on the black king. With Black to move,
// Black passes first; Black in check cannot pass and gets 0. Returns the
// number written.
int CollectSafeWhiteMoves(TChessboard& node, TMove* moves);

// White to move: a safe capture after which every black reply is mated
// within four moves; on true it is stored in the search data's m_MatingMove.
bool FindSafeMatingCapture(TChessboard& node);

// The White moves that pin the black piece on (file, rank) against the black
// king: unmasking moves of a white piece standing in front of a line piece
// of the pin's kind, queens, bishops or rooks (and promotions) arriving on
// the line beyond the piece, and a castling whose rook lands on the line.
// The first reads the white piece slots (for nodes whose slots are
// complete), the second scans the board; both give the same list. Squares
// off the board and anything but a black man there give 0. The caller plays
// each move and keeps those after which Black is not in check.
int FindWhiteMovesPinningBlackPiece(TChessboard& node, TMove* moves, int file, int rank);
int FindWhiteMovesPinningBlackPieceByScan(TChessboard& node, TMove* moves, int file, int rank);
