#include "problems/position_similarity.h"

#include <algorithm>
#include <vector>

#include "chess/board/fen.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::vector<std::string> Ranks(const std::string& placement) {
    std::vector<std::string> ranks;
    size_t start = 0;
    for (;;) {
        size_t slash = placement.find('/', start);
        ranks.push_back(
            placement.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return ranks;
}

std::string Join(const std::vector<std::string>& ranks) {
    std::string text;
    for (size_t i = 0; i < ranks.size(); ++i) {
        if (i) text += '/';
        text += ranks[i];
    }
    return text;
}

int CountLetters(const std::string& rank) {
    return int(std::count_if(rank.begin(), rank.end(), IsLetter));
}

// The 64 codes of a placement, a1 first.
void DecodePlacement(const std::string& placement, uint8_t* squares) {
    size_t index = 0;
    for (int rank = 7; rank >= 0; --rank)
        index = DecodeFenRank(placement, index, squares + rank * 8);
}

// Squares that differ, with a piece that only stands on another square counted once.
int DirectCount(const uint8_t* board, const std::string& placement) {
    int count = 0;
    int missing[256] = {}, extra[256] = {};
    size_t index = 0;
    for (int rank = 7; rank >= 0; --rank) {
        uint8_t given[8];
        index = DecodeFenRank(placement, index, given);
        for (int file = 0; file < 8; ++file) {
            const uint8_t own = board[rank * 8 + file];
            if (own == given[file]) continue;
            ++count;
            if (given[file] == 0) ++missing[own];
            if (own == 0) ++extra[given[file]];
        }
    }
    for (int code = 0; code < 256; ++code)
        count -= std::min(missing[code], extra[code]);
    return count;
}

} // namespace

size_t DecodeFenRank(const std::string& text, size_t index, uint8_t out[8]) {
    std::fill(out, out + 8, uint8_t(0));
    int filled = 0;
    while (index < text.size() && text[index] != '/' && filled < 8) {
        const char c = text[index++];
        if (IsDigit(c)) {
            filled += c - '0';
        } else if (uint8_t code = g_aLetterToCode[static_cast<unsigned char>(c)]) {
            out[filled++] = code;
        }
    }
    while (index < text.size() && text[index] != '/')
        ++index;
    if (index < text.size()) ++index;
    return index;
}

std::string ShiftPlacementUp(const std::string& placement, int& lost) {
    std::vector<std::string> ranks = Ranks(placement);
    lost = CountLetters(ranks.front());
    ranks.erase(ranks.begin());
    ranks.push_back("8");
    return Join(ranks);
}

std::string ShiftPlacementDown(const std::string& placement, int& lost) {
    std::vector<std::string> ranks = Ranks(placement);
    lost = CountLetters(ranks.back());
    ranks.pop_back();
    ranks.insert(ranks.begin(), "8");
    return Join(ranks);
}

std::string ShiftPlacementRight(const std::string& placement, int& lost) {
    std::vector<std::string> ranks = Ranks(placement);
    lost = 0;
    for (std::string& rank : ranks) {
        if (rank.empty() || rank == "8") continue;
        char& first = rank.front();
        if (IsDigit(first)) {
            if (first != '8') ++first;
        } else {
            rank.insert(rank.begin(), '1');
        }
        char last = rank.back();
        if (IsDigit(last)) {
            if (last == '1')
                rank.pop_back();
            else
                --rank.back();
        } else {
            lost += IsLetter(last) ? 1 : 0;
            rank.pop_back();
        }
    }
    return Join(ranks);
}

std::string ShiftPlacementLeft(const std::string& placement, int& lost) {
    std::vector<std::string> ranks = Ranks(placement);
    lost = 0;
    for (std::string& rank : ranks) {
        if (rank.empty() || rank == "8") continue;
        char first = rank.front();
        if (IsDigit(first)) {
            if (first == '1')
                rank.erase(rank.begin());
            else
                --rank.front();
        } else {
            lost += IsLetter(first) ? 1 : 0;
            rank.erase(rank.begin());
        }
        if (rank.empty()) {
            rank.assign(1, '1');
            continue;
        }
        char& last = rank.back();
        if (IsDigit(last)) {
            if (last != '9') ++last;
        } else {
            rank.push_back('1');
        }
    }
    return Join(ranks);
}

uint8_t PositionDistance(const TChessboard& board, const std::string& placement, bool transformations) {
    // The board as its placement text gives it, so that marks kept in the
    // piece codes (a blocked black pawn) do not count as differences.
    char buffer[kFenBufferSize];
    uint8_t own[64];
    DecodePlacement(ToFEN(board, buffer, true), own);
    const int direct = DirectCount(own, placement);
    if (!transformations) return uint8_t(std::min(direct, 255));

    int best = direct;
    std::vector<std::string> ranks = Ranks(placement);
    for (std::string& rank : ranks)
        std::reverse(rank.begin(), rank.end());
    best = std::min(best, DirectCount(own, Join(ranks)) + 1);

    int lost1 = 0, lost2 = 0;
    std::string once = ShiftPlacementLeft(placement, lost1);
    best = std::min(best, lost1 + DirectCount(own, once));
    std::string twice = ShiftPlacementLeft(once, lost2);
    best = std::min(best, lost1 + lost2 + DirectCount(own, twice));
    once = ShiftPlacementRight(placement, lost1);
    best = std::min(best, lost1 + DirectCount(own, once));
    twice = ShiftPlacementRight(once, lost2);
    best = std::min(best, lost1 + lost2 + DirectCount(own, twice));
    once = ShiftPlacementUp(placement, lost1);
    best = std::min(best, lost1 + DirectCount(own, once));
    once = ShiftPlacementDown(placement, lost1);
    best = std::min(best, lost1 + DirectCount(own, once));
    return uint8_t(std::min(best, 255));
}
