// The index schemes of the global register: board to index and back. Files
// written by one build are read by another, so every step here is part of
// the file format. With pawns the white king is reduced to files a..d by the
// left-right mirror; without pawns to the triangle a1-d1-d4 by the eight
// symmetries; a custom type uses no symmetry.
#include <algorithm>

#include "globalreg/store/global_register.h"

namespace {

constexpr uint8_t kTriangleSquares[10] = {0, 1, 2, 3, 9, 10, 11, 18, 19, 27}; // a1 b1 c1 d1 b2 c2 d2 c3 d3 d4

constexpr std::array<uint8_t, 64> BuildTriangleNumbers() {
    std::array<uint8_t, 64> t{};
    for (auto& v : t)
        v = 255;
    for (uint8_t i = 0; i < 10; ++i)
        t[kTriangleSquares[i]] = i;
    return t;
}
constexpr std::array<uint8_t, 64> kTriangleNumber = BuildTriangleNumbers();

uint8_t CodeOfLetter(char c) {
    switch (c) {
    case 'K':
        return WK;
    case 'Q':
        return WQ;
    case 'R':
        return WR;
    case 'B':
        return WB;
    case 'N':
        return WN;
    case 'P':
        return WP;
    case 'k':
        return BK;
    case 'q':
        return BQ;
    case 'r':
        return BR;
    case 'b':
        return BB;
    case 'n':
        return BN;
    case 'p':
        return BP;
    default:
        return 0;
    }
}

bool IsPawnLetter(char c) {
    return c == 'P' || c == 'p';
}

bool HoldsMan(uint8_t onBoard, uint8_t code) {
    return code == BP ? (onBoard & ~BLOCKED_PAWN_MARK) == BP : onBoard == code;
}

// The j-th square (0-based, increasing) holding the man; 255 when missing.
uint8_t NthSquareOf(const TChessboard& b, uint8_t code, int j) {
    for (int s = 0; s < 64; ++s)
        if (HoldsMan(b.m_aBoard[s], code) && j-- == 0) return uint8_t(s);
    return 255;
}

uint8_t MirrorFile(uint8_t s) {
    return uint8_t((s & 56) | (7 - (s & 7)));
}
uint8_t MirrorRank(uint8_t s) {
    return uint8_t(((7 - (s >> 3)) << 3) | (s & 7));
}
uint8_t Transpose(uint8_t s) {
    return uint8_t(((s & 7) << 3) | (s >> 3));
}

size_t FreePartLength(const std::string& type) {
    const size_t plus = type.find('+');
    return plus == std::string::npos ? type.size() : plus;
}

void SetKingFields(TChessboard& b, int square, bool white) {
    if (white) {
        b.m_chWhiteKingFile = int8_t(square & 7);
        b.m_chWhiteKingRank = int8_t(square >> 3);
    } else {
        b.m_chBlackKingFile = int8_t(square & 7);
        b.m_chBlackKingRank = int8_t(square >> 3);
    }
}

// Places the men of a plain type after the kings: the white piece-square
// slots are recorded in placement order when asked.
struct TPlacer {
    TChessboard& b;
    bool recordSlots;
    int rooks = 0, bishops = 0, knights = 0;

    bool Place(int square, uint8_t code) {
        if (square < 0 || square > 63 || b.m_aBoard[square]) return false;
        b.m_aBoard[square] = code;
        if (!recordSlots) return true;
        auto slot = [&](int first, int& n) {
            b.m_aWhitePieceSquares[first + std::min(n, 1)] = uint8_t(square);
            ++n;
        };
        switch (code) {
        case WR:
            slot(SLOT_R0, rooks);
            break;
        case WB:
            slot(SLOT_B0, bishops);
            break;
        case WN:
            slot(SLOT_N0, knights);
            break;
        case WQ:
            b.m_aWhitePieceSquares[SLOT_Q] = uint8_t(square);
            break;
        default:
            break;
        }
        return true;
    }
};

} // namespace

bool TGlobalRegister::InitCombinationMappings() {
    const size_t L = m_sPosType.size();
    m_apMapping.clear();
    m_apMapping.resize(L);
    m_anGroupSize.assign(L, 0);
    m_anGroupCount.assign(L, 0);
    if (L + 2 < 6) return false;
    bool any = false;
    for (size_t i = 0; i + 1 < L;) {
        if (m_sPosType[i] != m_sPosType[i + 1]) {
            ++i;
            continue;
        }
        size_t run = 2;
        while (run < 5 && i + run < L && m_sPosType[i + run] == m_sPosType[i])
            ++run;
        auto mapping = CreateCombinationMapping(uint32_t(run), IsPawnLetter(m_sPosType[i]));
        if (!mapping) return false;
        m_anGroupSize[i] = uint8_t(run);
        m_anGroupCount[i] = mapping->GetCount();
        m_apMapping[i] = std::move(mapping);
        any = true;
        i += run;
    }
    return any;
}

