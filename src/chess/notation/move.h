// The four-byte move record and its long notation.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

struct TChessboard;

// Promotion kinds of byte 2 (bits 0-4); bits 5-7 carry marks.
enum : uint8_t {
    PROMO_NONE = 0,
    PROMO_BISHOP = 4,
    PROMO_ROOK = 8,
    PROMO_QUEEN = 12,
    PROMO_KNIGHT = 16,
    PROMO_KIND_MASK = 0x1F,
    MOVE_MARK_20 = 0x20,
    MOVE_MARK_80 = 0x80,
};

// Byte 0 the from square, byte 1 the to square, byte 2 the promotion kind
// and marks, byte 3 the ordering score in a list (signed) or, in a node's
// m_LastMove, 1 after an en-passant capture.
struct TMove {
    uint8_t from;
    uint8_t to;
    uint8_t promo;
    uint8_t score;

    // One load of the record where the bytes already lie in that order.
    constexpr uint32_t AsU32() const {
        if constexpr (std::endian::native == std::endian::little) return std::bit_cast<uint32_t>(*this);
        return uint32_t(from) | (uint32_t(to) << 8) | (uint32_t(promo) << 16) | (uint32_t(score) << 24);
    }
    static constexpr TMove FromU32(uint32_t v) {
        return TMove{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    }
    // from | to << 8: the 16-bit key used for castling values and sort indications.
    constexpr uint16_t Key16() const { return uint16_t(from | (to << 8)); }
    constexpr bool IsNull() const { return from == to; }
    constexpr uint8_t Kind() const { return promo & PROMO_KIND_MASK; }
    constexpr int8_t SignedScore() const { return static_cast<int8_t>(score); }
    void SetScore(int s) { score = static_cast<uint8_t>(static_cast<int8_t>(s)); }
};
static_assert(sizeof(TMove) == 4);

constexpr TMove MakeMove4(int from, int to, int promo = 0, int score = 0) {
    return TMove{uint8_t(from), uint8_t(to), uint8_t(promo), uint8_t(score)};
}

// Castling as little-endian 16-bit values (from in the low byte).
constexpr uint16_t CASTLE_WHITE_SHORT = 0x0604; // e1-g1
constexpr uint16_t CASTLE_WHITE_LONG = 0x0204;  // e1-c1
constexpr uint16_t CASTLE_BLACK_SHORT = 0x3E3C; // e8-g8
constexpr uint16_t CASTLE_BLACK_LONG = 0x3A3C;  // e8-c8

// Same move: from, to and the five promotion bits agree (marks and byte 3 ignored).
constexpr bool IsSameMove(const TMove& a, const TMove& b) {
    return a.from == b.from && a.to == b.to && ((a.promo ^ b.promo) & PROMO_KIND_MASK) == 0;
}
constexpr bool IsDifferentMove(const TMove& a, const TMove& b) { return !IsSameMove(a, b); }

// Swaps `move` to the front of the list when the list has it (a hint put
// first: the move that refuted or mated last time); false when it is absent.
constexpr bool MoveToFront(TMove* list, int count, const TMove& move) {
    for (int j = 0; j < count; ++j)
        if (IsSameMove(list[j], move)) {
            const TMove front = list[0];
            list[0] = list[j];
            list[j] = front;
            return true;
        }
    return false;
}

// Letter of a piece kind in move texts: K, ' ' for a pawn, B, R, Q, N, else 'E'.
char KindLetter(int kind);

// Long form into a 7-byte buffer: "e2-e4", "Ng1:f3", "e7-e8Q", "0-0", "0-0-0", "-".
void MoveToText(const TMove& move, char* text, uint8_t piece, bool bCapture);
std::string MoveToString(const TMove& move, uint8_t piece, bool bCapture);

// Long form of a node's last move, piece and capture taken from the parent.
void LastMoveToText(const TChessboard& node, char* text);
struct TMoveText {
    TMove move;
    std::string text;
};
TMoveText GetLastMoveText(const TChessboard& node);

// Long form with castling; with no buffer it prints to standard output.
void PrintMove(const TMove& move, char* text, const TChessboard* board);

// Parses "e2-e4", "Ng1-f3", "e7-e8Q", "0-0", "0-0-0"; throws ChessException.
void ParseFullMoveDescription(TMove& move, const std::string& text, bool bWhite);

// "a1".."h8" (either case) to 0..63; throws std::string.
uint8_t String2Square(const std::string& text);
// K/P/B/R/Q/N and the Polish G/W/H/S, either case, to a kind; throws std::string.
uint8_t FigureFromLetter(char letter);

// Square name "e4"; an empty text for squares off the board.
std::string SquareName(int square);
