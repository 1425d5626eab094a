#include "search/ordering/endgame/endgame_rule_tests.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "search/analysers/candidate/analyser_predicates.h"

int8_t WalkDifference(uint8_t a, uint8_t b) {
    if (a == 255 && b == 255) return 0;
    if (a == 255) return 6;
    if (b == 255) return -6;
    return int8_t(int(a) - int(b));
}

namespace {
int SquareCode(int file, int rank, uint8_t square) {
    const int df = std::abs(file - (square & 7)), dr = std::abs(rank - (square >> 3));
    return std::max(df, dr) * 16 + df + dr;
}
} // namespace

template <int N> int8_t NearestSquareCode(int file, int rank, const TSquareList<N>& list) {
    int best = 127;
    for (int i = 0; i < list.Count(); ++i)
        best = std::min(best, SquareCode(file, rank, list[i]));
    return int8_t(best);
}

template <int N> int8_t FarthestSquareCode(int file, int rank, const TSquareList<N>& list) {
    int best = -1;
    for (int i = 0; i < list.Count(); ++i)
        best = std::max(best, SquareCode(file, rank, list[i]));
    return int8_t(best);
}

template int8_t NearestSquareCode<23>(int, int, const TSquareList<23>&);
template int8_t NearestSquareCode<64>(int, int, const TSquareList<64>&);
template int8_t FarthestSquareCode<23>(int, int, const TSquareList<23>&);
template int8_t FarthestSquareCode<64>(int, int, const TSquareList<64>&);

