// Material questions of the ordering of Black's replies: does a black move
// win material against every White defence within a few plies, which black
// piece can a white piece win, what is White's best capture, how much do
// the threatened black pieces of a list weigh, and which black pieces did
// the last move lay open to White's line pieces. Children are built on the
// next stack records; the node itself is left as it was.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Black wins at least `need` units within `plies` plies (odd: Black's ply
// first) starting from `gain`, against every White defence; a black move
// after which White can no longer win at all always succeeds. With `list`
// the successful black moves of the first ply are written there (room for
// 248) and their count returned; without it 1 at the first success. A Black
// ply without a legal move succeeds on stalemate and fails on mate.
int FindBlackMaterialWinningMoves(TChessboard& node, int plies, int16_t need, int16_t gain, TMove* list);

// The square of the black piece that the white piece on `square` can win by
// taking it: its cheapest white taker is worth less, or Black cannot take
// back (and the king is not next to it, or White has a second attacker).
// The most valuable such piece (the first on ties); 255 when none.
uint8_t FindWinnableBlackPieceAttackedFrom(TChessboard& node, int square);

// White to move: the most White nets by one capture of a black man (king
// excluded), the exchange on its square played out; in check only a capture
// of the checker or by the king counts. 0 when no capture gains.
uint8_t GetWhiteCaptureThreatValue(TChessboard& node);

// The largest weight of a black piece that one of White's moves handed over
// in the search data takes: a king move only onto a square Black does not
// cover, another move only when it keeps its own king covered. A bishop or
// knight weighs 3 when no rook or queen is left and `extra` is 0.
uint8_t GetBestWhiteCaptureValue(TChessboard& node, int unused, int extra);

// The black pieces on the first `count` squares of the list (with a flag per
// entry, 1 when White wins material by taking it) weighed as threats: the
// largest weight White wins, less the largest weight Black keeps guarded
// when that is larger (0 minus it when nothing is won). The square the last
// move came from and empty squares are skipped.
int8_t ScoreAttackedPiecesInList(TChessboard& node, int count, const uint8_t* squares, const uint8_t* flags,
                                 int extra);

// The black pieces (pawns excepted) that the last move laid open to a white
// rook, bishop or queen through its from-square (and, after an en-passant
// capture, through the taken pawn's square), where White can win them; their
// squares and the attackers' squares at the same index (room for 32 each).
uint8_t ListLinesOpenedByLastMove(TChessboard& node, uint8_t* targets, uint8_t* attackers);
