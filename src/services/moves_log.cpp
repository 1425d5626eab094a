#include "services/moves_log.h"

#include <cstdio>
#include <mutex>

#include "chess/board/board.h"
#include "chess/board/position_id.h"
#include "chess/board/search_data.h"
#include "platform/threads.h"
#include "problems/problem.h" // Calls up: a log line names the problem of its node.
#include "problems/special_heuristics_names.h" // Calls up: a log line names the heuristics of its node.

namespace {

// Taken around every line, so that lines of threads sharing a file never mix.
platform::CriticalSection g_csMovesLog(1000);
std::string g_strMovesLogDirectory = ".";

// The position identifier as text; a board the identifier cannot encode
// gives "?" (a log line must never end the search).
std::string PositionIdText(const TChessboard& node) {
    try {
        TChessboardId id;
        SetFromChessboard(id, node.m_aBoard);
        return ToAlphanum6(id);
    } catch (const ChessException&) {
        return "?";
    }
}

bool LogSilenced(const TSearchData& data) { return data.m_nQuickerMateNesting || data.m_nHeuristicsTestNesting; }

void WriteTabs(FILE* f, int count) {
    for (int i = 0; i < count; ++i) std::fputc('\t', f);
}

} // namespace

void SetMovesLogDirectory(const std::string& directory) {
    std::scoped_lock lock(g_csMovesLog);
    g_strMovesLogDirectory = directory.empty() ? "." : directory;
}

std::string MovesLogFileName(int problemId, int threadNo) {
    char name[96];
    std::snprintf(name, sizeof name, "/MovesLogger_problem%d_thread%d.log", problemId, threadNo);
    return g_strMovesLogDirectory + name;
}

std::string MoveTreeFileName(int problemId) {
    std::scoped_lock lock(g_csMovesLog);
    return g_strMovesLogDirectory + "/P" + std::to_string(problemId) + ".log";
}

void MovesLogger(TSearchData& data) {
    std::scoped_lock lock(g_csMovesLog);
    if (data.m_pMovesLog && data.m_nMovesLogThreadNo == int32_t(data.m_shThreadNo)) return;
    bool replaced = data.m_pMovesLog != nullptr;
    int problemId = 0;
    if (data.m_pOwnerNode && data.m_pOwnerNode->m_pProblem) problemId = int(data.m_pOwnerNode->m_pProblem->m_nId);
    std::string name = MovesLogFileName(problemId, data.m_shThreadNo);
    // A file inherited from another search data stays open: it is that one's.
    // One this search data opened itself for another ordinal would be lost, so it is closed.
    if (data.m_bOwnsMovesLog && data.m_pMovesLog) std::fclose(data.m_pMovesLog);
    data.m_nMovesLogThreadNo = data.m_shThreadNo;
    data.m_pMovesLog = std::fopen(name.c_str(), "a");
    data.m_bOwnsMovesLog = data.m_pMovesLog != nullptr;
    if (!data.m_pMovesLog) return;
    std::fprintf(data.m_pMovesLog, "%s\n", std::string(52, '-').c_str());
    if (replaced) std::fprintf(data.m_pMovesLog, "NextMultithreadingLevel analysis...\n");
}

void LogMoveLine(const TChessboard& node, const TMove& move, bool logNodeMove) {
    TSearchData& data = *node.m_pSearchData;
    if (LogSilenced(data)) return;
    std::scoped_lock lock(g_csMovesLog);
    uint16_t played = uint16_t(node.m_nRootPlies - node.m_nPlies);
    uint16_t p = logNodeMove ? uint16_t(played - 1) : played;
    if (p > 600) return;
    if (!data.m_pMovesLog || data.m_nMovesLogThreadNo != int32_t(data.m_shThreadNo)) MovesLogger(data);
    FILE* f = data.m_pMovesLog;
    if (!f) return;
    WriteTabs(f, logNodeMove ? played : played + 1);
    char number[32];
    if (p % 2 == 0)
        std::snprintf(number, sizeof number, "%d.", p / 2 + 1);
    else
        std::snprintf(number, sizeof number, "%d ... ", p / 2 + 1);
    if (!logNodeMove) {
        std::fprintf(f, "%s%c%d-%c%d\n", number, 'a' + move.from % 8, move.from / 8 + 1, 'a' + move.to % 8,
                     move.to / 8 + 1);
        return;
    }
    char moveText[8] = {};
    LastMoveToText(node, moveText);
    std::string id = PositionIdText(node);
    if (p != 0) {
        std::fprintf(f, "%s%s %s\n", number, moveText, id.c_str());
        return;
    }
    std::string pass;
    if (node.m_nRelaxStage == 1) {
        std::string heuristics = GetSpecialHeuristicsText(node);
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "1%c Heur=%d HeurParams=%d ", 'a' + data.m_nRelaxationCount,
                      int32_t(node.m_nHeuristics), int32_t(node.m_nSubproblemKey));
        pass = buffer + heuristics;
    } else {
        pass = std::to_string(node.m_nRelaxStage);
    }
    std::fprintf(f, "%s%s %s Pass %s\n", number, moveText, id.c_str(), pass.c_str());
}

