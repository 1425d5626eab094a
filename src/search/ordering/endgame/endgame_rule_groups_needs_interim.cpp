#include "search/ordering/endgame/endgame_rule_groups_needs_interim.h"

#include <algorithm>

#include "chess/board/attacks.h"

bool IsForcedShortMate(TChessboard&, int, int, int) {
    return false;
}

bool WhiteControlsSquareBelow(const TChessboard& board, int fileFrom, int, int fileTo, int rank) {
    const int lo = std::max(0, std::min(fileFrom, fileTo)), hi = std::min(7, std::max(fileFrom, fileTo));
    for (int f = lo; f <= hi; ++f)
        for (int r = 0; r <= std::min(rank, 7); ++r)
            if (!IsSquareAttackedByBlack(board, f, r) && IsSquareAttackedByWhite(board, f, r)) return true;
    return false;
}
