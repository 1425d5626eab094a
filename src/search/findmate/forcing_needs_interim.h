// Services that the short forcing searches and the route squares call before
// their owners land: the white-king placement tests of the sea-snake route
// (predicates of the sea-snake analysis) and the material-gain search and
// queen manoeuvre of the White-move analysers.
// interim: each is a stand-in under its owner's name with the least behaviour
// its callers rely on; the owners' routines replace them (and this file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"
#include "search/probes/move_trees.h"

struct SeaSnakeRecord;

// interim: the black move is made (a refused one: false; one after which
// White can no longer win: true); after a black move White passes (in check
// White is taken to have no answer: true); then some black bishop, rook,
// queen or knight can give check. The capture of a checking black pawn is
// missing.
bool CanBlackCheckAfterMove(TChessboard& node, const TMove& move);
// interim: White always has an answer to the black move (true); the short
// mates, the deciding captures, the holding-reply test and the collection of
// the king's answering squares in `list` are missing.
bool CanWhiteAnswerBlackMove(TChessboard& node, const TMove& move, SquareList23* list,
                             const SeaSnakeRecord& route);
// interim: the deeper placement forms 2 to 4 answer with the first form's
// test (its answer form) instead of their own answer forms. Mode non-zero:
// 1 goes to `out` when the answer is true and 0 is returned.
template <int Form>
bool TestWhiteKingPlacement(TChessboard& node, int file, int rank, const SeaSnakeRecord& route,
                            SquareList23& list, uint8_t mode, uint8_t* out);

// ---- White-move analysers: the material-gain search and the queen manoeuvre.
// interim: the material-gain search of the analysers is answered by the
// near-edge search of the short forcing searches with the same arguments.
bool CanWhiteWinMaterial(TChessboard& node, int plies, int16_t threshold, int16_t gain, int, int,
                         int edgeLimit);
// interim: every legal black reply (a king move towards the edge left out)
// keeps Black's material: no reply after which White can no longer win, no
// capture, and Black keeps an officer; the test of White's safe capture
// after the reply is missing.
bool TestBlackRepliesKeepMaterial(TChessboard& node);
// interim: the queen manoeuvre with the black king's moves alone is not
// built; false.
bool FindMateWithMoveVector(TChessboard& node, int plies, TMoveVector& entries, const uint8_t* target,
                            bool forced);
