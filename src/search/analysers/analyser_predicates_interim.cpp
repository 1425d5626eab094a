#include "search/analysers/analyser_predicates_interim.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/mate_in_two.h"

uint8_t FindQuickMate(TChessboard& node) {
    if (node.m_nPlies <= 4) return FindMateWithinThreePlies(node);
    TMove white[248];
    const int n = GenerateWhiteSearchMoves(node, white);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, white[i])) continue;
        TMove black[248];
        const int m = GenerateBlackReplies(child, black);
        bool legal = false, refuted = false;
        for (int j = 0; j < m && !refuted; ++j) {
            TChessboard& reply = ChildOnNextRecord(child);
            const int8_t made = MakeBlackMove(reply, black[j], 0);
            if (made == 0) continue;
            legal = true;
            refuted = made < 0 || !FindMateWithinThreePlies(reply);
        }
        if (!refuted && (legal || child.m_chBlackCheck >= 0)) return 1;
    }
    return 0;
}
