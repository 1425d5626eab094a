#include "search/seasnake/file_tests.h"

#include "chess/board/attacks.h"

bool IsFileAheadAttackedByBlack(const TChessboard& node, int file, int rank) {
    if (file < 0 || file > 7) return false;
    for (int r = rank < 0 ? 0 : rank + 1; r <= 6; ++r)
        if (IsSquareAttackedByBlack(node, file, r)) return true;
    return false;
}