void LogText(const TChessboard& node, const char* text) {
    TSearchData& data = *node.m_pSearchData;
    if (LogSilenced(data)) return;
    std::scoped_lock lock(g_csMovesLog);
    uint16_t played = uint16_t(node.m_nRootPlies - node.m_nPlies);
    if (uint16_t(played - 1) > 600 || !data.m_pMovesLog) return;
    WriteTabs(data.m_pMovesLog, played);
    std::fprintf(data.m_pMovesLog, "%s\n", text);
}

void LogMoveResult(const TChessboard& node, int result) {
    TSearchData& data = *node.m_pSearchData;
    if (LogSilenced(data)) return;
    std::scoped_lock lock(g_csMovesLog);
    uint16_t played = uint16_t(node.m_nRootPlies - node.m_nPlies);
    uint16_t p = uint16_t(played - 1);
    FILE* f = data.m_pMovesLog;
    if (p > 600 || !f) return;
    WriteTabs(f, played);
    const char* separator = p % 2 == 0 ? "." : " ...";
    char text[64];
    const char* kind;
    // Callers pass the result either signed or as its byte (255 for -1).
    result = int8_t(result);
    switch (result) {
    case 1: kind = "mate"; break;
    case 0: kind = "no mate"; break;
    case -3: kind = "position repetition"; break;
    case -4: kind = "end of FindForcedMate depth"; break;
    case -1: kind = "doubtful"; break;
    default: kind = "result error"; break;
    }
    std::snprintf(text, sizeof text, "%d%s%s", p / 2 + 1, separator, kind);
    if (result != -1) {
        std::fprintf(f, "%s\n", text);
        return;
    }
    int32_t reason = data.m_nDoubtfulReason;
    if (reason == 0 || reason == -1)
        std::fprintf(f, "%s (%d (temp.reg.))\n", text, reason);
    else if (reason >= -32 && reason <= -2)
        std::fprintf(f, "%s/impossible (%d)\n", text, reason);
    else
        std::fprintf(f, "%s (%s)\n", text, GetSpecialHeuristicName(uint32_t(reason)));
}

TMoveTreeNode* TMoveTreeNode::AddTemporaryRegisterMarker() { return AddChild(9, 9); }

TMoveTreeNode* TMoveTreeNode::AddChild(uint8_t from, uint8_t to) {
    auto* child = new TMoveTreeNode(from, to);
    m_vChildren.push_back(child);
    return child;
}

void TMoveTreeNode::ClearChildren() {
    for (TMoveTreeNode* child : m_vChildren) delete child;
    m_vChildren.clear();
}

namespace {

void WriteTreeNode(FILE* f, const TMoveTreeNode& node, int depth) {
    if (node.IsRoot()) {
        for (const TMoveTreeNode* child : node.m_vChildren) WriteTreeNode(f, *child, depth);
        return;
    }
    WriteTabs(f, depth);
    if (node.IsMarker()) {
        std::fprintf(f, "From temporary register\n");
        return;
    }
    const TMove& m = node.m_Move;
    std::fprintf(f, "%c%d-%c%d\n", 'a' + m.from % 8, m.from / 8 + 1, 'a' + m.to % 8, m.to / 8 + 1);
    for (const TMoveTreeNode* child : node.m_vChildren) WriteTreeNode(f, *child, depth + 1);
}

} // namespace

void WriteMoveTree(const TMoveTreeNode& root, const std::string& path) {
    if (root.m_vChildren.empty()) return;
    FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return;
    std::fprintf(f, "%s\n", std::string(58, '-').c_str());
    WriteTreeNode(f, root, 0);
    std::fclose(f);
}
