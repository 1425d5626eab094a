// Texts of a 64-byte board that the registers put into messages, logs and
// file names.
#pragma once
#include <cstdint>
#include <string>

class TChessProblem;

// interim: the piece-placement field of the board's FEN; the FEN writer of
// the chessboard kernel replaces it.
std::string PlacementText(const uint8_t* board);

// interim: the identifier text of a position, for the result register's
// file names; the kernel's six-bit position identifier replaces it (until
// then it is the board's bytes in hexadecimal).
std::string PositionIdentityText(const uint8_t* board);
// interim: the positions-file and result-file names of a position
// identifier ("SolvedProblemsDB/" + identifier + ".cspdb" / ".cpdb"); the
// kernel's name builders replace them.
std::string PositionsFileName(const std::string& identity);
std::string ResultFileName(const std::string& identity);

// interim: marks that the problem's result files are to be read when the
// window next shows it; the problem object has no such flag yet, so this
// does nothing.
void MarkResultFilesPending(TChessProblem* problem);
