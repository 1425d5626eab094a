// What a solve run inside another analysis changes for its time and puts back
// on every way out: the problem's settings it borrows and the search data's
// state it snapshots.
#pragma once
#include <memory>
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

// The state of a search data as the scope found it comes back on every way
// out. Restore() puts it back at once (its failure reaches the caller); a
// scope left without it, by an exception among others, puts it back on its
// own. Without search data it does nothing.
class TSearchStateScope {
  public:
    explicit TSearchStateScope(TSearchData* data)
        : m_pData(data), m_pSaved(data ? CloneSearchDataState(*data) : nullptr) {}
    ~TSearchStateScope() {
        try {
            Restore();
        } catch (...) {
            // Only an exception already on its way out gets here: it is the one to report.
        }
    }
    TSearchStateScope(const TSearchStateScope&) = delete;
    TSearchStateScope& operator=(const TSearchStateScope&) = delete;

    void Restore() {
        if (!m_pData || !m_pSaved) return;
        std::unique_ptr<TSearchData, TSearchSnapshotFree> saved = std::move(m_pSaved);
        CopySearchDataState(*m_pData, *saved);
    }

  private:
    TSearchData* m_pData;
    std::unique_ptr<TSearchData, TSearchSnapshotFree> m_pSaved;
};

// A node and its search data's state come back as the scope found them, on
// every way out (the node first, then the state).
class TNodeStateScope {
  public:
    explicit TNodeStateScope(TChessboard& node) : m_Node(node), m_Saved(node), m_State(node.m_pSearchData) {}
    ~TNodeStateScope() {
        if (m_bRestored) return;
        m_Node = m_Saved;
    }
    TNodeStateScope(const TNodeStateScope&) = delete;
    TNodeStateScope& operator=(const TNodeStateScope&) = delete;

    void Restore() {
        m_Node = m_Saved;
        m_bRestored = true;
        m_State.Restore();
    }

  private:
    TChessboard& m_Node;
    const TChessboard m_Saved;
    bool m_bRestored = false;
    TSearchStateScope m_State; // a member: it goes after the destructor's body has put the node back
};

} // namespace solve::played
