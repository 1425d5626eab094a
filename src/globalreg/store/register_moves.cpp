#include "globalreg/store/register_moves.h"

#include "chess/board/castling.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/mates/short_search_register.h"

#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"

namespace {

bool IsMateAnswer(uint8_t answer) {
    return answer >= 1 && answer <= 127;
}

// The node may be looked up: its 64 squares fix it (a root node always may).
bool MayLookUp(const TChessboard& node) {
    return !node.m_pPrev || IsRegisterSafeNode(node);
}

int CountMen(const TChessboard& node) {
    int men = 0;
    for (uint8_t code : node.m_aBoard)
        men += code != EMPTY;
    return men;
}

enum class Verdict { Mated, NotMated, Undecided };

// The global register's verdict on the node after a reply.
Verdict GlobalRegisterVerdict(TChessboard& node, uint16_t plies) {
    TGlobalRegister* reg = nullptr;
    if (node.m_nFlags112 & F112_GLOBAL_REGISTER) {
        reg = GetGlobalRegisterForSearch(node);
    } else {
        const TSearchData* sd = node.m_pSearchData;
        const TChessboard* ordering = sd && sd->m_bInDefenceOrdering ? sd->m_pDefenceOrderingNode : nullptr;
        if (CountMen(node) > 6 || !ordering || ordering->m_nPlies < 16) return Verdict::Undecided;
        reg = GetGlobalRegisterForPosition(node);
    }
    if (!reg) return Verdict::Undecided;
    Verdict verdict = Verdict::Undecided;
    if (HasNoCastlingOrEnPassant(node)) {
        const uint16_t mate = reg->IsMateByIndex(node);
        if (mate == 0 || (mate != kRegisterUnknown && mate > plies))
            verdict = Verdict::NotMated;
        else if (mate != kRegisterUnknown)
            verdict = Verdict::Mated;
    }
    GlobalRegisterList().TouchPosType(reg);
    return verdict;
}

bool GateOpenForNode(const TChessboard& node) {
    return IsShortRegisterGateOpen(node, TQuickerMateGate::SavedMoves) && MayLookUp(node);
}

// Tries White's moves in order; `take` receives each move that every reply
// of which is a known mate and answers whether to go on.
template <class Take> void ForEachProvenMove(TChessboard& node, uint16_t plies, Take take) {
    TMove moves[248];
    const int count = GenerateWhiteSearchMoves(node, moves);
    FirstMadeWhiteMove(node, moves, count, [&](TChessboard& child, const TMove& move) {
        return AreAllRepliesKnownMates(child, uint16_t(plies - 2)) == 1 && !take(move);
    });
}

} // namespace

uint8_t AreAllRepliesKnownMates(TChessboard& node, uint16_t plies) {
    if (node.m_nPlies == 0) return 255;
    TMove replies[248];
    const int n = GenerateBlackReplies(node, replies);
    int made = 0;
    bool undecided = false;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = replies[i];
        const int8_t result = MakeBlackMove(child, reply, 0);
        if (result == 0) continue;
        if (result < 0) return 0;
        ++made;
        const uint16_t e = plies == 0        ? uint16_t(node.m_nPlies - 1)
                           : plies == 0xFFFF ? child.m_nPlies
                                             : plies;
        if (GateOpenForNode(child)) {
            const uint8_t known = FindInTemporaryRegister(child, e);
            if (IsMateAnswer(known)) continue;
            if (known != 0xFD && known != 0xFE) return 0;
        }
        if (IsMateInOne(child)) continue;
        const Verdict verdict = GlobalRegisterVerdict(child, e);
        if (verdict == Verdict::NotMated) return 0;
        if (verdict == Verdict::Undecided) undecided = true;
    }
    if (made == 0) return node.m_chBlackCheck != -1 ? 1 : 0;
    return undecided ? 255 : 1;
}

TMove FindRegisterMateMove(TChessboard& node, uint16_t plies) {
    TMove found{};
    if (plies == 0) plies = node.m_nPlies;
    if (!GateOpenForNode(node) || plies < 2) return found;
    ForEachProvenMove(node, plies, [&](const TMove& move) {
        found = move;
        return false;
    });
    return found;
}

int CollectRegisterMateMoves(TChessboard& node, TMove& first, TMove* list) {
    const bool proven = GateOpenForNode(node) && node.m_nPlies >= 2 &&
                        IsMateAnswer(FindInTemporaryRegister(node, node.m_nPlies));
    if (!proven) {
        if (!list) first = TMove{};
        return 0;
    }
    int count = 0;
    if (!list) first = TMove{};
    ForEachProvenMove(node, node.m_nPlies, [&](const TMove& move) {
        if (!list) {
            first = move;
            ++count;
            return false;
        }
        if (count == 0) first = move;
        list[count++] = move;
        return true;
    });
    return count;
}

uint8_t IsKnownMateInRegister(TChessboard& node) {
    if (!MayLookUp(node)) return 0;
    return IsMateAnswer(FindInTemporaryRegister(node, node.m_nPlies)) ? 1 : 0;
}
