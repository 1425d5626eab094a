// How far the black king's room is restricted during the search, decided once
// at the root: SH_KEEPKINGONTHEEDGE with its STRICT / ALMOST_STRICT / corner
// parameters, SH_KEEPKINGWITHINEXTEDGE, SH_ASSERTBLACKKINGSURROUNDED,
// SH_KEEPKINGNEARCORNER and SH_DONTRECEDEBLACKKING. The rule groups run at
// fixed points of the root preparation, in the order below; later groups read
// the bits that earlier ones set. Where a rule wants a strict edge it first
// proves by a bounded trial that the setting still lets the solve go on.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "solver/heuristics_choice/root_survey.h"

// The KEEPKINGWITHINEXTEDGE counter "C" for a queen against a rook (and minor
// pieces); runs right after the pre-listing of blocked figures.
void SetWithinEdgeCounter(TChessboard& node, TRootPreparation& prep);

// SH_DONTRECEDEBLACKKING; runs after the black-pawn promotion rules.
void ApplyDontRecedeBlackKing(TChessboard& node, TRootPreparation& prep);

// The two edge blocks, the edge loop (at most two iterations, with the
// key-figure detection and the SH_DONTLOSEANYFIGURES rule in each) and the
// rules right after it. The preparation keeps how many loop iterations ran.
void ApplyEdgeHeuristics(TChessboard& node, TRootPreparation& prep);

// The second half of the edge rules, among the closing rules of the root
// preparation: confining double check, KEEPKINGWITHINEXTEDGE one square from
// the edge, and the verification of the edge bit by trials.
void ApplyEdgeClosingRules(TChessboard& node, TRootPreparation& prep);

// A lone mobile black rook against a strict edge: the king is asserted
// surrounded instead when no black piece stands next to him.
void ApplyBlackRookEdgeRule(TChessboard& node, TRootPreparation& prep);

// KEEPKINGWITHINEXTEDGE "strict" and SH_KEEPKINGNEARCORNER, the last edge
// settings of the preparation.
void ApplyFinalEdgeSettings(TChessboard& node, TRootPreparation& prep);

// Decides m_bSurroundedStrict; the caller runs it when
// SH_ASSERTBLACKKINGSURROUNDED is on and White's material is below Black's.
void ProbeSurroundedStrict(TChessboard& node, TRootPreparation& prep);

// Keeps the squares of `in` that hold a rook or a queen.
void FilterLinePieces(const TChessboard& node, SquareList23& out, const SquareList23& in);
// Keeps the squares s of `in` for which IsLinedUpWithKing(node, s) holds.
void FilterKingLinePieces(const TChessboard& node, SquareList23& out, const SquareList23& in);
// The white piece on `square` bears on the square next to the black king in
// its own rank or file (squares above 63 answer false).
bool IsLinedUpWithKing(const TChessboard& node, int square);
