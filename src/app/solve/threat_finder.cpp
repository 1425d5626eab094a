#include "app/solve/threat_finder.h"

#include <algorithm>

#include "app/solve/result_texts.h"
#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/mates/checkmate.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"
#include "registers/temporary_register.h"
#include "search/defence/short_mate.h"

namespace solve {

namespace {

// White mates in the plies that remain after Black's reply, for a threat of i plies.
bool WhiteMatesAfterReply(TChessboard& grandchild, int i) {
    if (i == 3) return IsMateInOne(grandchild) != 0;
    if (i == 5) return FindMateWithinThreePlies(grandchild) != 0;
    return IsShortMate(grandchild) != 0;
}

// White's move, made on `child`, mates in i plies (i > 1) whatever Black replies.
bool MatesInPlies(TChessboard& child, int i) {
    TMove replies[256];
    int n = GenerateBlackReplies(child, replies);
    n = FilterLegalBlackMoves(child, replies, uint8_t(n));
    if (n == 0) return false;
    int played = 0;
    for (int r = 0; r < n; ++r) {
        TChessboard& grandchild = ChildOnNextRecord(child);
        TMove reply = replies[r];
        const int8_t result = MakeBlackMove(grandchild, reply, 1);
        if (uint8_t(result) & 0x80) return false; // White can no longer win
        if (result == 0) continue;
        ++played;
        if (!WhiteMatesAfterReply(grandchild, i)) return false;
    }
    return played > 0;
}

} // namespace

uint8_t FindShortestMatingMoves(TChessboard& node, int16_t limit, TThreatMap& threats) {
    const int count = std::min<int>(node.m_nPlies, limit);
    if (TChessProblem* problem = node.m_pProblem) {
        const TChessboard* start = problem->GetStartBoard();
        problem->m_TempRegister.SetCapacity(TemporaryRegisterCapacity(start ? start->m_nRootPlies : 0), true);
    }
    TMove moves[256];
    const int total = GenerateWhiteSearchMoves(node, moves);
    for (int i = 1; i <= count; i += 2) {
        uint8_t n = 0;
        for (int m = 0; m < total; ++m) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = moves[m];
            if (!MakeWhiteMove(child, move)) continue;
            bool mates;
            if (i == 1)
                mates = child.m_chBlackCheck >= 0 && !BlackHasLegalMove(child);
            else
                mates = MatesInPlies(child, i);
            if (!mates) continue;
            threats[int16_t(i)].push_back(TThreatEntry{moves[m], MoveTextFrom(node, moves[m])});
            ++n;
        }
        if (n > 0) return n;
    }
    return 0;
}

uint8_t FindThreat(TChessboard& node, int16_t limit, TThreatMap& threats) {
    if (node.m_nPlies == 0 || node.m_chBlackCheck >= 0 || !node.m_pSearchData) return 0;
    while (limit > node.m_nPlies) limit -= 2;
    if (limit < 1) return 0;
    TChessboard& child = ChildOnNextRecord(node);
    const uint8_t king = uint8_t(node.BlackKingSquare());
    child.m_nPlies = uint16_t(node.m_nPlies - 1);
    child.m_LastMove = MakeMove4(king, king, 0, 0);
    child.m_pSearchData->m_aDepthMark[child.m_nPlies] = 0;
    child.m_chWhiteCheck = node.m_chWhiteCheck;
    return FindShortestMatingMoves(child, limit, threats);
}

uint8_t FindThreatAfterMove(TChessboard& node, const TMove& move, TThreatMap& threats) {
    if (node.m_nPlies <= 1 || !node.m_pSearchData) return 0;
    TChessboard& child = ChildOnNextRecord(node);
    TMove played = move;
    if (!MakeWhiteMove(child, played)) return 0;
    if (IsCheckmate(&child, false)) return 0;
    return FindThreat(child, 7, threats);
}

bool FindThreatGroups(TChessboard& node, int plyLimit, std::vector<shell::TThreatGroup>& groups) {
    TThreatMap threats;
    if (!FindThreat(node, int16_t(plyLimit), threats)) return false;
    for (const auto& [plies, entries] : threats) {
        shell::TThreatGroup group;
        group.m_nPlies = plies;
        for (const TThreatEntry& entry : entries) group.m_vMoves.push_back(platform::Utf8ToWide(entry.m_sText));
        groups.push_back(std::move(group));
    }
    return true;
}

} // namespace solve
