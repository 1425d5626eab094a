// What a solve run inside another analysis changes for its time and puts back
// on every way out: the problem's settings it borrows and the search data's
// state it snapshots.
#pragma once
#include <type_traits>
#include <utility>

#include "chess/board/search_data.h"
#include "problems/problem.h"

namespace solve::played {

// One of the problem's settings holds `value` for the scope and its old value
// again afterwards, also when the scope is left by an exception. Without a
// problem it does nothing.
template <auto Field> class TProblemSettingScope {
  public:
    using TValue = std::remove_reference_t<decltype(std::declval<TChessProblem&>().*Field)>;

    TProblemSettingScope(TChessProblem* problem, TValue value) : m_pProblem(problem) {
        if (!m_pProblem) return;
        m_Saved = m_pProblem->*Field;
        m_pProblem->*Field = value;
    }
    ~TProblemSettingScope() {
        if (m_pProblem) m_pProblem->*Field = m_Saved;
    }
    TProblemSettingScope(const TProblemSettingScope&) = delete;
    TProblemSettingScope& operator=(const TProblemSettingScope&) = delete;

  private:
    TChessProblem* m_pProblem;
    TValue m_Saved{};
};

// A solve that reports nothing found so far and runs with one setting of its
// own (the defence callback, the solve mode): the found-so-far callback is off
// and the setting holds `value` for the scope; both come back afterwards.
template <auto Field> class TQuietSolveScope {
  public:
    using TValue = typename TProblemSettingScope<Field>::TValue;

    TQuietSolveScope(TChessProblem* problem, TValue value)
        : m_Setting(problem, value), m_Found(problem, nullptr) {}

  private:
    TProblemSettingScope<Field> m_Setting;
    TProblemSettingScope<&TChessProblem::m_pfnOnFoundSoFar> m_Found;
};

// The solve mode of a solve that must see every key move: all keys, on one thread.
constexpr uint8_t kAllKeysSolveMode = 2;

// The deleter of a search-data snapshot (CloneSearchDataState).
struct TSearchSnapshotFree {
    void operator()(TSearchData* snapshot) const { DestroySearchDataSnapshot(snapshot); }
};

} // namespace solve::played
