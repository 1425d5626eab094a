// What White threatens and what Black can still do: passes played as null
// moves in the node's child slot (never on the node itself), then a mate test
// or a search for a harmless black piece move. None changes the node; each
// overwrites its child slot (and the grandchild slot where it says so).
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Black passes, then White mates in one. False when Black is in check (it
// cannot pass) or the node has no ply left.
bool PassAndTestMateInOne(TChessboard& node);
// The same; the form the forcing searches ask, which also refuses at once
// (without touching the child slot) when Black is in check.
bool PassAndTestMateInOneIfStuck(TChessboard& node);
// Black passes, then White mates within three plies: the mate in one first;
// with one ply left after the pass nothing more; with three the cached mate in
// two of the child; with more, of a copy of the child in the grandchild slot
// that has three plies and the node as its parent. False when Black is in check.
bool PassAndTestMateInTwo(TChessboard& node);
// White passes on `record`, a child the caller has filled and linked to its
// parent; false, with the record untouched, when White is in check there.
bool PlayWhitePass(TChessboard& record);
// Black has a harmless piece move: with White to move White passes first
// (even in check). After a pass out of check the piece giving check counts
// (it could take the king), as does any piece with a legal move; otherwise a
// piece counts when one of its moves escapes on material, or gives no check
// and leaves White neither the black queen nor a mate in one.
bool HasBlackPieceMove(TChessboard& node);
