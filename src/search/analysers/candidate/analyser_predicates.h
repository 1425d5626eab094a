// Position predicates of the white-move analysers: a short mate without a
// repetition, a black queen's free neighbour, a check that keeps a key square
// controlled, and whether a black piece has a move that matters. None
// changes the node; moves are tried on child records.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White mates within `depth` White moves, every black reply answered and no
// line repeating a position of the line (within the problem's repetition
// bound). Depth 0: false.
bool FindShortMateWithoutRepetition(TChessboard& node, uint16_t depth);
// Some neighbour of (file, rank) on the board holds no black piece.
bool HasNonBlackNeighbourSquare(const TChessboard& board, int file, int rank);
// The white move checks so that `key` stays attacked by White, the moved
// piece stands safe (defended next to the black king), and after every legal
// evasion the checking piece is still on the board, Black does not attack
// `key` (nor the moved piece, when it left `key`), and a black king next to
// `key` still finds it covered.
bool DoesCheckKeepSquareControlled(TChessboard& node, int key, const TMove& move);
// The black piece on `square` (Black to move) has a move that matters: one
// that ends White's win on material, or a legal move after which none of
// these holds: a check by a piece, the black queen lost, the piece en prise,
// a mate in one.
bool HasUsefulBlackPieceMove(TChessboard& node, int square);
// The same for either side to move: White passes first, or, in check, every
// legal evasion must leave the piece such a move and not land on its square.
bool HasUsefulBlackPieceMoveAfterWhite(TChessboard& node, int square);
