// Variants, tags and move lists as text: the one writer of a variant (used
// by the collection file, the clipboard and the window), the tags and
// variants blocks of a problem, numbered move lists and mate-kind words.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "chess/board/board.h"
#include "problems/variants.h"

class TChessProblem;

// The text of a variant. comments: write the comments; nameMode below 0 no
// name, 0 the name as held, above 0 with the main-variant names written in
// English; numbers: move numbers, comments in parentheses; other1/other2:
// variants to compare with (the shared opening is left out); board: the
// variant's start node on which the moves are replayed for the check, mate
// and stalemate marks (may be null); notation: the moves in the board's short
// notation instead of their stored texts.
std::wstring GetVariantText(const TProblemVariant& variant, bool comments, int nameMode, bool numbers,
                            const TProblemVariant* other1, const TProblemVariant* other2, TChessboard* board,
                            bool notation);

// "//!VARIANTS", one "//!" line per variant in name order, "//!ENDVARIANTS";
// empty without variants.
std::wstring WriteVariants(const std::map<std::wstring, TProblemVariant>& variants, int nameMode);
// "//#TAGS" and one "//#" line per tag; empty without tags.
std::wstring WriteTags(const TChessProblem& problem);

// A numbered list ("1. e2-e4") of the moves, piece letters and capture marks
// taken from `board`; each move on a line of its own after a leading line
// feed when `newlines`.
std::string MoveListText(const std::vector<TMove>& moves, bool newlines, const TChessboard* board);
// The same into a buffer of `bufferSize` bytes (cut to fit, zero-terminated),
// or to standard output when the buffer is null.
void PrintMoveList(const std::vector<TMove>& moves, char* buffer, size_t bufferSize, bool newlines,
                   const TChessboard* board);

// " ideal mate" for 3, " model mate" for 2 and above, empty for 0 and 1, in
// the user-interface language.
std::wstring GetMateKindText(int kind);
std::string IntToString(int number);
