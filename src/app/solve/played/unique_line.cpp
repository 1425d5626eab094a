#include "app/solve/played/unique_line.h"

#include <memory>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "problems/problem.h"
#include "solver/root/root_driver.h"

namespace solve {

namespace {

// All keys on one thread: the test must see every key move to know whether it is unique.
constexpr uint8_t kUniqueLineSolveMode = 2;

struct TUniqueLineSnapshotFree {
    void operator()(TSearchData* snapshot) const { DestroySearchDataSnapshot(snapshot); }
};

// Puts the problem's solve mode and found-so-far callback back on every way out.
class TUniqueLineProblemGuard {
  public:
    explicit TUniqueLineProblemGuard(TChessProblem* problem) : m_pProblem(problem) {
        if (!m_pProblem) return;
        m_nSolveMode = m_pProblem->m_nSolveMode;
        m_pfnFound = m_pProblem->m_pfnOnFoundSoFar;
        m_pProblem->m_nSolveMode = kUniqueLineSolveMode;
        m_pProblem->m_pfnOnFoundSoFar = nullptr;
    }
    ~TUniqueLineProblemGuard() {
        if (!m_pProblem) return;
        m_pProblem->m_pfnOnFoundSoFar = m_pfnFound;
        m_pProblem->m_nSolveMode = m_nSolveMode;
    }
    TUniqueLineProblemGuard(const TUniqueLineProblemGuard&) = delete;
    TUniqueLineProblemGuard& operator=(const TUniqueLineProblemGuard&) = delete;

  private:
    TChessProblem* m_pProblem;
    uint8_t m_nSolveMode = 0;
    TKeyMoveCallback m_pfnFound = nullptr;
};

bool BlackRepliesGiveUniqueLine(TChessboard& node) {
    // With no white turn left after Black's reply there is no key move to count.
    if (node.m_nPlies < 2) return false;
    TMove replies[256];
    const int count = GenerateBlackReplies(node, replies);
    TMoveList keys;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = replies[i];
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) continue;
        // White can no longer win after this reply: the line is not forced at all.
        if (uint8_t(made) & 0x80) return false;
        keys.clear();
        if (StartSolving(&child, child.m_nPlies, &keys, 0, false, false, false, true, 1) == 0) continue;
        if (keys.size() != 1) continue;
        if (child.m_nPlies == 1) return true;
        const TMove key = keys[0];
        if (KeyLeadsToUniqueLine(child, key)) return true;
    }
    return false;
}

} // namespace

bool KeyLeadsToUniqueLine(TChessboard& node, const TMove& key) {
    TUniqueLineProblemGuard guard(node.m_pProblem);
    TChessboard& child = ChildOnNextRecord(node);
    TMove move = key;
    if (!MakeWhiteMove(child, move)) return false;
    return BlackCanForceUniqueLine(child);
}

bool BlackCanForceUniqueLine(TChessboard& node) {
    std::unique_ptr<TSearchData, TUniqueLineSnapshotFree> saved;
    if (node.m_pSearchData) saved.reset(CloneSearchDataState(*node.m_pSearchData));
    const bool result = BlackRepliesGiveUniqueLine(node);
    if (saved) CopySearchDataState(*node.m_pSearchData, *saved);
    return result;
}

} // namespace solve
