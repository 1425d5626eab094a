#include "search/ordering/general/general_scorer.h"

#include <algorithm>

#include "search/ordering/general/general_scorer_facts.h"
#include "search/ordering/white_move_setup.h"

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
    // The kept moves go to the front by their flags, then each part is
    // sorted by byte 3; a kept move scored 255 still stays before the cut.
    bool flags[256];
    const int n = std::min(count, 256);
    std::copy(dropped, dropped + n, flags);
    int kept = 0;
    for (int i = 0; i < n; ++i)
        if (!flags[i]) {
            std::swap(moves[kept], moves[i]);
            std::swap(flags[kept], flags[i]);
            ++kept;
        }
    auto byScore = [](const TMove& a, const TMove& b) { return a.score < b.score; };
    std::sort(moves, moves + kept, byScore);
    std::sort(moves + kept, moves + n, byScore);
    return kept;
}

void PutRememberedMoveFirst(TMove* moves, int kept, const TMove& remembered) {
    if (kept < 2 || moves[1].score != 0) return;
    for (int i = 1; i < kept && moves[i].score == 0; ++i)
        if (IsSameMove(moves[i], remembered)) {
            std::swap(moves[0], moves[i]);
            return;
        }
}

int CountTiesToRescore(const TMove* moves, int kept) {
    if (kept < 6 || moves[0].score < 5) return 0;
    const int ties = CountLeadingEqualScores(moves, kept);
    return ties >= 6 ? ties : 0;
}

bool ShouldHandOverToEndgameScorer(TChessboard* node, const TMove* moves, int kept) {
    if (kept < 1) return false;
    return IsRootEndgameHandOver(*node, kept, LongestEqualScoreRun(moves, kept), moves[0]);
}
