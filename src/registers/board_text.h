// Texts of a 64-byte board that the registers put into messages and logs.
#pragma once
#include <cstdint>
#include <string>

class TChessProblem;

// The piece-placement field of the board's FEN.
std::string PlacementText(const uint8_t* board);

// Marks that the problem's result files are to be read when the window next
// shows its position (the window reads both files and clears the mark).
void MarkResultFilesPending(TChessProblem* problem);
