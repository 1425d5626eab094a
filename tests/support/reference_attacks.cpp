#include "support/reference_attacks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

bool PathClear(const uint8_t* s, int from, int to) {
    int df = (to & 7) - (from & 7), dr = (to >> 3) - (from >> 3);
    int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
    int f = (from & 7) + sf, r = (from >> 3) + sr;
    while (f != (to & 7) || r != (to >> 3)) {
        if (s[r * 8 + f]) return false;
        f += sf;
        r += sr;
    }
    return true;
}

} // namespace

bool NaiveReaches(const uint8_t* s, int from, int to) {
    if (from == to || !s[from]) return false;
    uint8_t code = s[from];
    int df = (to & 7) - (from & 7), dr = (to >> 3) - (from >> 3);
    int adf = std::abs(df), adr = std::abs(dr);
    bool white = (code & 0x40) != 0;
    switch (code & 0x1F) {
    case 1: return adf <= 1 && adr <= 1;
    case 2: return adf == 1 && dr == (white ? 1 : -1);
    case 16: return (adf == 1 && adr == 2) || (adf == 2 && adr == 1);
    case 4: return adf == adr && PathClear(s, from, to);
    case 8: return (adf == 0 || adr == 0) && PathClear(s, from, to);
    case 12: return (adf == adr || adf == 0 || adr == 0) && PathClear(s, from, to);
    default: return false;
    }
}

std::vector<int> NaiveAttackers(const uint8_t* s, int to, bool white, bool withKing) {
    std::vector<int> found;
    uint8_t colour = white ? 0x40 : 0x80;
    for (int from = 0; from < 64; ++from) {
        uint8_t code = s[from];
        if (!(code & colour)) continue;
        if ((code & 0x1F) == 1) {
            if (withKing && std::abs((to & 7) - (from & 7)) <= 1 && std::abs((to >> 3) - (from >> 3)) <= 1)
                found.push_back(from);
            continue;
        }
        if (NaiveReaches(s, from, to)) found.push_back(from);
    }
    return found;
}

void RandomSquares(std::mt19937& rng, uint8_t* s, int whiteMen, int blackMen) {
    std::memset(s, 0, 64);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int wk = pick(0, 63), bk;
    do bk = pick(0, 63);
    while (std::abs((wk & 7) - (bk & 7)) <= 1 && std::abs((wk >> 3) - (bk >> 3)) <= 1);
    s[wk] = 0x41;
    s[bk] = 0x81;
    const uint8_t kinds[] = {2, 2, 2, 4, 8, 12, 16};
    for (int side = 0; side < 2; ++side) {
        int men = pick(0, side == 0 ? whiteMen : blackMen);
        for (int i = 0; i < men; ++i) {
            uint8_t kind = kinds[pick(0, 6)];
            int sq = kind == 2 ? pick(8, 55) : pick(0, 63);
            if (s[sq]) continue;
            s[sq] = uint8_t((side == 0 ? 0x40 : 0x80) | kind);
        }
    }
}

int CopyWithoutBlackKing(const uint8_t* squares, uint8_t* out) {
    int king = -1;
    for (int s = 0; s < 64; ++s) {
        out[s] = squares[s];
        if (squares[s] == 0x81) king = s;
    }
    if (king >= 0) out[king] = 0;
    return king;
}

int CountWhitePawnsInWindow(const uint8_t* squares, int kf, int kr, int fileReach, int ranksBelow) {
    int n = 0;
    for (int f = std::max(kf - fileReach, 0); f <= std::min(kf + fileReach, 7); ++f)
        for (int r = std::max(kr - ranksBelow, 1); r <= std::min(kr + 1, 6); ++r)
            n += squares[r * 8 + f] == 0x42;
    return n;
}