uint8_t TGlobalRegister::WhiteKingDigit(int square) const {
    if (square < 0 || square > 63) return 255;
    if (m_bHasPawns) return (square & 7) < 4 ? uint8_t((square >> 3) * 4 + (square & 7)) : uint8_t(255);
    return kTriangleNumber[square];
}

uint64_t TGlobalRegister::GetIndexOfPosition(const TChessboard& board) const {
    return m_bHasPawns ? GetIndexOfPositionWithPawns(board) : GetIndexOfPositionWithoutPawns(board);
}

namespace {

// The squares of the type's men on the board, letter by letter; false when
// a man is missing or the type cannot be placed.
bool CollectSquares(const TGlobalRegister& r, const TChessboard& b, uint8_t* squares) {
    const std::string& t = r.m_sPosType;
    const size_t L = t.size();
    if (L > 7) return false;
    for (size_t i = 0; i < L;) {
        const uint8_t code = CodeOfLetter(t[i]);
        if (!code) return false;
        if (i < r.m_apMapping.size() && r.m_apMapping[i]) {
            const size_t size = r.m_anGroupSize[i];
            if (i + size > L) return false;
            for (size_t k = 0; k < size; ++k)
                if ((squares[i + k] = NthSquareOf(b, code, int(k))) == 255) return false;
            i += size;
            continue;
        }
        int j = 0;
        while (size_t(j) < i && t[i - 1 - j] == t[i])
            ++j;
        if ((squares[i] = NthSquareOf(b, code, j)) == 255) return false;
        ++i;
    }
    return true;
}

// The letter digits as one mixed-radix number, first letter most significant.
uint64_t LetterDigits(const TGlobalRegister& r, uint8_t* squares) {
    const std::string& t = r.m_sPosType;
    uint64_t v = 0;
    for (size_t i = 0; i < t.size();) {
        if (i < r.m_apMapping.size() && r.m_apMapping[i]) {
            const size_t size = r.m_anGroupSize[i];
            std::sort(squares + i, squares + i + size);
            const uint64_t digit = r.m_apMapping[i]->GetIndex(squares + i);
            if (digit >= r.m_anGroupCount[i]) return kNoPositionIndex;
            v = v * r.m_anGroupCount[i] + digit;
            i += size;
            continue;
        }
        if (IsPawnLetter(t[i])) {
            if (squares[i] < 8 || squares[i] > 55) return kNoPositionIndex;
            v = v * 48 + uint64_t(squares[i] - 8);
        } else {
            v = v * 64 + squares[i];
        }
        ++i;
    }
    return v;
}

} // namespace

uint64_t TGlobalRegister::GetIndexOfPositionWithPawns(const TChessboard& b) const {
    if (!m_setFixedSquares.empty()) return GetIndexOfCustomPosition(b);
    int wk = b.WhiteKingSquare(), bk = b.BlackKingSquare();
    if (wk < 0 || wk > 63 || bk < 0 || bk > 63) return kNoPositionIndex;
    uint8_t squares[8];
    if (!CollectSquares(*this, b, squares)) return kNoPositionIndex;
    if ((wk & 7) >= 4) {
        wk = MirrorFile(uint8_t(wk));
        bk = MirrorFile(uint8_t(bk));
        for (size_t i = 0; i < m_sPosType.size(); ++i)
            squares[i] = MirrorFile(squares[i]);
    }
    const uint64_t v = LetterDigits(*this, squares);
    if (v == kNoPositionIndex) return kNoPositionIndex;
    return (v * 64 + uint64_t(bk)) * 32 + uint64_t((wk >> 3) * 4 + (wk & 7));
}

