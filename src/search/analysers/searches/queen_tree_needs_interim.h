// Position-predicate services that the king-zone, mobility and queen-tree
// tests call before their owners build them, each under its owner's name.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// interim: route distance of a line walker over empty squares (the target
// may hold a man): the map is
// filled with the number of diagonal line moves from `start` (255 where no
// route leads), and the target's entry is returned; the owner's route rules
// (which piece walks, what bars a square) are missing.
uint8_t GetRouteDistance(const TChessboard& node, uint8_t* distanceMap, int start, int target);

// interim: a breadth-first walk of the white king from `from` to `to` over
// squares without a white piece that Black does not attack with the white
// king lifted; the square map caches the answers (255 unknown, 0 free,
// 1 barred) and the path's squares are never entered. On success the route
// record holds the squares from the first step to `to`, then 255. The stop
// control and the owner's recursive order are missing.
bool SearchWhiteKingRoute(TChessboard& node, int pathLength, const uint8_t* path, int from, int to,
                          uint8_t* squareMap, uint8_t* route);

// interim: the first tests only: after the capture White covers the key
// square, the capturing piece cannot be taken and, next to the black king,
// stands defended; the owner's loop over Black's answers is missing.
bool DoesCaptureSecureKeySquare(TChessboard& node, int keySquare, const TMove& capture);

// interim: with the pawn flag set a black pawn needs a legal capture or
// diagonal move first; the answer is then the analysers' own useful-move
// test of the piece (HasUsefulBlackPieceMove (node, square)); the owner's
// per-move rules for pawns are missing.
bool HasUsefulBlackPieceMove(TChessboard& node, int square, bool pawnFlag);
// interim: the same test as above; the owner's form without the en-prise
// test is missing.
bool HasUsefulBlackPieceMoveAllowingLoss(TChessboard& node, int square, bool pawnFlag);
// interim: Black's pieces with a useful move, counted by the mobility counts'
// useful-move count (pass first on a White-to-move node); the owner's own
// per-piece test is missing.
uint8_t CountUsefullyMobileBlackPieces(TChessboard& node);
// interim: the mobility counts' white-figure count (list: 64 squares and a
// count at index 64); the owner's form without the in-check branch is missing.
uint8_t CountMobileWhiteFigures(TChessboard& node, uint8_t* list);
