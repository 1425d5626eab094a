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

// Reads a placement into 64 squares; false on anything that is not a placement
// of eight ranks of eight files. A letter that names no piece throws NotationError.
bool ReadPlacement(const std::string& placement, uint8_t* squares) {
    if (placement.find('/') == std::string::npos || placement.find('{') != std::string::npos) return false;
    std::memset(squares, 0, 64);
    int rank = 7, file = 0;
    for (char c : placement) {
        if (c == '/') {
            if (file != 8 || rank == 0) return false;
            --rank;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 8) return false;
        } else if (IsAsciiLetter(c)) {
            if (file >= 8) return false;
            uint8_t kind = FigureFromLetter(c);
            squares[rank * 8 + file++] = uint8_t((c >= 'a' ? BLACK : WHITE) | kind);
        } else {
            return false;
        }
    }
    return rank == 0 && file == 8;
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
        if (!ReadPlacement(placement, squares)) return false;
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
