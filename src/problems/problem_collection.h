// The open collection of problems.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "problems/problem.h"

// The open collection: problems by id (the collection owns them) and the lock
// taken while problems are inserted.
struct TProblemCollection {
    std::map<uint32_t, std::unique_ptr<TChessProblem>> m_mapProblems;
    std::mutex m_csLock;
    std::string m_sPath;
    // Set when the last load stopped at an error: the map then holds only the
    // entries before it, and saving would drop the rest of the file.
    bool m_bLoadIncomplete = false;
    std::wstring m_sLoadError;
};
