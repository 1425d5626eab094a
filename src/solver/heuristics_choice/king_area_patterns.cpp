#include "solver/heuristics_choice/king_area_patterns.h"

bool IsBlackPawnNearLowKing(TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    if (kr > 1) return false;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
            if ((df || dr) && OnBoard(kf + df, kr + dr) && IsBlackPawnCode(node.At(kf + df, kr + dr)))
                return true;
    return false;
}