uint64_t TGlobalRegister::GetIndexOfPositionWithoutPawns(const TChessboard& b) const {
    if (!m_setFixedSquares.empty()) return GetIndexOfCustomPosition(b);
    int wk = b.WhiteKingSquare(), bk = b.BlackKingSquare();
    if (wk < 0 || wk > 63 || bk < 0 || bk > 63) return kNoPositionIndex;
    uint8_t squares[8];
    if (!CollectSquares(*this, b, squares)) return kNoPositionIndex;
    const int f = wk & 7, r = wk >> 3;
    const bool mirrorFiles = f >= 4, mirrorRanks = r >= 4;
    const bool transpose = std::min(r, 7 - r) > std::min(f, 7 - f);
    if (mirrorFiles || mirrorRanks || transpose) {
        auto transform = [&](uint8_t s) {
            if (mirrorFiles) s = MirrorFile(s);
            if (mirrorRanks) s = MirrorRank(s);
            if (transpose) s = Transpose(s);
            return s;
        };
        wk = transform(uint8_t(wk));
        bk = transform(uint8_t(bk));
        for (size_t i = 0; i < m_sPosType.size(); ++i)
            squares[i] = transform(squares[i]);
    }
    const uint8_t triangle = kTriangleNumber[wk];
    if (triangle == 255) return kNoPositionIndex;
    const uint64_t v = LetterDigits(*this, squares);
    if (v == kNoPositionIndex) return kNoPositionIndex;
    return (v * 64 + uint64_t(bk)) * 10 + triangle;
}

uint8_t TGlobalRegister::GetSquareOfTypeLetter(const TChessboard& b, size_t position) const {
    const std::string& t = m_sPosType;
    if (position >= t.size()) return 255;
    const char c = t[position];
    if (c == 'K') return b.m_chWhiteKingFile < 0 ? 255 : uint8_t(b.WhiteKingSquare());
    if (c == 'k') return b.m_chBlackKingFile < 0 ? 255 : uint8_t(b.BlackKingSquare());
    if (c == 'p') {
        // The p letters before it in one run (their parenthesised squares between them).
        int j = 0;
        for (size_t q = position; q > 0;) {
            if (t[q - 1] == ')' && q >= 5 && t[q - 5] == 'p') {
                ++j;
                q -= 5;
            } else if (t[q - 1] == 'p') {
                ++j;
                q -= 1;
            } else {
                break;
            }
        }
        for (int f = 0; f < 8; ++f)
            for (int r = 6; r >= 1; --r) {
                const int s = r * 8 + f;
                if (HoldsMan(b.m_aBoard[s], BP) && !m_setFixedSquares.count(uint8_t(s)) && j-- == 0)
                    return uint8_t(s);
            }
        return 255;
    }
    const uint8_t code = CodeOfLetter(c);
    if (!code) return 255;
    int j = 0;
    while (size_t(j) < position && t[position - 1 - j] == c)
        ++j;
    return NthSquareOf(b, code, j);
}

uint64_t TGlobalRegister::GetIndexOfCustomPosition(const TChessboard& b) const {
    const std::string& t = m_sPosType;
    const size_t end = FreePartLength(t);
    const uint64_t freeSquares = 64 - m_setFixedSquares.size();
    uint64_t index = 0;
    for (size_t i = 0; i < end; ++i) {
        const uint8_t s = GetSquareOfTypeLetter(b, i);
        if (s > 63) return kNoPositionIndex;
        if (i + 1 < end && t[i + 1] == '(') {
            if (i + 4 >= end) return kNoPositionIndex;
            const int start = (t[i + 3] - '1') * 8 + (t[i + 2] - 'a');
            uint64_t radix = 1;
            for (int q = start - 8; q > 0 && !m_setFixedSquares.count(uint8_t(q)); q -= 8)
                ++radix;
            if (s > start || (start - s) % 8) return kNoPositionIndex;
            const uint64_t digit = uint64_t(start - s) / 8;
            if (digit >= radix) return kNoPositionIndex;
            index = index * radix + digit;
            i += 4;
            continue;
        }
        const uint8_t digit = m_pSquareRemap[s];
        if (digit == 255) return kNoPositionIndex;
        index = index * freeSquares + digit;
    }
    return index;
}

namespace {

// Places the kings and then the letters' men from the last letter to the
// first, taking each digit from `rest`; false when men collide or stand too
// close. Pawns take a2..h7.
bool PlaceFromIndex(const TGlobalRegister& r, int wk, int bk, uint64_t rest, TChessboard& b,
                    bool recordSlots) {
    for (uint8_t& s : b.m_aBoard)
        s = EMPTY;
    if (KingDistance(wk, bk) < 2) return false;
    b.m_aBoard[wk] = WK;
    b.m_aBoard[bk] = BK;
    SetKingFields(b, wk, true);
    SetKingFields(b, bk, false);
    TPlacer placer{b, recordSlots};
    const std::string& t = r.m_sPosType;
    for (int p = int(t.size()) - 1; p >= 0;) {
        const uint8_t code = CodeOfLetter(t[p]);
        if (!code) return false;
        const int pawnOffset = IsPawnLetter(t[p]) ? 8 : 0;
        if (r.m_bCombinations && p > 0 && t[p - 1] == t[p]) {
            int d = p;
            while (d > 0 && t[d - 1] == t[p])
                --d;
            if (size_t(d) < r.m_apMapping.size() && r.m_apMapping[d]) {
                const uint64_t rank = rest % r.m_anGroupCount[d];
                rest /= r.m_anGroupCount[d];
                const uint8_t* elements = r.m_apMapping[d]->GetCombination(rank);
                for (int k = 0; k < r.m_anGroupSize[d]; ++k)
                    if (!placer.Place(elements[k] + pawnOffset, code)) return false;
                p = d - 1;
                continue;
            }
        }
        const uint64_t radix = pawnOffset ? 48 : 64;
        const int square = int(rest % radix) + pawnOffset;
        rest /= radix;
        if (!placer.Place(square, code)) return false;
        --p;
    }
    return true;
}

} // namespace

