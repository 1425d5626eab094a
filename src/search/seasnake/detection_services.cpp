#include "search/seasnake/detection_services.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "search/findmate/quicker_mate.h"
#include "search/seasnake/tied_pieces.h"

bool FindMateWithinFivePlies(TChessboard& node) {
    return node.WhiteToMove() && LookForQuickerMate<5>(&node);
}

bool FindMateWithinNinePlies(TChessboard& node) {
    return node.WhiteToMove() && LookForQuickerMate<9>(&node);
}

bool BlackHasMatingReply(TChessboard& node) {
    if (node.WhiteToMove() || node.m_nPlies == 0) return false;
    TMove replies[256];
    const int m = GenerateBlackReplies(node, replies);
    for (int i = 0; i < m; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = replies[i];
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        if (result < 0) return true;
        if (child.m_chWhiteCheck == -1 || child.m_nPlies == 0) continue;
        TMove answers[256];
        const int k = GenerateWhiteSearchMoves(child, answers);
        if (FirstMadeWhiteMove(child, answers, k, [](TChessboard&, const TMove&) { return true; }) < 0)
            return true;
    }
    return false;
}
