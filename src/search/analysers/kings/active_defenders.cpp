#include "search/analysers/kings/active_defenders.h"

#include "chess/board/attacks.h"
#include "chess/board/officer_counts.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/unblock_figures.h"

namespace {

bool IsDefendingOfficerCode(uint8_t code) { return code == BQ || code == BR || code == BB || code == BN; }

// The officer on `s` shields the black king on `king` from a white line piece:
// it is the only man between them on their common rank, file or diagonal.
bool ShieldsBlackKingFromLine(const TChessboard& node, int s, int king) {
    const int df = FileOf(s) - FileOf(king), dr = RankOf(s) - RankOf(king);
    if (df != 0 && dr != 0 && board_geometry::Abs(df) != board_geometry::Abs(dr)) return false;
    if (!board_geometry::LineIsClear(node.m_aBoard, king, s)) return false;
    const int sf = board_geometry::Sign(df), sr = board_geometry::Sign(dr);
    const int beyond = board_geometry::FirstPieceOnRay(node.m_aBoard, s, sf, sr);
    if (beyond < 0) return false;
    const uint8_t code = node.m_aBoard[beyond];
    const bool diagonal = sf != 0 && sr != 0;
    return code == WQ || (diagonal ? code == WB : code == WR);
}

bool TakesPartInKingDefence(const TChessboard& node, int s, int king) {
    if (KingDistance(s, king) <= 1) return true;
    const int kf = FileOf(king), kr = RankOf(king);
    for (int f = kf - 1; f <= kf + 1; ++f)
        for (int r = kr - 1; r <= kr + 1; ++r) {
            if (unsigned(f) > 7 || unsigned(r) > 7 || (f == kf && r == kr)) continue;
            if (PieceAttacksSquare(node, r * 8 + f, s)) return true;
        }
    return ShieldsBlackKingFromLine(node, s, king);
}

const uint8_t kNoActiveDefenderSquares[1] = {NO_SQUARE};

}  // namespace

uint8_t FindActiveBlackDefenders(TChessboard* node, uint8_t* squares, int flag) {
    const int king = node->BlackKingSquare();
    uint8_t count = 0;
    // By rings around the king, so the nearest defenders come first and the
    // list keeps the ones that matter most when it is full.
    for (int ring = 1; ring <= 7 && count < 8; ++ring)
        for (int s = 0; s < 64 && count < 8; ++s)
            if (IsDefendingOfficerCode(node->m_aBoard[s]) && KingDistance(s, king) == ring &&
                TakesPartInKingDefence(*node, s, king))
                squares[count++] = uint8_t(s);
    if (flag == 0 && node->m_nPlies == node->m_nRootPlies && node->m_pSearchData) {
        TSearchData& sd = *node->m_pSearchData;
        sd.m_nBlackOfficersRef = count;
        CacheMobileUnblockFigures(*node, squares, count);
        sd.m_nActiveDefenderCount = count;
        for (int i = 0; i < 8; ++i) sd.m_aActiveDefenders[i] = i < count ? squares[i] : NO_SQUARE;
        sd.m_bActiveDefenderMark = 1;
    }
    return count;
}

uint8_t RootUnlistedBlackOfficers(const TChessboard& node) {
    const TSearchData* sd = node.m_pSearchData;
    const TChessboard& root = sd && sd->m_pRootBoard ? *sd->m_pRootBoard : node;
    const int unlisted = BlackOfficers(root) - (sd ? sd->m_nBlackOfficersRef : 0);
    return uint8_t(unlisted > 0 ? unlisted : 0);
}

uint8_t DefenderSquareCount(const TChessboard& node) {
    return node.m_pSearchData && node.m_pSearchData->m_bActiveDefenderMark
               ? (node.m_pSearchData->m_nActiveDefenderCount < 8 ? node.m_pSearchData->m_nActiveDefenderCount : 8)
               : 0;
}

const uint8_t* DefenderSquares(const TChessboard& node) {
    return node.m_pSearchData ? node.m_pSearchData->m_aActiveDefenders : kNoActiveDefenderSquares;
}

bool DefenderSquaresConfirmed(const TChessboard& node) {
    return node.m_pSearchData && node.m_pSearchData->m_bActiveDefenderMark;
}
