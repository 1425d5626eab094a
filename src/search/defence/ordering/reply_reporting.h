// What the ordering of Black's replies does with a decisive reply: one on
// which a test reaches a verdict (it repeats a position, mates White, nets
// White's king, the special heuristics reject it, or a short probe finds no
// quick mate after it). The FindMate and ForcedMate orderings end the node;
// the best-defence ordering wants every refutation, so it reports the reply
// to the problem (only where no special heuristic could have caused the
// verdict) and goes on scoring. The logging members also write the reply
// into the thread's moves log.
//
// Every handler below answers 0 when the ordering goes on with the reply, or
// the node's result; the caller restores its entry state before returning it.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/sort_defence_moves.h"

// Verdicts are reported only where no special heuristic is in force: in the
// pass without heuristics (stage 2) or with an empty heuristics word.
bool IsRefutationReportOpen(const TChessboard& node);

// Puts `slot` (a reply of the node) into the problem's defence list with a
// clear bit and, when the window listens, tells it the move, its text (no
// capture sign for an en-passant capture), the problem id and description.
void ReportRefutation(TChessboard& node, const TMove& slot);

// A reply that repeats an earlier position `distance` plies back. The
// best-defence ordering reports it (gate open) when the repetition ends the
// node at once, or when it is deferred and at most 4 plies back. No log line.
template <EDefenceKind Kind> void OnRepeatingReply(TDefenceFrame& frame, const TMove& slot, bool endsAtOnce, int distance);

// The reply mates White, or nets White's king so that Black mates in one or
// two whatever White does (the large shape's mating-reply and mating-net
// tests). BestDefence: report (gate), log, go on (0). ForcedMate: log, -2.
// FindMate: -2. The child (frame.m_pChild) holds the reply.
template <EDefenceKind Kind, bool bLogMoves> int OnMatingReply(TDefenceFrame& frame, const TMove& slot);

// The special-heuristics test of the child answered r (1 cut as doubtful,
// 2 no mate in the plies left, 255 undecided; the forced-mate cut 0 or 1).
// FindMate and BestDefence count r >= 1 read as a signed byte, ForcedMate any
// r other than 0. Counted: BestDefence reports (heuristics word 0), logs and
// goes on; FindMate and ForcedMate log and answer -r.
template <EDefenceKind Kind, bool bLogMoves> int OnHeuristicsVerdict(TDefenceFrame& frame, const TMove& slot, uint8_t r);

// The short probe after a checking promotion answered r (not 0). r = 3 (the
// probe was interrupted) copies the node's repetition depth mark one ply up.
// BestDefence reports (heuristics word 0) and goes on; FindMate answers -r.
// No log line.
template <EDefenceKind Kind> int OnShortMateVerdict(TDefenceFrame& frame, const TMove& slot, int r);
