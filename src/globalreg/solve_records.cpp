#include "globalreg/solve_records.h"

namespace {

uint32_t DateNumber(const platform::LocalTime& t) { return uint32_t(t.year * 10000 + t.month * 100 + t.day); }
uint32_t TimeNumber(const platform::LocalTime& t) { return uint32_t(t.hour * 10000 + t.minute * 100 + t.second); }

} // namespace

void RecordSingleSolution(TChessboardRegister<bool>& reg, const TMove* firstMove, uint16_t plies,
                          uint64_t milliseconds, const platform::LocalTime* now) {
    TProblemResultInfo& record = reg.m_SolveRecord;
    if (firstMove && IsSameMove(*firstMove, record.m_SingleKey)) return;
    const platform::LocalTime clock = now ? *now : platform::GetLocalTime();
    record.m_shPlies = int16_t(plies);
    record.m_bSingleResult = 1;
    record.m_nSingleDate = DateNumber(clock);
    record.m_nSingleTime = TimeNumber(clock);
    record.m_nSingleSolvingMs = uint32_t(milliseconds);
    record.m_nSingleVersion = REGISTER_STAMP;
    record.m_nSingleKeyFound = firstMove ? 1 : 0;
    if (firstMove) {
        record.m_SingleKey.from = firstMove->from;
        record.m_SingleKey.to = firstMove->to;
        record.m_SingleKey.promo = firstMove->promo & PROMO_KIND_MASK;
    }
    reg.SaveResultInfo();
}

bool RecordAllSolutions(TChessboardRegister<bool>& reg, const TMoveList& keys, uint16_t plies, uint64_t milliseconds,
                        const platform::LocalTime* now) {
    TProblemResultInfo& record = reg.m_SolveRecord;
    const platform::LocalTime clock = now ? *now : platform::GetLocalTime();
    record.m_shPlies = int16_t(plies);
    record.m_bAllSolutionsResult = 1;
    record.m_nAllDate = DateNumber(clock);
    record.m_nAllTime = TimeNumber(clock);
    record.m_nAllSolvingMs = uint32_t(milliseconds);
    record.m_nAllVersion = REGISTER_STAMP;
    record.m_nAllKeyCount = int32_t(keys.size());
    reg.m_KeyMoves = keys;
    return reg.SaveResultInfo();
}

bool IsSameMoveSet(const TMoveList& a, const TMoveList& b) {
    // Both ways round and without a count test: with a count test alone, a
    // repeated move of one list could stand in for a move the other list
    // holds and this one lacks; with one at all, a key written twice in an
    // answer would fail a solve that found it.
    auto holdsAll = [](const TMoveList& list, const TMoveList& moves) {
        for (const TMove& move : moves) {
            bool found = false;
            for (const TMove& other : list) found = found || IsSameMove(move, other);
            if (!found) return false;
        }
        return true;
    };
    return holdsAll(b, a) && holdsAll(a, b);
}
