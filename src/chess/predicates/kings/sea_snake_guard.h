// Where the guarding black piece of a sea-snake position stands.
#pragma once
#include <cstdint>

struct TChessboard;
struct SeaSnakeRecord;

// A neighbour of `centre` holding `code` (0: any black piece) placed as a
// guard of the pendulum: a diagonal mover (code bit 0x04) on a diagonal step
// that shares the file or rank of `other`, or a straight mover (bit 0x08) on
// an orthogonal step that shares neither. Neighbours are tried file offset
// -1, 0, 1 outermost, rank offset -1, 0, 1 within. 255 when none.
uint8_t FindGuardBeside(const uint8_t* board, int centre, int other, uint8_t code);

// The guarding piece of the description: in list mode the first listed square
// holding its code; otherwise next to pendulum square B (A the other square),
// then next to A (B the other square). 255 when not found.
uint8_t FindSquareOfGuard(const TChessboard* node, const SeaSnakeRecord& description);
