#include "globalreg/square_set_text.h"

#include "chess/board/board.h"

SquareList64& ParseSetOfSquares(SquareList64& list, const std::string& text) {
    list.Clear();
    auto fail = [&]() -> void { throw NotationError("Error in ParseSetOfSquares: " + text); };
    auto isSeparator = [](unsigned char c) {
        return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == 160 || c == ',';
    };
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (isSeparator(c)) {
            if (i + 1 == text.size()) fail(); // a separator may not end the text
            ++i;
            continue;
        }
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter || i + 1 >= text.size() || text[i + 1] < '0' || text[i + 1] > '9') fail();
        uint8_t square = 0;
        try {
            square = String2Square(text.substr(i, 2));
        } catch (const NotationError&) {
            fail();
        }
        if (!list.Contains(square)) list.Add(square);
        i += 2;
    }
    return list;
}
