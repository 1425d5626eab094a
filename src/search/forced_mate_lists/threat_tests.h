// The ladder of mate-threat depths of the forced-mate lists: after a black
// pass, does White mate within a given depth; and the pawn advances that the
// lists add after White has taken the black queen, kept when every black
// reply leaves White such a threat. Every test plays on the stack records
// below the tested record; the record itself is left as it was.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Threat tests on a record with Black to move, just after a White move. Each
// is false when Black is in check (no pass is possible); otherwise Black
// passes on the next record P and White must mate on P:
// in one, or with a check of the analysers' king test.
bool ThreatensMateOnePlus(TChessboard& record);
// in one, or within five plies (P cut to five plies when it has more).
bool ThreatensMateTwoPlus(TChessboard& record);
// in one, or by the short mate test within P's own budget.
bool ThreatensMateThree(TChessboard& record);
// in one, or by the four-move mate test within P's own budget.
bool ThreatensMate(TChessboard& record);
// in one, or by one budget of the quicker-mate search, min(plies, 9).
bool ThreatensMateFive(TChessboard& record);

// Black to move, just after a White move: with three plies or more left,
// every black reply that the move-maker plays is met by a White answer after
// which the named threat test holds. A reply after which White can no longer
// win on material makes the answer false.
bool EveryReplyMeetsThreatOnePlus(TChessboard& record);
bool EveryReplyMeetsThreatTwo(TChessboard& record);
bool EveryReplyMeetsThreatTwoPlus(TChessboard& record);
bool EveryReplyMeetsThreatThree(TChessboard& record);
bool EveryReplyMeetsThreatFour(TChessboard& record);
bool EveryReplyMeetsThreatFive(TChessboard& record);

// The pawn advances after a queen capture, one member per threat depth
// (White to move, more than three plies left): pushes and captures of White's
// pawns on the 6th and 7th ranks (7th-rank ones as queen promotions, 6th-rank
// ones only with the promotion square ahead free and not covered by Black's
// pieces other than the king) that the move-maker accepts and whose reply test
// holds; appended behind `count` unless listed already (never beyond 255).
uint8_t AddPawnAdvancesAfterQueenCapture(TChessboard& node, uint8_t count, TMove* moves);
uint8_t AddPawnAdvancesAfterQueenCaptureOnePlus(TChessboard& node, uint8_t count, TMove* moves);
uint8_t AddPawnAdvancesAfterQueenCaptureTwo(TChessboard& node, uint8_t count, TMove* moves);
uint8_t AddPawnAdvancesAfterQueenCaptureTwoPlus(TChessboard& node, uint8_t count, TMove* moves);
uint8_t AddPawnAdvancesAfterQueenCaptureThree(TChessboard& node, uint8_t count, TMove* moves);
uint8_t AddPawnAdvancesAfterQueenCaptureFour(TChessboard& node, uint8_t count, TMove* moves);
uint8_t AddPawnAdvancesAfterQueenCaptureFive(TChessboard& node, uint8_t count, TMove* moves);

// The pawn-advance candidates alone (before the reply tests), for the tests.
uint8_t ListPawnAdvanceCandidates(TChessboard& node, TMove* out);
