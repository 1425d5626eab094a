#include "search/ordering/tablebase_moves.h"

bool MapTablebaseMovesByValue(const TLiChessResult*, TTablebaseValueMap& map, const TChessboard&) {
    return false;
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

void StartOnlineLookupOfPosition(TChessboard&, int) {}
