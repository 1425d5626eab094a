// The lexer of collection files and pasted problem texts: it cuts a
// zero-terminated narrow text into tokens through a cursor that each read
// advances, and reads the default clauses at the top of a collection file.
// Errors are NotationError with the file format's texts.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chess/board/board.h"

// A comment that runs into the end of the text where a token must follow:
// it says where the comment begins, so that the message names that line.
class UnclosedCommentError : public NotationError {
  public:
    explicit UnclosedCommentError(const char* opening)
        : NotationError("Unexpected end of file before comment closed."), m_pOpening(opening) {}
    const char* m_pOpening; // the comment's first slash, in the text being read
};

// The default options of one file: number of moves -> option words.
using TProblemDefaults = std::map<int32_t, std::set<std::string>>;

// The next token: an identifier (an ASCII letter or digit, then letters,
// digits, '^' and '_'), one other character, or with specialLines a whole
// "//!", "//#" or "//@SortIndications" line. At the end of the text the empty
// token, or with mustExist the error "Unexpected end of file.". A null cursor
// is an empty text.
std::string ReadToken(const char*& cursor, bool mustExist, bool specialLines);
// ReadToken cut before its first carriage return.
std::string ReadTokenCutCR(const char*& cursor, bool mustExist, bool specialLines);
// A token as an error message quotes it: at most kEchoedTokenLength
// characters, a longer one cut with "..." after it.
constexpr size_t kEchoedTokenLength = 80;
std::string EchoToken(const std::string& token);
// A token that must begin with a letter or digit (end of text is an error).
std::string ReadIdentifier(const char*& cursor);
// After spaces and tabs, everything up to the next space, tab or line feed.
std::string ReadWord(const char*& cursor);
// After blanks, the letters, digits and '/' of a FEN placement; the blanks
// after it are skipped too. The text must go on after both.
std::string ReadBoardWord(const char*& cursor);
// Where the next token begins after blanks and comments; the end of the text
// (its terminating zero) when none follows or a comment runs into it. With
// `unclosed` given, it gets the first slash of a "/*" comment that runs into
// the end, or null when none does.
const char* SkipBlanksAndComments(const char* cursor, const char** unclosed = nullptr);
// Whether the first character that is not a space, tab or line feed is '}'.
bool IsNextCloseBrace(const char* text);
// The special-heuristics bit whose name equals `name` without regard to ASCII
// case; -1 when none.
int64_t GetSpecialHeuristicBit(const std::string& name);
// Every space ends a part; the text after the last space is a part when not empty.
std::vector<std::string> SplitAtSpaces(const std::string& text);
// Reads one "//!default #n option" line when one stands at the cursor.
bool ParseDefaultClause(const char*& cursor, TProblemDefaults& defaults);

// The value of the leading decimal digits of a token (0 when it begins with
// none), held at `limit` when it would be larger.
uint64_t LeadingNumber(const std::string& token, uint64_t limit = UINT64_MAX);
// ASCII letters to upper case.
std::string UpperAscii(std::string text);
bool IsAsciiAlnum(char c);
// Whether the text reads back as exactly this one token (without special lines).
bool IsSingleToken(const std::string& text);
