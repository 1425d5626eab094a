// The pieces of one side that reach a square: attacker lists with the check
// state as result, lists of marked square bytes (with pin and x-ray marks),
// and single finders. A side has at most 16 men (the set-up check refuses
// more), so 16 entries always suffice for a list.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Marks in the square bytes of the byte lists and single finders (bits 0-5 the square).
enum : uint8_t {
    FOUND_PINNED = 64,  // pinned against its own king for a capture on the square
    FOUND_XRAY = 128,   // stands behind another piece of its side on the line to the square
    FOUND_SQUARE_MASK = 63,
};

constexpr int kMaxMenPerSide = 16;

// One (file, rank) entry of a pair list.
struct TSquarePair {
    uint8_t file;
    uint8_t rank;
};

// Attacker lists with the check-state result: 255 none, the square of the only
// attacker, 64 for two or more. The king counts when next to the square but is
// never written; every other attacker is written at list[*counter] and the
// counter raised (with a null list nothing is written and the counter is not touched).
uint8_t ListWhiteAttackersOfSquare(const TChessboard& board, int file, int rank, TSquarePair* list,
                                   uint64_t* counter);
uint8_t ListBlackAttackersOfSquare(const TChessboard& board, int file, int rank, TSquarePair* list,
                                   uint64_t* counter);

// Byte lists: the number of marked square bytes written to `out`.
// Every attacker with the x-ray pieces behind; White marks pinned pieces, Black leaves them out.
uint8_t ListWhiteAttackersOfSquare2(const TChessboard& board, int file, int rank, uint8_t* out);
uint8_t ListBlackAttackersOfSquare2(const TChessboard& board, int file, int rank, uint8_t* out);
// The count of entries ListWhiteAttackersOfSquare2 writes, and the same for
// Black with pinned pieces counted (FindBlackAttackersOfSquare's count), found
// without a list or a pin test; the walk stops once `limit` pieces are counted,
// so the answer is the smaller of the count and `limit`.
uint8_t CountWhiteAttackersOfSquare(const TChessboard& board, int file, int rank, uint8_t limit = 255);
uint8_t CountBlackAttackersOfSquare(const TChessboard& board, int file, int rank, uint8_t limit = 255);
// The first piece of each line only, no x-rays; the black king is never listed.
uint8_t ListWhiteCapturersOfSquare(const TChessboard& board, int file, int rank, uint8_t* out);
uint8_t ListBlackCapturersOfSquare(const TChessboard& board, int file, int rank, uint8_t* out);

// Single finders: 1 and the marked square in `out`, or 0 with `out` untouched.
uint8_t FindWhiteAttacker(const TChessboard& board, int file, int rank, uint8_t& out);  // king first; pinned marked
uint8_t FindWhiteCapturer(const TChessboard& board, int file, int rank, uint8_t& out);  // pinned marked
uint8_t CanWhiteCaptureOnSquare(const TChessboard& board, int file, int rank, uint8_t& out); // pinned passed over
uint8_t FindBlackAttacker(const TChessboard& board, int file, int rank, uint8_t& out);  // pinned marked
uint8_t FindBlackCapturer(const TChessboard& board, int file, int rank, uint8_t& out);  // pinned passed over
// The same with the board's occupied squares as bits, for a caller that has them.
uint8_t FindBlackCapturer(const TChessboard& board, uint64_t occupied, int file, int rank, uint8_t& out);
// FindBlackCapturer with `square` (0..63) empty for the call.
uint8_t FindBlackCapturerWithout(TChessboard& board, int file, int rank, uint8_t& out, int square);
