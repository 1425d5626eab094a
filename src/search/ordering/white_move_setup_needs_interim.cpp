#include "search/ordering/white_move_setup_needs_interim.h"

#include <algorithm>

#include "chess/board/attacks.h"

// interim: see the header.
int8_t ScanRemoteKingRouteSquare(TChessboard&) { return -1; }

// interim: see the header.
bool IsRouteSquareWithoutPiece(TChessboard&, int) { return false; }

// interim: see the header.
bool FindRouteDecidingMove(TChessboard&, int, TMove&) { return false; }

int FindSafeSquareNear(const TChessboard& node, int a, int b) {
    if (unsigned(a) > 63 || unsigned(b) > 63) return -1;
    const int f0 = std::min(FileOf(a), FileOf(b)), f1 = std::max(FileOf(a), FileOf(b));
    const int r0 = std::min(RankOf(a), RankOf(b)), r1 = std::max(RankOf(a), RankOf(b));
    for (int r = r0; r <= r1; ++r)
        for (int f = f0; f <= f1; ++f) {
            const int s = SquareOf(f, r);
            if (s != a && s != b && !IsSquareAttackedByBlack(node, f, r)) return s;
        }
    return -1;
}
