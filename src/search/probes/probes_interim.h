// Services of the White-move analysers, the sea-snake heuristic, the special
// heuristics and the position predicates that the search-side tests of this
// folder call before those parts of the engine provide them.
// interim: each is a stand-in with the behaviour its callers here rely on;
// the owners' routines replace them (and this file).
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "problems/board_snapshot.h"
#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

class TChessProblem;

// ---------------------------------------------------------------- losses of White
// What a rook that has just moved to (file, rank) saves of its value by
// escaping; subtracted from 5.
// interim: 0 (the rook is taken as lost in full).
uint8_t RookEscapeSteps(TChessboard& child, int file, int rank);

// ---------------------------------------------------------------- squares of the white king
// The white king may not stand on the square in one-colour play.
// interim: no square is forbidden beyond the colour the move-maker keeps.
bool IsSquareForbiddenForKing(const TChessboard& node, int square);

// ---------------------------------------------------------------- knight against pawn
// Whether the knight on `knight` still stands where it can stop the black pawn
// on `pawn` (1) or not (0), from the squares alone.
// interim: only the file distance decides: more than two files apart 0, else 1.
uint8_t KnightCatchDistance(int unused, int knight, int pawn);

// ---------------------------------------------------------------- watched black figures
// The move of listed figure i (through the last move's from square, then its
// listed square) opens a line or a jump for listed figure j.
// interim: no line or jump is opened (0); the figures' freeing is not judged.
uint8_t IsFigureFreedThrough(const TChessboard& node, int j, int i);


// ---------------------------------------------------------------- the king-walk search's reply tests
// A black pawn move matters for the king-walk search.
// interim: every pawn move matters.
bool IsPawnReplyRelevant(TChessboard& node, const TMove& move, void* data);
// The king-walk search goes on after a Black reply made on `child`, with the
// tracked piece on the board or gone.
// interim: the continuation is not built; the reply is not answered (false).
bool TestKingWalkReply(TChessboard& child, const SeaSnakeRecord& tracked, void* data);
bool TestKingWalkReplyWithoutTarget(TChessboard& child, void* data);

// ---------------------------------------------------------------- the set-up analyses
// The white units (pawns included with the flag 1) with a waiting move: a legal
// move after which the black king gets no new flight square.
// interim: the pawn-specific checks are not made.
uint8_t ListWhiteWaitingUnits(TChessboard& node, int withPawns, SquareList64& out);
// ListWhiteWaitingUnits without the pawns.
uint8_t ListWhiteWaitingPieces(TChessboard& node, int withPawns, SquareList64& out);
// The smallest measure of Black's mobility over White's moves that leave
// Black out of check; non-zero vetoes a new watched figure.
// interim: 0 (no veto).
uint8_t MinBlackMobilityAfterWhiteMove(TChessboard& node);
// White's moves that MakeWhiteMove accepts and that pass the candidate filters.
// interim: every move the move-maker accepts; no further filter.
uint8_t ListWhiteCandidateMoves(TChessboard& node, int unused, TMove* out);

// ---------------------------------------------------------------- squares near the black king
// 0 when the square is within two king steps of the black king, else a
// measure of the black king's route to it.
// interim: the king distance stands for the route measure.
uint8_t BlackKingRouteDistance(const TChessboard& node, int file, int rank);
// The square is on a file or rank next to the black king's and close to it.
// interim: within one file or one rank of the king and at most two steps away.
bool IsSquareNearBlackKing(const TChessboard& node, int file, int rank);
