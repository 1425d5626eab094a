// The exchange on one square, played out over the two attacker lists, and
// whether a black knight, bishop, rook or queen can take on a square without
// exposing the black king.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The two attacker lists of one square. An entry is a square plus 64 for a
// pinned piece and plus 128 for one standing behind another attacker of the
// line; only entries below 64 capture. The operations consume the lists.
struct TExchangeLists {
    TChessboard* m_pBoard;
    uint8_t m_aWhiteAttackers[35];
    uint8_t m_nWhiteAttackers;
    uint8_t m_aBlackAttackers[35];
    uint8_t m_nBlackAttackers;
};

// Takes Black's cheapest capturer off its list and returns its value; 0 when
// none, or when it is the black king and White still has attackers.
uint8_t GetLeastValuablePiece(TExchangeLists& lists);
// White's net gain of taking a piece of value `value` on the square with the
// exchange played out; 0 or more.
uint8_t GetExchangeGain(TExchangeLists& lists, int value);

// A black piece of exactly that kind reaches (file, rank) and may go there.
bool CanBlackKnightTakeOn(const TChessboard& node, int file, int rank);
bool CanBlackBishopTakeOn(const TChessboard& node, int file, int rank);
bool CanBlackRookTakeOn(const TChessboard& node, int file, int rank);
bool CanBlackQueenTakeOn(const TChessboard& node, int file, int rank);
