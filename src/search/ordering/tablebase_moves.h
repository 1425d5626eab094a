// White's moves as a cached online-tablebase answer rates them: the answer
// turned into a map by value, and the list cut down to the winning moves.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "chess/board/board.h"
#include "chess/notation/move.h"
#include "online/tablebase_answer.h"

// Values of the map, from White's side: plies to mate when positive.
constexpr int16_t TB_WON_UNKNOWN = 0x7FFF;
constexpr int16_t TB_DRAWN = 0;
constexpr int16_t TB_LOST = -0x7FFF;
constexpr int16_t TB_UNDECIDED = -0x8000;

// Value -> the moves with it; byte 3 of each move holds the answer's per-move byte.
using TTablebaseValueMap = std::map<int16_t, std::vector<TMove>>;

// Adds the answer's moves to the map under their value from White's side:
// with White to move a mate in d plies of Black (d from the answer, rounded up
// to White's odd plies), with Black to move the answer's distance itself; a
// missing distance becomes won / drawn / lost / undecided by the result byte.
// A move already listed under its value is not added again. Byte 3 of each
// stored move holds the answer's distance to zeroing. False (the map left as
// it was) for a null answer or one without a move list.
bool MapTablebaseMovesByValue(const TLiChessResult* answer, TTablebaseValueMap& map, const TChessboard& node);

// Keeps the moves whose value is positive and either TB_WON_UNKNOWN or at
// most the node's plies, or TB_UNDECIDED; when none of the listed moves
// qualifies (moves the answer names that are not in the list do not count)
// the list is left as it was, else the others are removed (the rest keep
// their order). Returns the new count.
int KeepTablebaseRootMoves(const TChessboard& node, TMove* moves, int count, const TTablebaseValueMap& map);
// The same, and each kept move gets the answer's per-move byte in byte 3.
int FilterMovesByOnlineAnswer(const TChessboard& node, TMove* moves, int count, const TTablebaseValueMap& map);

// The map holds a real distance: a value other than drawn, won at an unknown
// distance, lost and undecided.
bool HasOnlineAnswerWithDistance(const TTablebaseValueMap& map);

// Asks the online tablebase about the node's position (at most seven men, and
// only where the global or the problem's online levels allow it), in the
// calling thread, once the single lookup slot is free. 0 when nothing was
// asked or the lookup has ended; 255 when it was given up after about 1.5 s
// of a busy slot.
uint8_t LookUpPositionOnline(TChessboard& node);
