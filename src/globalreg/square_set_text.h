// The list of squares typed into a problem option: squares such as "a1"
// separated by blanks, tabs, line breaks, no-break spaces or commas.
#pragma once
#include <string>

#include "chess/square_lists.h"

// Fills `list` (emptied first) and returns it; a square already listed is
// not added again. Throws NotationError "Error in ParseSetOfSquares: " and
// the text when the text is not such a list (a separator at its end too).
SquareList64& ParseSetOfSquares(SquareList64& list, const std::string& text);
