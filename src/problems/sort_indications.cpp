#include "problems/sort_indications.h"

#include <vector>

#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "problems/text_helpers.h"

namespace {

bool IsLatinLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void ThrowInvalid() {
    throw NotationError(LanguageId() == 0 ? "Niepoprawny opis SortIndication"
                                          : "Invalid description of SortIndication");
}
[[noreturn]] void ThrowInvalidItem(const std::string& item) {
    throw NotationError((LanguageId() == 0 ? "Niepoprawny opis SortIndication: "
                                           : "Invalid description of SortIndication: ") +
                        item);
}

// An item that would name a square off the board: its own error, so that the
// reader of a stored line can leave that item out and read the others.
class OffBoardSquareError : public NotationError {
  public:
    explicit OffBoardSquareError(const std::string& item)
        : NotationError(PickText("Wskazówka sortowania nie wskazuje pola szachownicy (a1-h8): ",
                                 "The sort indication does not name a square of the board (a1-h8): ",
                                 "Вказівка сортування не називає поля дошки (a1-h8): ") +
                        item) {}
};

// A file letter a-h (either case) and a rank digit 1-8; anything else is
// refused, since a byte computed from it would name some other square.
uint8_t SquareOfChars(char file, char rank, const std::string& item) {
    const uint8_t square = SquareOfText(file, rank);
    if (square == NO_SQUARE) throw OffBoardSquareError(item);
    return square;
}

void AppendSquare(std::string& out, uint8_t square) {
    if (square >= 64) return;
    out += char('a' + FileOf(square));
    out += char('1' + RankOf(square));
}

} // namespace

void ParseSortIndication(TSortIndication& hint, const std::string& item) {
    if (item.empty()) ThrowInvalid();
    std::string text = item;
    size_t first = text.find_first_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first);

    hint.check = 0;
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "++") == 0) {
        hint.check = 2;
        text.resize(text.size() - 2);
    } else if (!text.empty() && text.back() == '+') {
        hint.check = 1;
        text.pop_back();
    }
    hint.worst = 0;
    if (!text.empty() && text.front() == '~') {
        hint.worst = 1;
        text.erase(0, 1);
    }

    size_t pos = 0;
    hint.moveNumber = 0;
    size_t dot = text.find('.');
    if (dot != std::string::npos) {
        int number = 0;
        for (size_t i = 0; i < dot && IsDecimalDigit(text[i]); ++i) {
            number = number * 10 + (text[i] - '0');
            if (number > 32767) ThrowInvalidItem(item); // a move number must fit its 16 bits
        }
        hint.moveNumber = int16_t(number);
        pos = dot + 1;
    }
    while (pos < text.size() && text[pos] == ' ')
        ++pos;

    hint.piece = 0;
    if (pos < text.size() && IsLatinLetter(text[pos]) &&
        !(pos + 1 < text.size() && IsDecimalDigit(text[pos + 1]))) {
        hint.piece = uint8_t(FigureFromLetter(text[pos]) | WHITE);
        ++pos;
    }

    if (pos < text.size() && text[pos] == '0') {
        hint.capture = 0;
        hint.from = 4;
        hint.promotion = 0;
        std::string rest = text.substr(pos);
        if (rest == "0-0-0")
            hint.to = 2;
        else if (rest == "0-0")
            hint.to = 6;
        else
            ThrowInvalidItem(item);
        return;
    }

    hint.from = 255;
    if (text.size() - pos >= 2 && IsLatinLetter(text[pos]) &&
        text.find_first_of(":>-", pos) != std::string::npos) {
        hint.from = SquareOfChars(text[pos], text[pos + 1], item);
        pos += 2;
    }
    if (pos < text.size() && text[pos] == ':') {
        hint.capture = 1;
        ++pos;
    } else if (pos < text.size() && text[pos] == '>') {
        hint.capture = 0;
        ++pos;
    } else {
        hint.capture = 255;
        if (pos < text.size() && text[pos] == '-') ++pos;
    }
    if (text.size() - pos < 2 || !IsLatinLetter(text[pos])) ThrowInvalidItem(item);
    hint.to = SquareOfChars(text[pos], text[pos + 1], item);
    pos += 2;
    hint.promotion = 0;
    if (pos < text.size() && IsLatinLetter(text[pos])) {
        hint.promotion = FigureFromLetter(text[pos]);
        ++pos;
    }
    if (pos < text.size())
        throw NotationError(
            "Move description too long (note that moves should be separated with a comma or semicolon)");
}

void ParseSortIndicationList(TSortIndicationMap& map, const std::string& text, std::vector<std::string>* leftOut) {
    TSortIndicationMap parsed;
    size_t first = text.find_first_not_of(' ');
    if (first != std::string::npos) {
        std::string rest = text.substr(first);
        const char separator = rest.find(',') != std::string::npos ? ',' : ';';
        std::vector<std::string> parts;
        SplitAtChar(rest, separator, parts);
        for (const std::string& part : parts) {
            TSortIndication hint{};
            hint.fromText = 1;
            const std::string item = TrimLeadingSpaces(part);
            try {
                ParseSortIndication(hint, item);
            } catch (const OffBoardSquareError&) {
                if (!leftOut) throw;
                leftOut->push_back(item);
                continue;
            }
            hint.fromText = 1;
            parsed[hint.moveNumber].push_back(hint);
        }
    }
    // Built aside, so an error anywhere leaves the caller's map untouched.
    map = std::move(parsed);
}

std::string SortIndicationListToText(const TSortIndicationMap& map) {
    std::string out;
    for (const auto& [number, hints] : map)
        for (const TSortIndication& hint : hints) {
            if (!out.empty()) out += "; ";
            out += hint.SortIndicationToText();
        }
    return out;
}

std::string TSortIndication::SortIndicationToText() const {
    std::string out;
    if (worst) out += '~';
    if (moveNumber != 0) out += std::to_string(moveNumber) + ".";
    if (piece != 0) out += piece == WP ? 'p' : KindLetter(piece & KIND_MASK);
    if (from != 255) AppendSquare(out, from);
    if (capture != 255)
        out += capture ? ':' : '>';
    else if (from != 255)
        out += '-';
    AppendSquare(out, to);
    if (promotion != 0) out += KindLetter(promotion);
    if (check >= 1) out += '+';
    if (check > 1) out += '+';
    return out;
}
