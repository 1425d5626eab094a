// A set of squares typed into a problem option ("a1, b2 c3").
#pragma once
#include <string>

#include "chess/board/square_lists.h"

// Fills the list with the squares of the text (letter-digit pairs separated by
// blanks, tabs, line ends, no-break spaces or commas), each once. Throws
// NotationError "Error in ParseSetOfSquares: " and the text on a bad text.
SquareList64& ParseSetOfSquares(SquareList64& list, const std::string& text);
