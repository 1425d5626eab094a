// Position predicates and move filters of the kernel that the FindMate levels
// call, before their owners build them.
// interim: each answers as if its pattern never held; the levels then take
// the plain path (no heuristic switch, no filter, no record).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// interim: the reply tests of the filter; every move is kept.
int FilterWhiteMovesByReplies(TChessboard& node, int count, TMove* moves);
// interim: the capture and mobility tests are missing; every White move is
// kept (the count as given).
int FilterMovesByBlackCaptures(TChessboard& node, TMove* moves, int count);
// interim: the goal test of the queen-trap searches is not built; false.
bool HasBlackMoveAvoidingMateInOne(TChessboard& node);
// interim: the queen-against-rook zugzwang is not recognised; false.
bool IsQueenRookZugzwangPattern(TChessboard& node);
// interim: Black, not in check at `ancestor`, passes there, and White then
// mates in one or within three plies; the deeper quick-mate test is missing.
// The stack records of the line from the ancestor to `node` are kept.
bool HasMateThreatAfterPass(TChessboard& node, TChessboard& ancestor);
// interim: no move of the piece is found.
uint8_t GenerateWhitePieceMovesAgainstBlackKing(TChessboard& node, int square, int flag);
