#include "chess/predicates/catalogue_interim.h"

#include <algorithm>

#include "chess/queries/reach_tests.h"

void SortMovesByScore(TMove* begin, TMove* end) {
    std::sort(begin, end, [](const TMove& a, const TMove& b) { return a.SignedScore() < b.SignedScore(); });
}

bool CanWhitePawnTakeOnSquare(const TChessboard& node, int square) {
    return square > 15 && CanWhitePawnCaptureOnSquare(node, FileOf(square), RankOf(square));
}
