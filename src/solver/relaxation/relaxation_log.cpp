#include "solver/relaxation/relaxation_log.h"

#include <cstdio>
#include <mutex>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "platform/system.h"
#include "problems/special_heuristics_names.h"
#include "services/options.h"

namespace {
// Serialises the writers of all solves, from building the texts to closing the file.
std::mutex g_csRelaxationLog;
std::string g_sRelaxationLogDirectory = ".";
} // namespace

void SetRelaxationLogDirectory(const std::string& directory) {
    std::lock_guard lock(g_csRelaxationLog);
    g_sRelaxationLogDirectory = directory.empty() ? std::string(".") : directory;
}

void LogRelaxSpecialHeuristics(const TChessboard& node, bool before) {
    if (!TryRelaxSpecialHeuristicsLog.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(g_csRelaxationLog);
    const std::string heuristics = GetSpecialHeuristicsText(node);
    const platform::LocalTime t = platform::GetLocalTime();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    const int threadNo = node.m_pSearchData ? node.m_pSearchData->m_shThreadNo : 0;
    const std::string path = g_sRelaxationLogDirectory + "/TryRelaxSpecialHeuristics.log";
    FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return;
    std::fprintf(f, "%s %s th=%d %s\n", stamp, before ? "BEFORE" : "AFTER ", threadNo, heuristics.c_str());
    std::fclose(f);
}
