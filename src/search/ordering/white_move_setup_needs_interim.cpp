#include "search/ordering/white_move_setup_needs_interim.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"

// interim: see the header.
int8_t ScanRemoteKingRouteSquare(TChessboard&) { return -1; }

// interim: see the header.
bool IsRouteSquareWithoutPiece(TChessboard&, int) { return false; }

// interim: see the header.
bool FindRouteDecidingMove(TChessboard&, int, TMove&) { return false; }

// interim: see the header.
bool CanBishopReachBlackKingZone(TChessboard&, int) { return false; }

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

int CountBlackMenAroundKing(const TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    int men = 0;
    for (int r = kr - 1; r <= kr + 1; ++r)
        for (int f = kf - 1; f <= kf + 1; ++f) {
            if (!OnBoard(f, r)) continue;
            const uint8_t code = node.At(f, r);
            men += IsBlackPiece(code) && (code & KIND_MASK) != PAWN;
        }
    return men;
}

bool ListHoldsBlackRookOrQueen(const TChessboard& node, const uint8_t* squares, int count) {
    for (int i = 0; i < count; ++i)
        if (squares[i] < 64 && IsBlackRookOrQueen(node.m_aBoard[squares[i]])) return true;
    return false;
}

bool HasKingConfiningHeuristic(const TChessboard& node, bool withSurrounded) {
    if (node.m_nHeuristics & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE)) return true;
    return withSurrounded && (node.m_nHeuristics & SH_ASSERTBLACKKINGSURROUNDED);
}
