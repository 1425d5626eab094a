// Slow, obviously correct answers for the attack tests and finders: each piece
// of a side is asked on its own whether it reaches the square.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

// Does the piece on `from` reach `to` (a line piece over empty squares only)?
// A piece never reaches its own square.
bool NaiveReaches(const uint8_t* squares, int from, int to);
// Squares of the pieces of one side (White when `white`) that reach `to`; the
// king counts when `withKing` (also on its own square, as the kernel's king test does).
std::vector<int> NaiveAttackers(const uint8_t* squares, int to, bool white, bool withKing);
// A legal-looking random position: both kings apart, no pawns on the first and
// eighth ranks, up to the given numbers of further men per side.
void RandomSquares(std::mt19937& rng, uint8_t* squares, int whiteMen, int blackMen);
// The squares with the black king taken off (`out`); returns the king's square.
int CopyWithoutBlackKing(const uint8_t* squares, uint8_t* out);
// The white pawns within `fileReach` files of (kf, kr), from `ranksBelow` ranks
// under the king to one above it, never on the first or eighth rank.
int CountWhitePawnsInWindow(const uint8_t* squares, int kf, int kr, int fileReach, int ranksBelow);
