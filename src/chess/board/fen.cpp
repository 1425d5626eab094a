#include "chess/board/fen.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "chess/board/castling.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "chess/notation/move.h"

namespace {

char FenLetter(uint8_t code) {
    switch (code) {
    case WK: case WP: case WB: case WR: case WQ: case WN:
    case BK: case BP: case BB: case BR: case BQ: case BN: return g_aCodeToLetter[code];
    default: return 'E';
    }
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

} // namespace

namespace {

// A character of a placement as a message quotes it: a byte that is no
// printable ASCII as \xNN.
std::string QuotedCharacter(char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
    static const char kHex[] = "0123456789ABCDEF";
    return std::string("'\\x") + kHex[byte >> 4] + kHex[byte & 15] + "'";
}

// Says what is wrong with a placement, in the user's language, when asked.
bool PlacementFault(std::string* fault, const std::string& polish, const std::string& english,
                    const std::string& ukrainian) {
    if (fault) *fault = PickText(polish, english, ukrainian);
    return false;
}

} // namespace

bool ReadPlacement(const std::string& placement, uint8_t* squares, std::string* fault) {
    if (placement.find('/') == std::string::npos)
        return PlacementFault(
            fault, "w ustawieniu brak znaku '/' mi\u0119dzy rz\u0119dami",
            "the placement has no '/' between its ranks",
            "\u0443 \u0440\u043e\u0437\u0441\u0442\u0430\u043d\u043e\u0432\u0446\u0456 "
            "\u043d\u0435\u043c\u0430\u0454 '/' \u043c\u0456\u0436 "
            "\u0433\u043e\u0440\u0438\u0437\u043e\u043d\u0442\u0430\u043b\u044f\u043c\u0438");
    std::memset(squares, 0, 64);
    int rank = 7, file = 0;
    // Ranks are named as on the board, the first one read is the eighth.
    auto rankName = [&] { return std::to_string(rank + 1); };
    auto tooLong = [&] {
        return PlacementFault(fault, "rz\u0105d " + rankName() + " ma wi\u0119cej ni\u017c osiem p\u00f3l",
                              "rank " + rankName() + " has more than eight squares",
                              "\u0433\u043e\u0440\u0438\u0437\u043e\u043d\u0442\u0430\u043b\u044c " +
                                  rankName() +
                                  " \u043c\u0430\u0454 \u0431\u0456\u043b\u044c\u0448\u0435 "
                                  "\u0432\u043e\u0441\u044c\u043c\u0438 \u043f\u043e\u043b\u0456\u0432");
    };
    auto tooShort = [&] {
        const std::string count = std::to_string(file);
        return PlacementFault(
            fault, "liczba p\u00f3l w rz\u0119dzie " + rankName() + ": " + count + " zamiast o\u015bmiu",
            "rank " + rankName() + " has " + count + " squares instead of eight",
            "\u043a\u0456\u043b\u044c\u043a\u0456\u0441\u0442\u044c \u043f\u043e\u043b\u0456\u0432 "
            "\u043d\u0430 \u0433\u043e\u0440\u0438\u0437\u043e\u043d\u0442\u0430\u043b\u0456 " +
                rankName() + ": " + count +
                " \u0437\u0430\u043c\u0456\u0441\u0442\u044c "
                "\u0432\u043e\u0441\u044c\u043c\u0438");
    };
    for (char c : placement) {
        if (c == '/') {
            if (file != 8) return file > 8 ? tooLong() : tooShort();
            if (rank == 0)
                return PlacementFault(
                    fault, "ustawienie ma wi\u0119cej ni\u017c osiem rz\u0119d\u00f3w",
                    "the placement has more than eight ranks",
                    "\u0443 \u0440\u043e\u0437\u0441\u0442\u0430\u043d\u043e\u0432\u0446\u0456 "
                    "\u0431\u0456\u043b\u044c\u0448\u0435 \u0432\u043e\u0441\u044c\u043c\u0438 "
                    "\u0433\u043e\u0440\u0438\u0437\u043e\u043d\u0442\u0430\u043b\u0435\u0439");
            --rank;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 8) return tooLong();
        } else if (c == '0' || c == '9') {
            const std::string digit = QuotedCharacter(c);
            return PlacementFault(
                fault, digit + " nie jest liczb\u0105 pustych p\u00f3l (od 1 do 8)",
                digit + " is no number of empty squares (1 to 8)",
                digit + " \u043d\u0435 \u0454 \u043a\u0456\u043b\u044c\u043a\u0456\u0441\u0442\u044e "
                        "\u043f\u043e\u0440\u043e\u0436\u043d\u0456\u0445 \u043f\u043e\u043b\u0456\u0432 "
                        "(\u0432\u0456\u0434 1 \u0434\u043e 8)");
        } else if (IsAsciiLetter(c)) {
            if (file >= 8) return tooLong();
            uint8_t kind = 0;
            try {
                kind = FigureFromLetter(c);
            } catch (const NotationError& error) {
                // The piece lists of an entry name such a letter with the same text.
                if (!fault) throw;
                *fault = error.m_strMessage;
                return false;
            }
            squares[rank * 8 + file++] = uint8_t((c >= 'a' ? BLACK : WHITE) | kind);
        } else {
            const std::string character = QuotedCharacter(c);
            return PlacementFault(
                fault, "znak " + character + " nie mo\u017ce wyst\u0105pi\u0107 w ustawieniu",
                "the character " + character + " has no place in a placement",
                "\u0441\u0438\u043c\u0432\u043e\u043b " + character +
                    " \u043d\u0435 \u043c\u043e\u0436\u0435 \u0431\u0443\u0442\u0438 "
                    "\u0432 \u0440\u043e\u0437\u0441\u0442\u0430\u043d\u043e\u0432\u0446\u0456");
        }
    }
    if (file != 8) return file > 8 ? tooLong() : tooShort();
    if (rank != 0) {
        const std::string count = std::to_string(8 - rank);
        return PlacementFault(fault, "liczba rz\u0119d\u00f3w w ustawieniu: " + count + " zamiast o\u015bmiu",
                              "the placement has " + count + " ranks instead of eight",
                              "\u043a\u0456\u043b\u044c\u043a\u0456\u0441\u0442\u044c "
                              "\u0433\u043e\u0440\u0438\u0437\u043e\u043d\u0442\u0430\u043b\u0435\u0439 "
                              "\u0443 \u0440\u043e\u0437\u0441\u0442\u0430\u043d\u043e\u0432\u0446\u0456: " +
                                  count +
                                  " \u0437\u0430\u043c\u0456\u0441\u0442\u044c "
                                  "\u0432\u043e\u0441\u044c\u043c\u0438");
    }
    return true;
}

