// The parser of one entry of a collection file (header, options, tags,
// variants, sort indications and body) into a freshly constructed problem,
// and the pieces of it that the clipboard reader shares.
#pragma once
#include <cstdint>
#include <string>

#include "chess/board/board.h"
#include "problems/collection_lexer.h"
#include "problems/variants.h"

class TChessProblem;

// Reads the entry at the cursor (its id first) into `problem` and returns the
// position after its closing brace. Errors are NotationError with the file
// format's texts (or ChessException from the position and move checks); on
// an error *stoppedAt (when given) is where the reader stopped.
const char* ParseProblemEntry(TChessProblem& problem, const char* cursor, bool utf8, TProblemDefaults& defaults,
                              const char** stoppedAt = nullptr);

// The largest problem id: ids are printed as signed 32-bit numbers.
constexpr uint32_t kMaxProblemId = 2147483647u;
// The id of an entry from its first token: its leading digits, which must
// exist and give at most kMaxProblemId.
uint32_t ParseProblemId(const std::string& token);

// One move of a MOVES section: from, '-' or ':', to (with an optional
// promotion letter), or "0-0" / "0-0-0". False, with the cursor unchanged,
// when the next token is not a move.
bool ParseProblemFileMove(const char*& cursor, TMove& move, bool white);

// Fills a variant from one variant text: "{name}" and the moves, each with an
// optional "[comment]". With translateName a main-variant name of any
// language becomes the one of the current language.
void ParseVariantText(TProblemVariant& variant, const std::wstring& text, bool translateName);
// The next move text and its comment from `pos`; false at a line feed or the end.
bool ReadVariantMove(const std::wstring& text, size_t& pos, std::wstring& moveText, std::wstring& comment);

// The plies of a stipulation of n moves (2n - 1, or 2n + 1 for a selfmate);
// a count of 0 or one beyond what the node stack holds is refused with an
// error naming `written`, the stipulation as written.
uint16_t StipulationPlies(uint64_t n, bool selfmate, const std::string& written);

// Reads the optional tags block, variants block and sort-indication line
// starting at `token` (a special line or the token after them); returns the
// token that follows them. Texts are UTF-8 when `utf8`. In a `stored` entry
// (a collection file) a sort indication that names no square is left out and
// named on the error stream, so the file still reads; in a pasted text it is
// an error like any other.
std::string ReadEntryBlocks(TChessProblem& problem, const char*& cursor, std::string token, bool utf8,
                            bool translateVariantNames, bool stored);

// An upper-cased keyword that opens an answer or expected-moves section.
bool IsAnswerKeyword(const std::string& upper);
// Reads the answer and expected-moves sections from `keyword` (already read,
// upper case) into the problem's lists, setting their option bits; returns
// the token after them, the closing brace of a well-formed body.
std::string ReadAnswerSections(TChessProblem& problem, const char*& cursor, std::string keyword);

// After the keyword W (already read): ':' and the white pieces, then B ':'
// and the black pieces, written onto the emptied board squares. Returns the
// token after the lists.
std::string ReadPieceLists(TChessboard& board, const char*& cursor);

// The special-heuristics bit of an option word: its name in any case, or the
// name with a '/' left out (a '/' cannot stand in a file); -1 when none.
int64_t SpecialHeuristicOptionBit(const std::string& word);
