#include "app/solve/played/cheap_answers.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "chess/board/board.h"
#include "chess/board/castling.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/short_search_register.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "globalreg/store/register_moves.h"
#include "problems/problem.h"
#include "search/defence/short_mate.h"
#include "search/findmate/quicker_mate.h"
#include "search/probes/mate_in_four.h"

namespace solve::played {

namespace {

// The register does not know the position at all (a mate length otherwise).
constexpr int kCheapUnknown = -2;
// The "refutes" value of the endgame-table answer, above every mate length.
constexpr int16_t kCheapRefutes = 0x7FFF;

std::string CheapReplyText(const TChessboard& child) {
    return GetLastMoveText(child).text;
}

// White mates fast after the reply: within four moves, limited by the plies left.
bool IsCheaplyMatedFast(TChessboard& child) {
    const uint16_t k = child.m_nPlies;
    if (IsMateInOne(child)) return true;
    if (k > 3 && FindMateWithinThreePlies(child)) return true;
    if (k > 5 && IsShortMate(child)) return true;
    return k > 7 && IsMateInFour(child);
}

// The register's verdict for the child, its own main store only: the mate
// length when a mate is proven, 0 when the absence of a mate is, else unknown.
int CheapMainStoreVerdict(TChessboard& child) {
    TShortResult counts;
    if (!LookUpShortResult(child, counts)) return kCheapUnknown;
    const uint16_t left = child.m_nPlies;
    if (counts.m_nMate != 0 && left >= counts.m_nMate) return counts.m_nMate;
    if (counts.m_nNoMate != 0 && counts.m_nNoMate >= left) return 0;
    return kCheapUnknown;
}

bool HasCheapRegisteredMate(TChessboard& child, uint16_t plies) {
    const TMove move = FindRegisterMateMove(child, plies);
    return move.from != 0 || move.to != 0;
}

} // namespace

bool FindOnlyReplyPreventingFastMate(TChessboard& node, TMove& only) {
    TMove replies[256];
    const int count = GenerateBlackReplies(node, replies);
    int holding = 0;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = replies[i];
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) continue;
        if (made > 0 && IsCheaplyMatedFast(child)) continue;
        if (++holding > 1) return false;
        only = replies[i];
    }
    return holding == 1;
}

bool IsReplyKnownMated(TChessboard& node, const TMove& reply) {
    TChessboard& child = ChildOnNextRecord(node);
    TMove played = reply;
    return MakeBlackMove(child, played, 0) == 1 && IsKnownMateInRegister(child) != 0;
}

