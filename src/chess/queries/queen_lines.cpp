#include "chess/queries/queen_lines.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>
#include "chess/board/attacks.h"

int16_t g_aQueenLineIndex[4096];
const uint8_t* g_pQueenLineSquares = nullptr;
uint32_t g_nQueenLineSquaresSize = 0;

namespace {

using board_geometry::Sign;

bool SharesLine(int a, int b) {
    int df = (a & 7) - (b & 7), dr = (a >> 3) - (b >> 3);
    return df == 0 || dr == 0 || std::abs(df) == std::abs(dr);
}

void Build() {
    std::vector<uint8_t> buffer(65536, 0);
    uint32_t len = 0;
    for (int q = 0; q < 64; ++q) {
        for (int k = 0; k < 64; ++k) {
            int16_t& entry = g_aQueenLineIndex[k * 64 + q];
            int df = (k & 7) - (q & 7), dr = (k >> 3) - (q >> 3);
            if (std::abs(df) <= 1 && std::abs(dr) <= 1) {
                entry = -1;
                continue;
            }
            bool aligned = SharesLine(q, k);
            int b = Sign(df), c = Sign(dr);
            uint32_t start = len, pos = len + 1;
            uint8_t count = 0;
            for (int l = -1; l <= 1; ++l) {
                for (int m = -1; m <= 1; ++m) {
                    if (l == 0 && m == 0) continue;
                    // A queen moving along the line through q and k stays on it.
                    if (aligned && ((l == b && m == c) || (l == -b && m == -c))) continue;
                    bool first = true;
                    for (int f = (q & 7) + l, r = (q >> 3) + m; f >= 0 && f < 8 && r >= 0 && r < 8; f += l, r += m) {
                        int s = r * 8 + f;
                        if (!SharesLine(s, k)) continue;
                        buffer[pos++] = uint8_t(s + (first ? QUEEN_LINE_RAY_START : 0));
                        first = false;
                        ++count;
                    }
                }
            }
            buffer[start] = count;
            entry = int16_t(start | (aligned ? 0x8000u : 0u));
            len = pos;
        }
    }
    auto* squares = new uint8_t[len];
    std::memcpy(squares, buffer.data(), len);
    g_pQueenLineSquares = squares;
    g_nQueenLineSquaresSize = len;
}

} // namespace

void BuildQueenLineTable() {
    static std::once_flag once;
    std::call_once(once, Build);
}
