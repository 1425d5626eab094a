// Services of the white-move analysers (the material-gain search and the
// queen manoeuvre with a move tree) that the short forcing searches call,
// before their owners build them.
// interim: each is a stand-in with the least behaviour its callers rely on;
// the owners' routines replace them (and this file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/probes/move_trees.h"

// interim: the largest value of a white bishop, rook, queen or knight that
// Black can take at once (the king onto an unguarded neighbour, or a free
// capturer; in check only the king, or the capture of the checker); the
// exchange on the square is not weighed.
uint8_t GetBestBlackCaptureValue(TChessboard& node);
// interim: the largest gain of a black pawn on its second rank promoting at
// once (7 plus the value of a white man it takes) onto a square White does
// not cover, the pawn not pinned; the exchange is not weighed.
uint8_t GetBestBlackPromotionGain(TChessboard& node);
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
