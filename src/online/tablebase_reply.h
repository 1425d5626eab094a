// The tablebase service's reply: a tolerant scan for a handful of keys (not a
// JSON parser), the acceptance rules of an answer, and the removal of move
// entries that are not legal in the position.
#pragma once
#include <string>

#include "online/tablebase_answer.h"

// The wdl byte for the text right after "category": (quotes included).
int8_t ParseWdlCategory(const char* text);
// The dtz byte for the value text after "dtz": and its blanks.
uint8_t ParseDtz(const char* text);

// Fills the answer from the reply text. A reply without the position's keys
// gives the failure record (unknown values, move count -1); a malformed move
// list, or one longer than kTablebaseMaxMoves, gives move count -1.
void ParseTablebaseReply(const std::string& reply, TLiChessResult& answer);

// A fresh answer is accepted when its value is known (an unknown wdl only with
// a known dtm), its count is 0 to 255 with that many entries, and each entry
// has a known-coded wdl and two different squares on the board. A stored
// answer (from a cache file) may have an unknown wdl whatever its dtm.
bool IsAcceptedTablebaseAnswer(const TLiChessResult& answer, bool stored);

// Removes the entries whose move is not legal in the position of the FEN text
// (underscores or blanks between its fields). False when the text is not a
// position; the answer is then left as it was.
bool DropIllegalTablebaseMoves(const std::string& fen, TLiChessResult& answer);
