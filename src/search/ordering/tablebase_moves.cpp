#include "search/ordering/tablebase_moves.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "chess/board/fen.h"
#include "online/lichess_interim.h"
#include "online/lookup_slot.h"
#include "problems/problem.h"
#include "solver/options.h"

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

int KeepTablebaseWinningMoves(const TTablebaseValueMap& map, const TChessboard& node, TMove* moves,
                              int count) {
    auto winning = [&](int16_t value) {
        return (value > 0 && (value == TB_WON_UNKNOWN || value <= int(node.m_nPlies))) ||
               value == TB_UNDECIDED;
    };
    // The answer's byte of a qualifying entry for the move, or -1.
    auto find = [&](const TMove& move) -> int {
        for (const auto& [value, entries] : map) {
            if (!winning(value)) continue;
            for (const TMove& entry : entries)
                if (IsSameMove(entry, move)) return entry.score;
        }
        return -1;
    };
    int kept = 0;
    bool any = false;
    for (int i = 0; i < count && !any; ++i)
        any = find(moves[i]) >= 0;
    if (!any) return count;
    for (int i = 0; i < count; ++i) {
        int byte = find(moves[i]);
        if (byte < 0) continue;
        moves[kept] = moves[i];
        moves[kept].score = uint8_t(byte);
        ++kept;
    }
    return kept;
}

bool HasDecidedTablebaseEntry(const TTablebaseValueMap& map) {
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
    bool taken = false;
    for (int i = 0; i < 4097 && !(taken = TryTakeLiChessLookupSlot()); ++i)
        std::this_thread::yield();
    for (int sleeps = 0; !taken; ) {
        if (sleeps == 30) {
            g_nLiChessLookupsGivenUp.fetch_add(1, std::memory_order_relaxed);
            return 255;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ++sleeps;
        taken = TryTakeLiChessLookupSlot();
    }
    std::string fen;
    try {
        char buffer[kFenBufferSize];
        fen = ToFEN(node, buffer, false);
    } catch (...) {
        // The query never started, so it cannot release the slot itself.
        ReleaseLiChessLookupSlot();
        return 0;
    }
    QueryTablebaseCached(fen, &node);
    return 0;
}
