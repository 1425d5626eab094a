#include "chess/notation/move.h"

#include <cctype>
#include <cstdlib>
#include <cstdio>

#include "chess/board/board.h"
#include "chess/board/texts.h"

char KindLetter(int kind) {
    switch (kind) {
    case KING: return 'K';
    case PAWN: return ' ';
    case BISHOP: return 'B';
    case ROOK: return 'R';
    case QUEEN: return 'Q';
    case KNIGHT: return 'N';
    default: return 'E';
    }
}

std::string SquareName(int square) {
    if (square < 0 || square > 63) return std::string();
    return std::string{char('a' + (square & 7)), char('1' + (square >> 3))};
}

void MoveToText(const TMove& move, char* text, uint8_t piece, bool bCapture) {
    if (move.IsNull()) {
        text[0] = '-';
        text[1] = 0;
        return;
    }
    if (move.from > 63 || move.to > 63) {
        text[0] = 0;
        return;
    }
    int kind = piece & 0x1F;
    if (kind == KING && std::abs(FileOf(move.from) - FileOf(move.to)) > 1) {
        std::snprintf(text, 7, "%s", FileOf(move.to) == 6 ? "0-0" : "0-0-0");
        return;
    }
    char body[8];
    std::snprintf(body, sizeof body, "%c%d%c%c%d", 'a' + FileOf(move.from), RankOf(move.from) + 1,
                  bCapture ? ':' : '-', 'a' + FileOf(move.to), RankOf(move.to) + 1);
    if (move.Kind()) {
        std::snprintf(text, 7, "%s%c", body, KindLetter(move.Kind()));
    } else if (kind != PAWN) {
        std::snprintf(text, 7, "%c%s", KindLetter(kind), body);
    } else {
        std::snprintf(text, 7, "%s", body);
    }
}

std::string MoveToString(const TMove& move, uint8_t piece, bool bCapture) {
    char text[8];
    MoveToText(move, text, piece, bCapture);
    return text;
}

namespace {

// Piece and capture of a node's last move, judged against the parent.
void LastMovePieceAndCapture(const TChessboard& node, uint8_t& piece, bool& capture) {
    const TMove& m = node.m_LastMove;
    const TChessboard* parent = node.m_pPrev;
    if (parent && m.from < 64 && m.to < 64) {
        piece = parent->m_aBoard[m.from];
        capture = m.to != m.from && parent->m_aBoard[m.to] != 0;
        uint8_t now = node.m_aBoard[m.to];
        if (!capture && (now & 0x1F) == PAWN && FileOf(m.from) != FileOf(m.to) &&
            parent->m_aBoard[m.to] == 0)
            capture = true;
    } else {
        piece = m.to < 64 ? node.m_aBoard[m.to] : 0;
        capture = false;
    }
}

} // namespace

void LastMoveToText(const TChessboard& node, char* text) {
    uint8_t piece;
    bool capture;
    LastMovePieceAndCapture(node, piece, capture);
    MoveToText(node.m_LastMove, text, piece, capture);
}

TMoveText GetLastMoveText(const TChessboard& node) {
    char text[8];
    LastMoveToText(node, text);
    return TMoveText{node.m_LastMove, text};
}

void PrintMove(const TMove& move, char* text, const TChessboard* board) {
    char out[16];
    uint8_t piece = board && move.from < 64 ? board->m_aBoard[move.from] : 0;
    if (board && (piece == WK || piece == BK) && std::abs(FileOf(move.from) - FileOf(move.to)) > 1) {
        std::snprintf(out, sizeof out, "%s", move.to < move.from ? "0-0-0" : "0-0");
    } else {
        bool capture = false;
        if (board && move.to < 64) {
            capture = board->m_aBoard[move.to] != 0 || ((piece & 0x1F) == PAWN && FileOf(move.from) != FileOf(move.to));
        }
        char prefix[2] = {0, 0};
        if (board && piece && (piece & 0x1F) != PAWN) prefix[0] = KindLetter(piece & 0x1F);
        char promo[2] = {0, 0};
        if (move.Kind()) promo[0] = KindLetter(move.Kind());
        std::snprintf(out, sizeof out, "%s%c%d%c%c%d%s", prefix, 'a' + FileOf(move.from), RankOf(move.from) + 1,
                      capture ? ':' : '-', 'a' + FileOf(move.to), RankOf(move.to) + 1, promo);
    }
    if (text) {
        std::snprintf(text, 8, "%s", out);
    } else {
        std::fputs(out, stdout);
    }
}

void ParseFullMoveDescription(TMove& move, const std::string& input, bool bWhite) {
    if (input.empty()) throw ChessException("Empty string");
    std::string text = input;
    if (text.front() == ' ' || text.back() == ' ') text = TrimSpaces(text);
    move.score = 0;
    if (text == "0-0") {
        move.from = bWhite ? 4 : 60;
        move.to = bWhite ? 6 : 62;
        move.promo = 0;
        return;
    }
    if (text == "0-0-0") {
        move.from = bWhite ? 4 : 60;
        move.to = bWhite ? 2 : 58;
        move.promo = 0;
        return;
    }
    move.promo = 0;
    if (!text.empty() && std::isalpha(static_cast<unsigned char>(text.back()))) {
        move.promo = FigureFromLetter(text.back());
        if (move.promo) text.pop_back();
    }
    if (text.size() != 5 && text.size() != 6) throw ChessException("Improper string length");
    if (text.size() == 6) text.erase(0, 1);
    auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    if (!isLetter(text[0]) || !isDigit(text[1]) || !isLetter(text[3]) || !isDigit(text[4]))
        throw ChessException("Improper full description of move");
    int fromFile = std::toupper(static_cast<unsigned char>(text[0])) - 'A';
    int fromRank = text[1] - '1';
    int toFile = std::toupper(static_cast<unsigned char>(text[3])) - 'A';
    int toRank = text[4] - '1';
    // Squares off the board would index outside it later.
    if (!OnBoard(fromFile, fromRank) || !OnBoard(toFile, toRank))
        throw ChessException("Improper full description of move");
    move.from = uint8_t(fromFile + fromRank * 8);
    move.to = uint8_t(toFile + toRank * 8);
}

uint8_t String2Square(const std::string& text) {
    if (text.size() >= 2) {
        char f = char(std::tolower(static_cast<unsigned char>(text[0])));
        char r = text[1];
        if (f >= 'a' && f <= 'h' && r >= '1' && r <= '8') return uint8_t((f - 'a') + (r - '1') * 8);
    }
    throw NotationError("Error in String2Square() " + text);
}

uint8_t FigureFromLetter(char letter) {
    switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'K': return KING;
    case 'P': return PAWN;
    case 'B':
    case 'G': return BISHOP;
    case 'R':
    case 'W': return ROOK;
    case 'Q':
    case 'H': return QUEEN;
    case 'N':
    case 'S': return KNIGHT;
    default: throw NotationError(std::string("Unknown figure letter: ") + letter);
    }
}
