#include "chess/predicates/mate_in_two.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/short_search_register.h"

namespace {

// The search itself on `b`, with White to move and three plies to go. The
// child and the reply are built in `childRecord` and `replyRecord`, or, when
// these are null, in the next stack records.
bool MatesWithinThreePlies(TChessboard& b, TChessboard* childRecord, TChessboard* replyRecord) {
    TMove white[248];
    int n = GenerateWhiteSearchMoves(b, white);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = childRecord ? *childRecord : *NextStackRecord(b);
        child = b;
        child.m_pPrev = &b;
        if (!MakeWhiteMove(child, white[i])) continue;
        TMove black[248];
        int m = GenerateBlackReplies(child, black);
        bool refuted = false, legalReply = false;
        for (int j = 0; j < m && !refuted; ++j) {
            TChessboard& reply = replyRecord ? *replyRecord : *NextStackRecord(child);
            reply = child;
            reply.m_pPrev = &child;
            int8_t made = MakeBlackMove(reply, black[j], 0);
            if (made == 0) continue;
            legalReply = true;
            refuted = made < 0 || !IsMateInOne(reply);
        }
        // No legal reply: mate when Black is in check, stalemate otherwise.
        if (!refuted && (legalReply || child.m_chBlackCheck >= 0)) return true;
    }
    return false;
}

} // namespace

uint8_t FindMateInTwoCached(TChessboard& node) {
    const TSearchData* sd = node.m_pSearchData;
    bool longSolve = node.m_nRootPlies > 9;
    bool lookUp = longSolve && (node.m_nPlies >= 3 ||
                                (sd && sd->m_nQuickerMateNesting && sd->m_shQuickerMateSavedMoves > 0));
    if (lookUp && IsRegisterSafeNode(node)) {
        TShortResult known;
        if (LookUpShortResult(node, known)) {
            if (known.m_nMate >= 1 && known.m_nMate <= 3) return 1;
            if (known.m_nNoMate >= 3) return 0;
        }
    }
    bool mate;
    if (node.m_nPlies >= 3) {
        mate = MatesWithinThreePlies(node, nullptr, nullptr);
    } else {
        // Fewer plies: the next stack records below the node would be the
        // node itself and its parent, so the two upper levels are built here.
        TChessboard b = node, child, reply;
        b.m_nPlies = 3;
        mate = MatesWithinThreePlies(b, &child, &reply);
    }
    if (longSolve && node.m_nPlies >= 3 && MayStoreShortResult(node) && IsRegisterSafeNode(node))
        StoreShortResult(node, 3, mate);
    return mate ? 1 : 0;
}
