#include "search/ordering/tablebase_moves.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "online/lookup_slot.h"
#include "online/tablebase_cache.h"
#include "problems/problem.h"
#include "services/options.h"

namespace {

// The value of one answer entry from White's side.
int16_t TablebaseValue(const TLiChessMove& entry, bool whiteToMove) {
    const int d = entry.dtm, w = entry.wdl;
    const bool noDistance = d == -0x8000 || (d == 0 && w != 0 && w >= -1);
    if (noDistance) {
        if (w < -1) return TB_UNDECIDED;
        if (w == 0) return TB_DRAWN;
        // The result is the side to move's after the move: Black's with White
        // to move in the node.
        const bool whiteWins = whiteToMove ? w == -1 : w > 0;
        return whiteWins ? TB_WON_UNKNOWN : TB_LOST;
    }
    if (!whiteToMove) return int16_t(d);
    int value = -d;
    // Mates fall on White's plies, which are odd.
    if (value >= 1 && value <= 0x7FFE && value % 2 == 0) ++value;
    return int16_t(value);
}

} // namespace

bool MapTablebaseMovesByValue(const TLiChessResult* answer, TTablebaseValueMap& map, const TChessboard& node) {
    if (!answer || answer->m_nMoveCount < 0) return false;
    const bool whiteToMove = node.m_nPlies & 1;
    for (const TLiChessMove& entry : answer->m_vMoves) {
        TMove move{};
        move.from = entry.from;
        move.to = entry.to;
        move.promo = entry.promotion;
        move.score = entry.dtz;
        std::vector<TMove>& moves = map[TablebaseValue(entry, whiteToMove)];
        if (std::none_of(moves.begin(), moves.end(), [&](const TMove& m) { return IsSameMove(m, move); }))
            moves.push_back(move);
    }
    return true;
}

namespace {

// The moves of the qualifying values, by from, to and promotion kind, each
// with the answer's byte of its first (lowest) qualifying value.
std::map<TMoveKey3, uint8_t> GatherTablebaseWinningMoves(const TTablebaseValueMap& map, const TChessboard& node) {
    std::map<TMoveKey3, uint8_t> gathered;
    for (const auto& [value, entries] : map) {
        if (!((value > 0 && (value == TB_WON_UNKNOWN || value <= int(node.m_nPlies))) || value == TB_UNDECIDED))
            continue;
        for (const TMove& entry : entries)
            gathered.emplace(MoveKey3(entry), entry.score);
    }
    return gathered;
}

// Answers are outside data: only the list's own moves are kept, and a list
// with none of them qualifying stays as it is.
int KeepGatheredMoves(const std::map<TMoveKey3, uint8_t>& gathered, TMove* moves, int count, bool setScore) {
    if (gathered.empty()) return count;
    bool any = false;
    for (int i = 0; i < count && !any; ++i)
        any = gathered.count(MoveKey3(moves[i])) != 0;
    if (!any) return count;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const auto it = gathered.find(MoveKey3(moves[i]));
        if (it == gathered.end()) continue;
        moves[kept] = moves[i];
        if (setScore) moves[kept].score = it->second;
        ++kept;
    }
    return kept;
}

} // namespace

int KeepTablebaseRootMoves(const TChessboard& node, TMove* moves, int count, const TTablebaseValueMap& map) {
    return KeepGatheredMoves(GatherTablebaseWinningMoves(map, node), moves, count, false);
}

int FilterMovesByOnlineAnswer(const TChessboard& node, TMove* moves, int count, const TTablebaseValueMap& map) {
    return KeepGatheredMoves(GatherTablebaseWinningMoves(map, node), moves, count, true);
}

bool HasOnlineAnswerWithDistance(const TTablebaseValueMap& map) {
    for (const auto& entry : map)
        if (entry.first != TB_DRAWN && entry.first != TB_WON_UNKNOWN && entry.first != TB_LOST &&
            entry.first != TB_UNDECIDED)
            return true;
    return false;
}

uint8_t LookUpPositionOnline(TChessboard& node) {
    const TChessProblem* problem = node.m_pProblem;
    if (LichessLevels.load(std::memory_order_relaxed) < 0 && !(problem && problem->m_shLichessLevels > 0))
        return 0;
    int men = 0;
    for (uint8_t code : node.m_aBoard)
        men += code != 0;
    if (men > 7) return 0;
    if (!TakeLiChessLookupSlotWaiting()) return 255;
    std::string fen, cacheFile;
    try {
        char buffer[kFenBufferSize];
        fen = ToFEN(node, buffer, false);
        const TChessboard* root =
            node.m_pSearchData && node.m_pSearchData->m_pRootBoard ? node.m_pSearchData->m_pRootBoard : &node;
        cacheFile = LiChessCacheFileOf(*root);
    } catch (...) {
        // The query never started, so it cannot release the slot itself.
        ReleaseLiChessLookupSlot();
        return 0;
    }
    QueryTablebaseCached(fen, cacheFile, nullptr);
    return 0;
}
