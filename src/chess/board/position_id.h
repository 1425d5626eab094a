// The compact identifier of the 64 squares of a position, its six-bit text and
// the names of the database files built from it.
#pragma once
#include <cstdint>
#include <string>

#include "chess/board/board.h"

// Bits least significant first: an empty square one 0 bit, a piece a 1 bit and
// its 4-bit short code. At most 320 bits.
struct TChessboardId {
    static constexpr int kMaxBits = 320;

    int16_t m_nBits = 0;
    uint8_t m_aBits[40] = {};

    void Clear();
    // Throws NotationError "Exception in TChessboardId" past 320 bits.
    void AppendBit(int bit);
    int Bit(int index) const { return index < kMaxBits ? (m_aBits[index >> 3] >> (index & 7)) & 1 : 0; }
};

// Errors are thrown as NotationError with the texts "Exception in TChessboardId",
// "Unknown figure code", "Unknown figure short code", "Wrong chessboard id".
void SetFromChessboard(TChessboardId& id, const uint8_t* squares);
// Decodes the 64 squares; `squares` is written only when the whole id decodes.
void GetChessboard(const TChessboardId& id, uint8_t* squares);

// Six bits per character: '0'-'9', 'a'-'z', 'A'-'Z', '(' and ')'.
std::string ToAlphanum6(const TChessboardId& id);
// False on a character outside the alphabet or a text of more than 320 bits;
// the bit count becomes six times the number of characters.
bool FromAlphanum6(TChessboardId& id, const std::string& text);
// Five bits per character: '0'-'9', 'a'-'v'.
std::string ToAlphanum5(const uint8_t* bits, int bitCount);
// One bit per letter of the text (1 upper case) as a five-bit text; empty without letters.
std::string GetUpperCaseMask(const std::string& text);

// "SolvedProblemsDB/" + six-bit text + "." + its upper-case mask + ".cspdb" / ".cpdb",
// relative to the current directory.
std::string GetCspdbFileName(const TChessboardId& id);
std::string GetCpdbFileName(const TChessboardId& id);

// FromAlphanum6 then GetChessboard into m_aBoard (no other field); false on any failure.
bool SetSquaresFromIdText(TChessboard& board, const std::string& text);
