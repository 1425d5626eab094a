#include "chess/board/position_id.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint8_t kShortCodeToPiece[12] = {WK, BK, WP, BP, WQ, BQ, WR, BR, WB, BB, WN, BN};

int ShortCode(uint8_t code) {
    for (int k = 0; k < 12; ++k)
        if (kShortCodeToPiece[k] == code) return k;
    throw NotationError("Unknown figure code");
}

char Alphanum6Char(int value) {
    if (value < 10) return char('0' + value);
    if (value < 36) return char('a' + value - 10);
    if (value < 62) return char('A' + value - 36);
    if (value == 62) return '(';
    if (value == 63) return ')';
    throw NotationError("Error in ToAlphanum6");
}

int Alphanum6Value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 36;
    if (c == '(') return 62;
    if (c == ')') return 63;
    return -1;
}

char Alphanum5Char(int value) {
    if (value < 10) return char('0' + value);
    if (value < 32) return char('a' + value - 10);
    throw NotationError("Error in ToAlphanum5");
}

// Groups of `width` bits from bit 0, each least significant bit first; the
// last group is filled up with zero bits.
template <class BitAt, class CharOf> std::string GroupBits(int bitCount, int width, BitAt bitAt, CharOf charOf) {
    std::string text;
    for (int start = 0; start < bitCount; start += width) {
        int value = 0;
        for (int k = 0; k < width; ++k) value |= bitAt(start + k) << k;
        text += charOf(value);
    }
    return text;
}

const char* const kDatabaseFolder = "SolvedProblemsDB/";

std::string FileStem(const TChessboardId& id) {
    std::string text = ToAlphanum6(id);
    return kDatabaseFolder + text + "." + GetUpperCaseMask(text);
}

} // namespace

void TChessboardId::Clear() {
    m_nBits = 0;
    std::memset(m_aBits, 0, sizeof m_aBits);
}

void TChessboardId::AppendBit(int bit) {
    if (m_nBits >= kMaxBits) throw NotationError("Exception in TChessboardId");
    if (bit) m_aBits[m_nBits >> 3] |= uint8_t(1u << (m_nBits & 7));
    else m_aBits[m_nBits >> 3] &= uint8_t(~(1u << (m_nBits & 7)));
    ++m_nBits;
}

void SetFromChessboard(TChessboardId& id, const uint8_t* squares) {
    id.Clear();
    for (int sq = 0; sq < 64; ++sq) {
        uint8_t code = squares[sq];
        if (!code) {
            ++id.m_nBits;
            continue;
        }
        if (id.m_nBits >= TChessboardId::kMaxBits) throw NotationError("Exception in TChessboardId");
        id.AppendBit(1);
        int shortCode = ShortCode(code);
        for (int k = 0; k < 4; ++k) id.AppendBit((shortCode >> k) & 1);
    }
}

void GetChessboard(const TChessboardId& id, uint8_t* squares) {
    uint8_t decoded[64];
    int pos = 0;
    for (int sq = 0; sq < 64; ++sq) {
        if (pos >= id.m_nBits) throw NotationError("Wrong chessboard id");
        if (!id.Bit(pos++)) {
            decoded[sq] = 0;
            continue;
        }
        if (pos + 4 > id.m_nBits) throw NotationError("Wrong chessboard id");
        int shortCode = 0;
        for (int k = 0; k < 4; ++k) shortCode |= id.Bit(pos++) << k;
        if (shortCode >= 12) throw NotationError("Unknown figure short code");
        decoded[sq] = kShortCodeToPiece[shortCode];
    }
    std::memcpy(squares, decoded, 64);
}

std::string ToAlphanum6(const TChessboardId& id) {
    return GroupBits(id.m_nBits, 6, [&](int i) { return i < id.m_nBits ? id.Bit(i) : 0; }, Alphanum6Char);
}

bool FromAlphanum6(TChessboardId& id, const std::string& text) {
    id.Clear();
    try {
        for (char c : text) {
            int value = Alphanum6Value(c);
            if (value < 0) return false;
            for (int k = 0; k < 6; ++k) id.AppendBit((value >> k) & 1);
        }
    } catch (const NotationError&) {
        return false;
    }
    return true;
}

std::string ToAlphanum5(const uint8_t* bits, int bitCount) {
    return GroupBits(bitCount, 5, [&](int i) { return i < bitCount ? (bits[i >> 3] >> (i & 7)) & 1 : 0; },
                     Alphanum5Char);
}

std::string GetUpperCaseMask(const std::string& text) {
    std::vector<uint8_t> bits(text.size() / 8 + 1, 0);
    int count = 0;
    for (char c : text) {
        bool upper = c >= 'A' && c <= 'Z';
        if (!upper && !(c >= 'a' && c <= 'z')) continue;
        if (upper) bits[count >> 3] |= uint8_t(1u << (count & 7));
        ++count;
    }
    return ToAlphanum5(bits.data(), count);
}

std::string GetCspdbFileName(const TChessboardId& id) { return FileStem(id) + ".cspdb"; }

std::string GetCpdbFileName(const TChessboardId& id) { return FileStem(id) + ".cpdb"; }

bool SetSquaresFromIdText(TChessboard& board, const std::string& text) {
    try {
        TChessboardId id;
        if (!FromAlphanum6(id, text)) return false;
        GetChessboard(id, board.m_aBoard);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
