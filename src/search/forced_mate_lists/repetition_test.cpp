#include "search/forced_mate_lists/repetition_test.h"

#include "chess/board/search_data.h"

namespace {

bool EqualIgnoringSquare(const uint8_t* a, const uint8_t* b, int skipped) {
    for (int s = 0; s < 64; ++s)
        if (s != skipped && a[s] != b[s]) return false;
    return true;
}

} // namespace

bool IsRepeatedIgnoringSquare(const TChessboard& node) {
    const TSearchData* sd = node.m_pSearchData;
    if (!sd) return false;
    const uint8_t play = node.m_nColorPlay;
    if (((play >> 4) & 3) != 1 || ((play >> 2) & 3) != 0) return false;
    if (!IsBlackPawnCode(sd->m_aBlackLossCodes[0])) return false; // one marked as blocked is a pawn too
    const int s = sd->m_aBlackLossSquares[0];
    if (s > 63) return false;
    if (KingDistance(s, node.BlackKingSquare()) >= 2 && s >= 16) return false;
    if (sd->m_pRootBoard && EqualIgnoringSquare(node.m_aBoard, sd->m_pRootBoard->m_aBoard, s)) return true;
    const int root = node.m_nRootPlies;
    const int played = root - int(node.m_nPlies);
    for (int back = 2; back <= 6; back += 2) {
        if (played < back) return false;
        // The position with p plies left stands on stack record p + 1.
        const int index = root - back + 1;
        if (index < 0 || index >= kStackRecords || !sd->m_pStack) return false;
        const TChessboard& earlier = sd->m_pStack[index];
        if ((earlier.m_nColorPlay & 0x3C) == 0 && EqualIgnoringSquare(earlier.m_aBoard, node.m_aBoard, s))
            return true;
    }
    return false;
}