char* ToFEN(const TChessboard& node, char* buffer, bool bPlacementOnly, int moveNumber) {
    char* out = buffer;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            uint8_t code = node.m_aBoard[rank * 8 + file];
            if (!code) {
                ++empty;
                continue;
            }
            if (empty) *out++ = char('0' + empty);
            empty = 0;
            *out++ = FenLetter(code);
        }
        if (empty) *out++ = char('0' + empty);
        if (rank) *out++ = '/';
    }
    *out = 0;
    if (bPlacementOnly) return buffer;

    *out++ = ' ';
    *out++ = node.WhiteToMove() ? 'w' : 'b';
    *out++ = ' ';
    uint8_t rights = CastlingRights(node);
    if (!rights) *out++ = '-';
    if (rights & CASTLE_WHITE_KINGSIDE) *out++ = 'K';
    if (rights & CASTLE_WHITE_QUEENSIDE) *out++ = 'Q';
    if (rights & CASTLE_BLACK_KINGSIDE) *out++ = 'k';
    if (rights & CASTLE_BLACK_QUEENSIDE) *out++ = 'q';
    *out++ = ' ';
    uint8_t passed = DoubleStepPassedSquare(node);
    if (passed == NO_SQUARE) {
        *out++ = '-';
    } else {
        *out++ = char('a' + FileOf(passed));
        *out++ = char('1' + RankOf(passed));
    }
    int number = moveNumber ? moveNumber : (int(node.m_nRootPlies) - int(node.m_nPlies)) / 2 + 1;
    std::snprintf(out, size_t(kFenBufferSize - (out - buffer)), " 0 %d", number);
    return buffer;
}

std::string GetFENString(const TChessboard& node, bool bPlacementOnly) {
    char buffer[kFenBufferSize];
    return ToFEN(node, buffer, bPlacementOnly);
}

bool SetFromFEN(TChessboard& board, const std::string& input, bool& bCastlingDiffers, bool& bEnPassantGiven,
                std::string* fault) {
    bCastlingDiffers = false;
    bEnPassantGiven = false;
    try {
        std::string text = TrimSpaces(input);
        size_t space = text.find(' ');
        std::string placement = text.substr(0, space);
        bool enPassantGiven = false;
        uint8_t letters = CASTLE_WHITE_KINGSIDE | CASTLE_WHITE_QUEENSIDE | CASTLE_BLACK_KINGSIDE | CASTLE_BLACK_QUEENSIDE;
        if (space != std::string::npos) {
            std::string rest = text.substr(space + 1);
            letters = 0;
            for (char c : rest) {
                if (c == 'K') letters |= CASTLE_WHITE_KINGSIDE;
                if (c == 'Q') letters |= CASTLE_WHITE_QUEENSIDE;
                if (c == 'k') letters |= CASTLE_BLACK_KINGSIDE;
                if (c == 'q') letters |= CASTLE_BLACK_QUEENSIDE;
            }
            // Fields after the placement: side, castling, en passant, clocks.
            std::string fields[3];
            size_t pos = 0;
            for (int k = 0; k < 3; ++k) {
                size_t begin = rest.find_first_not_of(' ', pos);
                if (begin == std::string::npos) break;
                size_t end = rest.find(' ', begin);
                fields[k] = rest.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
                pos = end == std::string::npos ? rest.size() : end;
            }
            enPassantGiven = !fields[2].empty() && fields[2][0] != '-';
        }
        uint8_t squares[64];
        if (!ReadPlacement(placement, squares, fault)) return false;
        // The set-up check runs on a copy, so a refused position loses nothing.
        TChessboard checked = board;
        std::memcpy(checked.m_aBoard, squares, 64);
        try {
            CheckPosition(checked, true);
        } catch (const ChessException& e) {
            if (fault) *fault = e.m_strMessage;
            return false;
        }
        board = checked;
        bCastlingDiffers = (CastlingRights(board) & ~letters) != 0;
        bEnPassantGiven = enPassantGiven;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string ImproperFenText(const std::string& fault) {
    return fault.empty() ? std::string("Improper FEN code") : "Improper FEN code: " + fault;
}

bool IsValidFEN(const std::string& text) {
    TStandaloneBoard scratch;
    bool castlingDiffers, enPassantGiven;
    return SetFromFEN(scratch, text, castlingDiffers, enPassantGiven);
}

uint8_t CountPlacementPieces(const std::string& text) {
    int count = 0;
    for (char c : text)
        if (!(c >= '0' && c <= '9') && c != '/') ++count;
    return uint8_t(count);
}
