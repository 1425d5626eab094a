#include "search/analysers/searches/approach_tests.h"

#include "chess/board/finders.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/searches/threat_moves.h"

bool CanBlackAvoidMateInOne(TChessboard& node, int square) {
    if (square < 0 || square > 63 || node.m_nPlies < 2) return false;
    if (node.WhiteToMove()) {
        if (node.m_chWhiteCheck != -1) return false;
        TChessboard& passed = ChildOnNextRecord(node);
        MakeWhiteNullMove(passed);
        return CanBlackAvoidMateInOne(passed, square);
    }
    TMove moves[16 * 32];
    const int n = CollectBlackMovesTowardSquare(node, FileOf(square), RankOf(square), moves, 0xFF);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove m = moves[i];
        const int8_t made = MakeBlackMove(child, m, 0);
        if (made < 0) return true; // White can no longer win on material
        if (made == 1 && !IsMateInOne(child)) return true;
    }
    return false;
}

bool CanBlackPawnBeTakenNearPromotion(const TChessboard& node, int file) {
    // The lowest pawn, or the next one when the lowest stands on `file`.
    int lowest = -1;
    bool skipped = false;
    for (int s = 0; s < 64 && lowest < 0; ++s) {
        if (!IsBlackPawnCode(node.m_aBoard[s])) continue;
        if (FileOf(s) == file && !skipped)
            skipped = true;
        else
            lowest = s;
    }
    if (lowest < 0 || lowest >= 24) return false;
    for (int i = 0; i < 8; ++i) {
        const bool beside = (i > 0 && IsBlackPawnCode(node.m_aBoard[SquareOf(i - 1, 2)])) ||
                            (i < 7 && IsBlackPawnCode(node.m_aBoard[SquareOf(i + 1, 2)]));
        uint8_t found;
        if (beside && FindBlackCapturer(node, i, 0, found)) return true;
    }
    return false;
}
