// The writer of collection-file entries. Everything the reader accepts is
// written back in the reader's syntax, and content that could not be read
// back (a line break in a description, a ']' in a comment ...) is refused
// before anything is written.
#pragma once
#include <string>

#include "problems/problem_collection.h"
#include "problems/sort_indications.h"

// One entry (UTF-8, starting with an empty line); `comments` writes the
// variants' comments. Throws WideMessageError, naming the problem, in the
// user's language.
std::string ProblemEntryText(const TChessProblem& problem, bool comments);
// The whole file: the "UTF-8" header and every entry in ascending id order.
std::string CollectionFileText(const TProblemCollection& collection, bool comments);

// The sort indications as the file keeps them: a hint whose square lies off
// the board (the hint reader has no range test) or that asks for a promotion
// to a pawn matches no move and has no text that reads back, so it is left out.
TSortIndicationMap WritableSortIndications(const TSortIndicationMap& map);

// A move as the MOVES and answer sections write it ("e2-e4", "Ng1:f3",
// "e7-e8Q", "0-0"), the piece and capture taken from `before`, the squares
// before the move; empty when the move cannot be written so that it reads back.
std::string FileMoveText(const TMove& move, const uint8_t* before, bool white);
