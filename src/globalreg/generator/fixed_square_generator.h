// Generation of a position type with men fixed on given squares: only the
// other men move. One thread walks every placement of the movable men in
// odometer order, level by level of White moves, and keeps one byte per
// index (0xFF not decided yet, 0 no mate, else the moves of the mate).
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "globalreg/generator/generator_loop.h"

class TGlobalRegister;
class TChessProblem;

// One movable man of a fixed-square type.
struct TMovableMan {
    char m_chLetter;
    uint8_t m_nLimit;   // the square named in parentheses (a restricted pawn), 255 otherwise
    uint8_t m_nSquares; // squares a restricted pawn may take: its square and those below, up to a fixed one
};

// The movable men of a type text (the letters before the first '+').
std::vector<TMovableMan> ReadMovableMen(const std::string& typeText, const std::set<uint8_t>& fixedSquares);

// The table's index of a placement: the first man most significant; a
// restricted pawn counts its steps below its limit, any other man its square
// among the squares that are not fixed.
uint64_t FixedSquareIndexOf(const std::vector<TMovableMan>& men, const uint8_t* squares,
                            const std::set<uint8_t>& fixedSquares);

// 1 done, 0 failure, -1 cancelled. The target's table (filled with 0xFF) is
// the one kept; its data file is rewritten after every level.
int8_t GenerateFixedSquareRegister(TGlobalRegister& target, TChessProblem& problem,
                                   const std::set<uint8_t>& fixedSquares, const std::set<uint8_t>& enterableSquares,
                                   GeneratorProgressCallback progress);