int8_t FindDefenceInTemporaryRegister(TChessboard& node, TReplyList& list, bool thorough) {
    list.clear();
    if (node.m_nPlies <= 2) return kTemporaryRegisterUndecided;
    TMove replies[256];
    const int count = GenerateBlackReplies(node, replies);
    bool refuted = false;
    std::map<uint16_t, std::vector<int>> buckets;
    for (int sweep = 1; sweep <= 2 && !refuted; ++sweep) {
        for (int j = 0; j < count; ++j) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove reply = replies[j];
            const int8_t made = MakeBlackMove(child, reply, 0);
            if (made == 0) continue;
            if (made < 0) return kTemporaryRegisterUndecided;
            // The register keys positions by their squares alone.
            if (!IsPositionDeterminedByBoard(child)) return kTemporaryRegisterUndecided;
            int t = CheapMainStoreVerdict(child);
            if (t == kCheapUnknown || t == 3 || t == 5 || t == 7) {
                if (IsMateInOne(child)) {
                    t = 1;
                } else if (t == 3) {
                } else if (FindMateWithinThreePlies(child)) {
                    t = 3;
                } else if (t == 5 || IsShortMate(child)) {
                    t = 5;
                } else if (t == kCheapUnknown) {
                    if (!HasCheapRegisteredMate(child, child.m_nPlies)) return kTemporaryRegisterUndecided;
                    t = child.m_nPlies;
                }
            }
            if (sweep == 2)
                while (t > 3 && HasCheapRegisteredMate(child, uint16_t(t - 2)))
                    t -= 2;
            if (t == 0) {
                refuted = true;
                list.push_back({replies[j], CheapReplyText(child), 0});
            } else if (sweep == 2) {
                buckets[uint16_t(t)].push_back(j);
            }
        }
    }
    if (refuted) return 0;
    if (buckets.empty()) return kTemporaryRegisterUndecided;
    std::vector<int>& longest = buckets.rbegin()->second;
    if (buckets.size() >= 2) {
        const int e = buckets.rbegin()->first;
        int f = std::next(buckets.rbegin())->first;
        const bool crowded = CountMenOnBoard(node) > 12;
        if (f > 13 || (f == 13 && crowded)) {
            // The two longest lengths are too close to tell apart cheaply.
            if (thorough || e == f + 2) return kTemporaryRegisterUndecided;
            f = crowded ? 11 : 13;
        }
        // A reply of the longest bucket that is mated within the next length does not hold out longest.
        std::erase_if(longest, [&](int j) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove reply = replies[j];
            if (MakeBlackMove(child, reply, 0) == 0) return false;
            child.m_nHeuristics = 0;
            child.m_nSubproblemKey = 0;
            child.m_nRelaxStage = 2;
            return LookForQuickerMateByDepth(&child, uint16_t(f));
        });
        if (longest.empty()) return kTemporaryRegisterUndecided;
    }
    for (int j : longest) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = replies[j];
        if (MakeBlackMove(child, reply, 0) == 0) continue;
        list.push_back({replies[j], CheapReplyText(child), 0});
    }
    return list.empty() ? kTemporaryRegisterUndecided : int8_t(1);
}

int16_t FindDefenceInGlobalRegister(TChessboard& node, TReplyList& list, bool thorough) {
    list.clear();
    const uint16_t plies = node.m_nPlies;
    // With many men the tables only help a position of the single-queen pattern.
    if (CountMenOnBoard(node) > 7 && node.m_pSearchData &&
        GetSingleQueenMateSquare(*node.m_pSearchData, 0) == 0xFF)
        return kGlobalRegisterNoAnswer;
    TMove replies[256];
    int count = GenerateBlackReplies(node, replies);
    count = FilterLegalBlackMoves(node, replies, uint8_t(count));
    if (count == 0) return kGlobalRegisterNoAnswer;

    int16_t best = -1;
    int bestReply = -1;
    bool allKnown = true;
    std::map<int, bool> classified; // reply index -> refutes or holds out beyond the plies
    std::vector<std::string> texts(static_cast<size_t>(count));
    auto refutes = [&](int i) {
        if (!thorough && best < kCheapRefutes) classified.clear();
        best = kCheapRefutes;
        classified[i] = true;
        bestReply = i;
    };
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = replies[i];
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) continue;
        texts[size_t(i)] = CheapReplyText(child);
        if (made < 0) {
            refutes(i);
            continue;
        }
        TGlobalRegisterUse reg(GetGlobalRegisterForPosition(child));
        if (!reg || !HasNoCastlingOrEnPassant(child)) {
            allKnown = false;
            continue;
        }
        const uint16_t v = reg.Get()->IsMateByIndex(child);
        reg.Reset();
        if (v == 0) {
            refutes(i);
        } else if (v == kRegisterUnknown) {
            allKnown = false;
        } else if (int(v) == best) {
            classified[i] = v > plies;
        } else if (int(v) > best) {
            if (!thorough) classified.clear();
            best = int16_t(v);
            classified[i] = v > plies;
            bestReply = i;
        } else if (thorough && v > plies) {
            classified[i] = true;
        }
    }
    if ((best != kCheapRefutes && !allKnown) || bestReply < 0) return kGlobalRegisterNoAnswer;
    list.push_back({replies[bestReply], texts[size_t(bestReply)], 0});
    if (thorough)
        for (const auto& [i, flagged] : classified)
            if (flagged && i != bestReply) list.push_back({replies[i], texts[size_t(i)], 0});
    return best == kCheapRefutes ? int16_t(0) : best;
}

} // namespace solve::played
