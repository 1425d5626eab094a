// After the replies are sorted and cut, the large FindMate and BestDefence
// orderings probe the replies behind the first one with short-mate searches.
// The probes leave the list as it is: their searches fill the position stores
// that the later search of those replies reads, they write the moves log and
// they move repetition depth marks. A probe cut short by a hand-over aimed at
// this thread ends the node with -3; in the FindMate kind the first probe
// that answers ends the node with its answer negated.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/sort_defence_moves.h"

// The pass runs at all: special heuristics active in stage 0 or 1, a long
// enough problem and node, no quicker-mate or short-mate search running,
// one-colour play either off or total, and for shallow or nested nodes only
// after a late promotion or capture of an officer with at most one officer
// left on the board. `bShallowOrNested` is the node's flag of fewer than 14
// plies left or a short-mate probe or White's move ordering running.
bool IsDefenceProbePassOpen(const TChessboard& node, bool bShallowOrNested);
// The second loop of probes is left out: fewer than 14 plies left, White's
// move ordering running, heuristics that the probes would mislead, or a
// forced-mate pass that is neither preliminary, verifying nor custom.
bool IsSecondProbeLoopSkipped(const TChessboard& node);
// The second loop probes every reply (broad) rather than only the replies
// that take, promote, move a figure or go to a safe square (narrow): early in
// the line with little heavy material, or right after Black took a piece or
// promoted.
bool IsBroadProbeMode(const TChessboard& node);

// The probe pass over the first n sorted replies of `frame.m_pMoves`.
// Returns n, -3 on a hand-over aimed at this thread that began below the
// problem's stop depth, or (FindMate kind) -r for the first probe answering
// r. The ForcedMate kind has no probe pass: n. The caller restores its entry
// state.
template <EDefenceKind Kind, bool bLogMoves>
int RunDefenceProbePass(TDefenceFrame& frame, bool bShallowOrNested, int n);

extern template int RunDefenceProbePass<EDefenceKind::FindMate, false>(TDefenceFrame&, bool, int);
extern template int RunDefenceProbePass<EDefenceKind::FindMate, true>(TDefenceFrame&, bool, int);
extern template int RunDefenceProbePass<EDefenceKind::BestDefence, false>(TDefenceFrame&, bool, int);
extern template int RunDefenceProbePass<EDefenceKind::BestDefence, true>(TDefenceFrame&, bool, int);
extern template int RunDefenceProbePass<EDefenceKind::ForcedMate, false>(TDefenceFrame&, bool, int);
extern template int RunDefenceProbePass<EDefenceKind::ForcedMate, true>(TDefenceFrame&, bool, int);
