#include "app/shell/commands/redo_lists.h"

#include "app/shell/window_state.h"

namespace shell {

std::map<uint32_t, std::vector<TRedoEntry>> RedoMoveLists;
std::recursive_mutex RedoListsLock;

namespace {
std::map<uint32_t, std::vector<TRedoEntry>> g_SavedRedoMoveLists;
uint32_t RedoListOwner(int problemId) { return problemId < 0 ? CurrentProblemId.load() : uint32_t(problemId); }
} // namespace

void ConsumeRedoMove(const TMove& move, int problemId) {
    std::lock_guard<std::recursive_mutex> lock(RedoListsLock);
    auto it = RedoMoveLists.find(RedoListOwner(problemId));
    if (it == RedoMoveLists.end() || it->second.empty()) return;
    const TMove& next = it->second.back().m_Move;
    if (next.from == move.from && next.to == move.to && next.Kind() == move.Kind())
        it->second.pop_back();
    else
        it->second.clear();
}

void ClearRedoList(int problemId) {
    std::lock_guard<std::recursive_mutex> lock(RedoListsLock);
    RedoMoveLists.erase(RedoListOwner(problemId));
}

void ClearAllRedoLists() {
    std::lock_guard<std::recursive_mutex> lock(RedoListsLock);
    RedoMoveLists.clear();
}

bool HasRedoMoves(uint32_t problemId) {
    std::lock_guard<std::recursive_mutex> lock(RedoListsLock);
    auto it = RedoMoveLists.find(problemId);
    return it != RedoMoveLists.end() && !it->second.empty();
}

void SaveRedoListsBeforeMoveList() {
    std::lock_guard<std::recursive_mutex> lock(RedoListsLock);
    g_SavedRedoMoveLists = RedoMoveLists;
}

void RestoreSavedRedoList(uint32_t problemId) {
    std::lock_guard<std::recursive_mutex> lock(RedoListsLock);
    auto it = g_SavedRedoMoveLists.find(problemId);
    if (it == g_SavedRedoMoveLists.end() || it->second.empty())
        RedoMoveLists.erase(problemId);
    else
        RedoMoveLists[problemId] = it->second;
}

} // namespace shell
