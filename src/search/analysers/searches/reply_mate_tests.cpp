#include "search/analysers/searches/reply_mate_tests.h"

#include "chess/board/castling.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/mates/checkmate.h"
#include "chess/predicates/mates/short_search_register.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "problems/problem.h"
#include "registers/aggregated_register.h"
#include "chess/board/piece_kinds.h"

namespace {

enum class TReplyVerdict : uint8_t { Mate, Escape, Undecided };

TReplyVerdict AskTemporaryRegister(TChessboard& child, uint16_t n) {
    const TSearchData& sd = *child.m_pSearchData;
    if (!child.m_pProblem || child.m_nRootPlies <= 9) return TReplyVerdict::Undecided;
    if (child.m_nPlies < 3 && !(sd.m_nQuickerMateNesting && sd.m_shAdditionalMoves > 0))
        return TReplyVerdict::Undecided;
    if (!IsRegisterSafeNode(child)) return TReplyVerdict::Undecided;
    uint8_t answer;
    {
        TOneColourMarker marker(child);
        answer = child.m_pProblem->m_TempRegister.Find(n, child.m_aBoard, child.m_nHeuristics,
                                                       child.m_nSubproblemKey);
    }
    if (answer == REG_MATE) return TReplyVerdict::Mate;
    if (answer == 254 || answer == 253) return TReplyVerdict::Undecided;
    return TReplyVerdict::Escape;
}

TReplyVerdict AskGlobalRegister(TChessboard& child, uint16_t n) {
    if (!(child.m_nFlags112 & F112_GLOBAL_REGISTER)) {
        const TSearchData& sd = *child.m_pSearchData;
        if (CountMenOnBoard(child) > 6 || !sd.m_bInDefenceOrdering || !sd.m_pDefenceOrderingNode ||
            sd.m_pDefenceOrderingNode->m_nPlies < 16)
            return TReplyVerdict::Undecided;
    }
    if ((child.m_nColorPlay & 3) || !HasNoCastlingOrEnPassant(child)) return TReplyVerdict::Undecided;
    TGlobalRegister* reg = GetGlobalRegisterForPosition(child);
    if (!reg) return TReplyVerdict::Undecided;
    const uint16_t v = reg->IsMateByIndex(child);
    GlobalRegisterList().TouchPosType(reg);
    if (v == 0xFFFF) return TReplyVerdict::Undecided;
    if (v == 0 || v > n) return TReplyVerdict::Escape;
    return TReplyVerdict::Mate;
}

} // namespace

int8_t AreAllBlackRepliesKnownMates(TChessboard& node) {
    // With no ply left no reply can be played within the line: only a mate counts.
    if (node.m_nPlies == 0) return IsCheckmate(&node, false) ? 1 : 0;
    const uint16_t n = uint16_t(node.m_nPlies - 1);
    TMove replies[256];
    const int count = GenerateBlackReplies(node, replies);
    bool allDecided = true, anyLegal = false;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = replies[i];
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) continue;
        anyLegal = true;
        if (made < 0) return 0;
        switch (AskTemporaryRegister(child, n)) {
        case TReplyVerdict::Mate:
            continue;
        case TReplyVerdict::Escape:
            return 0;
        case TReplyVerdict::Undecided:
            break;
        }
        switch (AskGlobalRegister(child, n)) {
        case TReplyVerdict::Mate:
            break;
        case TReplyVerdict::Escape:
            return 0;
        case TReplyVerdict::Undecided:
            allDecided = false;
            break;
        }
    }
    if (!anyLegal) return node.m_chBlackCheck != -1 ? 1 : 0;
    return allDecided ? 1 : -1;
}
