#include "chess/predicates_mate_in_two.h"

#include "chess/drivers.h"
#include "chess/make_move.h"
#include "chess/mate_in_one.h"
#include "solver/search_data.h"

uint8_t FindMateInTwoCached(TChessboard& node) {
    TChessboard* b = &node;
    if (node.m_nPlies < 3) {
        b = NextStackRecord(node);
        *b = node;
        b->m_nPlies = 3;
    }
    TMove white[248];
    int n = GenerateMovesOfSideToMove(*b, white);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = *NextStackRecord(*b);
        child = *b;
        child.m_pPrev = b;
        if (!MakeWhiteMove(child, white[i])) continue;
        TMove black[248];
        int m = GenerateBlackReplies(child, black);
        bool refuted = false, legalReply = false;
        for (int j = 0; j < m && !refuted; ++j) {
            TChessboard& reply = *NextStackRecord(child);
            reply = child;
            reply.m_pPrev = &child;
            int8_t made = MakeBlackMove(reply, black[j], 0);
            if (made == 0) continue;
            legalReply = true;
            refuted = made < 0 || !IsMateInOne(reply);
        }
        if (!refuted && (legalReply || child.m_chBlackCheck >= 0)) return 1;
    }
    return 0;
}
