#include "globalreg/square_set_text.h"

#include <cctype>

#include "chess/board.h"

namespace {

// The length of a separator at `at` (the no-break space as a Latin-1 byte or
// in UTF-8), or 0.
size_t SeparatorLength(const std::string& text, size_t at) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',' || c == 0xA0) return 1;
    if (c == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0xA0) return 2;
    return 0;
}

} // namespace

SquareList64& ParseSetOfSquares(SquareList64& list, const std::string& text) {
    list.Clear();
    auto fail = [&]() -> SquareList64& { throw NotationError("Error in ParseSetOfSquares: " + text); };
    size_t at = 0;
    while (at < text.size()) {
        if (size_t n = SeparatorLength(text, at)) {
            at += n;
            if (at == text.size()) return fail();
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(text[at]))) return fail();
        if (at + 1 >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at + 1]))) return fail();
        uint8_t square;
        try {
            square = String2Square(text.substr(at, 2));
        } catch (const ChessException&) {
            return fail();
        }
        if (list.Count() >= 64 && !list.Contains(square)) return fail();
        list.Add(square);
        at += 2;
    }
    return list;
}
