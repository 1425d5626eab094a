// The threat-move filters of the forced-mate lists: which of White's moves
// (the evasions in check) a threat mode admits besides its checks. A move is
// admitted when it checks; (first members) leaves Black a single legal move;
// captures onto a line of the black king in front of a white line piece; wins
// a mobile black officer near the black king that Black cannot take back
// (with at most four black officers); threatens mate by the member's quiet
// test, or by its gain test after a capture Black cannot answer; or, failing
// that, leaves a material edge with the black king boxed in and Black's
// remaining moves in step with its flights.
//
// Every name has two members: <true> the first (with the single-reply rule),
// <false> the second. The list forms append every admitted move behind
// `count` (never beyond 255); the first-move forms stop after one. Moves
// listed on entry are not appended again. Trial moves are played on the
// node's next stack record; the node is left as it was.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Quiet test: mate in two or more; gain test: the four-move mate.
template <bool First> uint8_t AddThreatMovesForFFM(TChessboard& node, uint8_t count, TMove* list);
// "#1+": the officer rule only with a white rook or queen on the board.
template <bool First> uint8_t AddThreatMovesForFFMOnePlus(TChessboard& node, uint8_t count, TMove* list);
template <bool First> uint8_t AddThreatMovesForFFMTwo(TChessboard& node, uint8_t count, TMove* list);
template <bool First> uint8_t AddThreatMovesForFFMThree(TChessboard& node, uint8_t count, TMove* list);
template <bool First> uint8_t AddThreatMovesForFFMFour(TChessboard& node, uint8_t count, TMove* list);
template <bool First> uint8_t AddThreatMovesForFFMFive(TChessboard& node, uint8_t count, TMove* list);

// The "#1" lists (no officer rule; the mate in one after a black pass, or the
// mate in two after a gain Black cannot take back): with the single-reply rule,
// and without it.
uint8_t AddCheckingAndThreatMoves(TChessboard& node, uint8_t count, TMove* list);
uint8_t AddQuietWhiteMovesForFFM(TChessboard& node, uint8_t count, TMove* list);

// First-move forms.
template <bool First> uint8_t AddFirstThreatMoveForFFM(TChessboard& node, uint8_t count, TMove* list);
// "#1": no officer rule; the mate in one, or in two after a safe gain.
template <bool First> uint8_t AddFirstThreatMoveForFFMOne(TChessboard& node, uint8_t count, TMove* list);
template <bool First> uint8_t AddFirstThreatMoveForFFMOnePlus(TChessboard& node, uint8_t count, TMove* list);
template <bool First> uint8_t AddFirstThreatMoveForFFMTwo(TChessboard& node, uint8_t count, TMove* list);
template <bool First> uint8_t AddFirstThreatMoveForFFMThree(TChessboard& node, uint8_t count, TMove* list);
template <bool First> uint8_t AddFirstThreatMoveForFFMFour(TChessboard& node, uint8_t count, TMove* list);
template <bool First> uint8_t AddFirstThreatMoveForFFMFive(TChessboard& node, uint8_t count, TMove* list);

