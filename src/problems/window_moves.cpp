#include "problems/window_moves.h"

#include <algorithm>
#include <iterator>

#include "chess/board/board.h"
#include "chess/board/search_data.h"

#include "online/tablebase_answer.h"

void SwapMovesWithText(TMoveWithText& a, TMoveWithText& b) {
    if (&a == &b) return;
    std::swap(a.m_Move, b.m_Move);
    std::swap(a.m_sText, b.m_sText);
    std::swap(a.m_nMark, b.m_nMark);
}

std::pair<TMove, uint8_t> GetMoveAndMark(const TMoveWithText& record) {
    return {record.m_Move, record.m_nMark};
}

TMoveWithText MakeMoveWithText(const TMoveText& moveText, uint8_t mark) {
    return TMoveWithText{moveText.move, moveText.text, mark};
}

std::vector<TMoveWithText>::const_iterator FindMoveWithText(std::vector<TMoveWithText>::const_iterator begin,
                                                            std::vector<TMoveWithText>::const_iterator end,
                                                            const TMoveWithText& record) {
    return std::find_if(begin, end, [&](const TMoveWithText& r) {
        return IsSameMove(r.m_Move, record.m_Move) && r.m_nMark == record.m_nMark;
    });
}

size_t CountUnmarkedMoves(std::vector<TMoveWithText>::const_iterator begin,
                          std::vector<TMoveWithText>::const_iterator end) {
    return size_t(std::count_if(begin, end, [](const TMoveWithText& r) { return r.m_nMark == 0; }));
}

void SortMovesWithTextByMark(std::vector<TMoveWithText>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const TMoveWithText& a, const TMoveWithText& b) { return a.m_nMark < b.m_nMark; });
}

namespace {

constexpr int16_t kNoDistance = int16_t(0x8000);

// A result without a usable distance: 0 draw, 0x8000 unknown, else +-32767
// by which side wins (`whiteWins` for the side that makes the value positive).
int16_t ValueWithoutDistance(int8_t wdl, bool unknownIsDraw, bool positiveWdlIsWhiteWin) {
    if (wdl == 0) return 0;
    if (wdl < -1) return unknownIsDraw ? 0 : kNoDistance;
    bool whiteWins = (wdl > 0) == positiveWdlIsWhiteWin;
    return whiteWins ? 32767 : -32767;
}

} // namespace

bool GroupTablebaseMoves(const TLiChessResult* answer, std::map<int16_t, std::vector<TMoveWithText>>& groups,
                         const TChessboard& board) {
    if (!answer || answer->m_nMoveCount < 0) return false;
    const bool whiteToMove = (board.m_nPlies & 1) != 0;
    const size_t count = std::min(size_t(answer->m_nMoveCount), answer->m_vMoves.size());
    for (size_t i = 0; i < count; ++i) {
        const TLiChessMove& e = answer->m_vMoves[i];
        const TMove move = MakeMove4(e.from, e.to, e.promotion);
        const uint8_t piece = e.from < 64 ? board.m_aBoard[e.from] : 0;
        bool capture = false;
        if ((piece & KIND_MASK) == PAWN)
            capture = e.from < 64 && e.to < 64 && FileOf(e.from) != FileOf(e.to);
        else
            capture = e.to < 64 && board.m_aBoard[e.to] != 0;
        // The tablebase speaks for the side to move after the move.
        int16_t v;
        if (e.dtm == kNoDistance)
            v = ValueWithoutDistance(e.wdl, false, !whiteToMove);
        else if (e.dtm == 0)
            v = ValueWithoutDistance(e.wdl, true, !whiteToMove);
        else if (whiteToMove) {
            int value = -int(e.dtm);
            if (value >= 1 && value <= 32766 && value % 2 == 0) ++value;
            v = int16_t(value);
        } else {
            v = e.dtm;
        }
        groups[v].push_back(MakeMoveWithText(TMoveText{move, MoveToString(move, piece, capture)}, e.dtz));
    }
    return true;
}

void ResetSearchDataForPlayedPosition(TSearchData& s) {
    const uint8_t relaxations = s.m_nRelaxationCount;
    const uint32_t passHeuristics = s.m_nPassHeuristics;
    ResetSearchData(s, true);
    s.m_nRelaxationCount = relaxations;
    s.m_nPassHeuristics = passHeuristics;
}

const std::vector<TSortIndication>* FindSortIndicationsOfMove(const TSortIndicationMap& map,
                                                              int16_t moveNumber) {
    auto it = map.find(moveNumber);
    return it == map.end() ? nullptr : &it->second;
}

namespace {

bool MatchesAny(const std::vector<TSortIndication>* hints, const TMove& g, uint8_t piece, bool capture,
                uint8_t checkKind) {
    if (!hints) return false;
    for (const TSortIndication& h : *hints)
        if (MatchesSortIndication(h, g, piece, capture, checkKind)) return true;
    return false;
}

} // namespace

bool FindByShortKey(const TSortIndicationMap& map, int16_t k, const TChessboard* node) {
    if (map.empty()) return true;
    auto it = map.find(k);
    if (it == map.end())
        it = std::prev(map.end());
    else if (it == map.begin())
        return true;
    else
        --it;
    while (true) {
        const int16_t f = it->first;
        if (f == 0) return true;
        for (int steps = 2 * (int(k) - int(f)); steps > 0; --steps) {
            // A line shorter than the hints reach has nothing earlier to disagree with.
            if (!node->m_pPrev) return true;
            node = node->m_pPrev;
        }
        const TChessboard* parent = node->m_pPrev;
        if (!parent) return true;
        const TMove& g = node->m_LastMove;
        const uint8_t piece = g.from < 64 ? parent->m_aBoard[g.from] : 0;
        const bool capture = g.to < 64 && parent->m_aBoard[g.to] != 0;
        const uint8_t checkKind = CheckKindOf(node->m_chBlackCheck);
        if (!MatchesAny(&it->second, g, piece, capture, checkKind) &&
            !MatchesAny(FindSortIndicationsOfMove(map, 0), g, piece, capture, checkKind))
            return false;
        k = f;
        if (it == map.begin()) return true;
        --it;
    }
}