bool TGlobalRegister::SetPositionFromIndexWithPawns(uint64_t i, TChessboard& b, bool recordSlots) const {
    return PlaceFromIndex(*this, int(((i >> 2) & 7) * 8 + (i & 3)), int((i >> 5) & 63), i >> 11, b,
                          recordSlots);
}

bool TGlobalRegister::SetPositionFromIndexWithoutPawns(uint64_t i, TChessboard& b, bool recordSlots) const {
    return PlaceFromIndex(*this, kTriangleSquares[i % 10], int((i / 10) % 64), i / 640, b, recordSlots);
}

bool TGlobalRegister::ParseFixedPiecesOfType(TChessboard& b, SquareList23& squares) const {
    const std::string& t = m_sPosType;
    size_t i = t.find('+');
    if (i == std::string::npos) return false;
    uint8_t code = 0;
    for (++i; i < t.size();) {
        const char c = t[i];
        if (c == '+') {
            ++i;
            continue;
        }
        if (c >= 'a' && c <= 'h' && i + 1 < t.size() && t[i + 1] >= '1' && t[i + 1] <= '8' && code) {
            const uint8_t s = uint8_t((t[i + 1] - '1') * 8 + (c - 'a'));
            if (squares.Contains(s) || squares.IsFull()) return false;
            squares.Add(s);
            b.m_aBoard[s] = code;
            if (code == WK) SetKingFields(b, s, true);
            if (code == BK) SetKingFields(b, s, false);
            i += 2;
            continue;
        }
        code = CodeOfLetter(c);
        if (!code) return false;
        ++i;
    }
    return true;
}

bool TGlobalRegister::SetCustomPositionFromIndex(uint64_t index, TChessboard& b) const {
    for (uint8_t& s : b.m_aBoard)
        s = EMPTY;
    SquareList23 fixed{};
    if (!ParseFixedPiecesOfType(b, fixed)) return false;
    const std::string& t = m_sPosType;
    const size_t end = FreePartLength(t);
    // The letters of the free part with their start squares (255 none).
    struct TLetter {
        char letter;
        int start;
    };
    TLetter letters[32];
    int n = 0;
    for (size_t i = 0; i < end && n < 32; ++i) {
        if (i + 4 < t.size() && t[i + 1] == '(') {
            letters[n++] = {t[i], (t[i + 3] - '1') * 8 + (t[i + 2] - 'a')};
            i += 4;
        } else {
            letters[n++] = {t[i], 255};
        }
    }
    const uint64_t freeSquares = 64 - m_setFixedSquares.size();
    uint64_t rest = index;
    for (int k = n - 1; k >= 0; --k) {
        const uint8_t code = CodeOfLetter(letters[k].letter);
        if (!code) return false;
        int square;
        if (letters[k].start != 255) {
            uint64_t radix = 1;
            for (int q = letters[k].start - 8; q > 0 && !m_setFixedSquares.count(uint8_t(q)); q -= 8)
                ++radix;
            square = letters[k].start - 8 * int(rest % radix);
            rest /= radix;
        } else {
            const uint64_t digit = rest % freeSquares;
            rest /= freeSquares;
            square = -1;
            for (int s = 0; s < 64; ++s)
                if (m_pSquareRemap[s] == digit) {
                    square = s;
                    break;
                }
        }
        if (square < 0 || square > 63) return false;
        b.m_aBoard[square] = code;
        if (code == WK) SetKingFields(b, square, true);
        if (code == BK) SetKingFields(b, square, false);
    }
    return true;
}

bool TGlobalRegister::SetPositionFromIndexAnyType(uint64_t index, TChessboard& b) const {
    if (!m_setFixedSquares.empty()) return SetCustomPositionFromIndex(index, b);
    return m_bHasPawns ? SetPositionFromIndexWithPawns(index, b) : SetPositionFromIndexWithoutPawns(index, b);
}
