#include "search/ordering/general_scorer.h"

#include <algorithm>

uint8_t FinalScoreByte(int16_t score, bool hintScoring, int tablebaseByte) {
    int32_t final = int16_t(score + (hintScoring ? 1 : 0));
    if (tablebaseByte >= 0 && tablebaseByte != 255) final *= (tablebaseByte + 1) >> 2;
    // A negative value would wrap to a byte among the useless and dropped
    // moves; it stands for a move better than any positive score.
    return uint8_t(std::clamp<int32_t>(final, 0, SCORE_WORST_HINT));
}

void LowerUnmatchedHintScores(TMove* moves, int count, const bool* dropped) {
    for (int i = 0; i < count; ++i)
        if (!dropped[i] && moves[i].score > 0) --moves[i].score;
}

int SortAndCutDroppedMoves(TMove* moves, int count, const bool* dropped) {
    // The flag travels with its move through the sort: packed into a key of
    // its own, so that only flagged moves land behind the kept ones.
    uint32_t keys[256];
    TMove copy[256];
    const int n = std::min(count, 256);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        keys[i] = (uint32_t(dropped[i]) << 16) | (uint32_t(moves[i].score) << 8) | uint32_t(i);
        copy[i] = moves[i];
        kept += !dropped[i];
    }
    std::sort(keys, keys + n);
    for (int i = 0; i < n; ++i)
        moves[i] = copy[keys[i] & 0xFF];
    return kept;
}
