#include "support/node_snapshot.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

std::string TNodeSnapshot::Differences(const TChessboard& now) const {
    const TChessboard& was = m_Before;
    std::ostringstream out;
    auto field = [&](const char* name, long long before, long long after) {
        if (before != after) out << name << " " << before << " -> " << after << "; ";
    };
    for (int s = 0; s < 64; ++s)
        if (was.m_aBoard[s] != now.m_aBoard[s])
            out << "square " << s << " " << int(was.m_aBoard[s]) << " -> " << int(now.m_aBoard[s]) << "; ";
    for (int i = 0; i < 10; ++i)
        field("count", was.m_aPieceCounts[i], now.m_aPieceCounts[i]);
    field("white king file", was.m_chWhiteKingFile, now.m_chWhiteKingFile);
    field("white king rank", was.m_chWhiteKingRank, now.m_chWhiteKingRank);
    field("black king file", was.m_chBlackKingFile, now.m_chBlackKingFile);
    field("black king rank", was.m_chBlackKingRank, now.m_chBlackKingRank);
    field("white check", was.m_chWhiteCheck, now.m_chWhiteCheck);
    field("black check", was.m_chBlackCheck, now.m_chBlackCheck);
    field("flags 112", was.m_nFlags112, now.m_nFlags112);
    field("flags 114", was.m_nFlags114, now.m_nFlags114);
    field("colour play", was.m_nColorPlay, now.m_nColorPlay);
    field("relax stage", was.m_nRelaxStage, now.m_nRelaxStage);
    field("heuristics", was.m_nHeuristics, now.m_nHeuristics);
    field("subproblem key", was.m_nSubproblemKey, now.m_nSubproblemKey);
    field("plies", was.m_nPlies, now.m_nPlies);
    field("root plies", was.m_nRootPlies, now.m_nRootPlies);
    field("last move", was.m_LastMove.AsU32(), now.m_LastMove.AsU32());
    field("parent", reinterpret_cast<long long>(was.m_pPrev), reinterpret_cast<long long>(now.m_pPrev));
    field("search data", reinterpret_cast<long long>(was.m_pSearchData),
          reinterpret_cast<long long>(now.m_pSearchData));
    if (std::memcmp(was.m_aFigureSquares, now.m_aFigureSquares, sizeof was.m_aFigureSquares) != 0)
        out << "figure squares; ";
    field("slots complete", was.m_bSlotsComplete, now.m_bSlotsComplete);
    static constexpr int kKinds[4][3] = {
        {SLOT_R0, CNT_WR, 2}, {SLOT_B0, CNT_WB, 2}, {SLOT_N0, CNT_WN, 2}, {SLOT_Q, CNT_WQ, 1}};
    for (const auto& k : kKinds) {
        const int used = std::min<int>(now.m_aPieceCounts[k[1]], k[2]);
        std::vector<int> before(was.m_aWhitePieceSquares + k[0], was.m_aWhitePieceSquares + k[0] + used);
        std::vector<int> after(now.m_aWhitePieceSquares + k[0], now.m_aWhitePieceSquares + k[0] + used);
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        if (before != after) out << "slots from " << k[0] << "; ";
    }
    return out.str();
}
