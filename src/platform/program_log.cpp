#include "platform/program_log.h"

#include <cstdio>
#include <mutex>

#include "platform/system.h"

namespace platform {

namespace {
std::mutex g_csProgramLog;
std::string g_sProgramLogDirectory = ".";
} // namespace

void SetProgramLogDirectory(const std::string& directory) {
    std::lock_guard lock(g_csProgramLog);
    g_sProgramLogDirectory = directory.empty() ? std::string(".") : directory;
}

std::string ProgramLogPath() {
    std::lock_guard lock(g_csProgramLog);
    return g_sProgramLogDirectory + "/voruzIDI.log";
}

void WriteGuiLog(const char* format, const char* argument) {
    if (!format) return;
    const std::string stamp = FormatLocalTime("%Y-%m-%d %H:%M:%S");
    std::string text;
    if (argument) {
        // The format is the program's own text with at most one "%s".
        const int needed = std::snprintf(nullptr, 0, format, argument);
        if (needed < 0) return;
        text.resize(size_t(needed) + 1);
        std::snprintf(text.data(), text.size(), format, argument);
        text.resize(size_t(needed));
    } else {
        text = format;
    }
    const std::string path = ProgramLogPath();
    std::lock_guard lock(g_csProgramLog);
    FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return;
    std::fprintf(f, "%s, %u: %s\n", stamp.c_str(), unsigned(CurrentProcessId()), text.c_str());
    std::fclose(f);
}

} // namespace platform
