#include "platform/launcher.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <thread>

extern char** environ;

namespace platform {

bool IsLaunchableUrl(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8))
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    size_t hostStart = 0;
    if (lower.rfind("http://", 0) == 0)
        hostStart = 7;
    else if (lower.rfind("https://", 0) == 0)
        hostStart = 8;
    else
        return false;
    if (url.size() <= hostStart || url[hostStart] == '/') return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

namespace {
// Starts the program with one argument (no shell), in the folder when one is
// given, and reaps it in the background so it leaves no zombie.
bool SpawnWithArgument(const std::string& program, bool searchPath, const std::string& argument,
                       const std::string& directory) {
    std::string name = program, value = argument;
    char* argv[] = {name.data(), value.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    pid_t pid = 0;
    const int failed = searchPath ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ)
                                  : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}
} // namespace

bool LaunchUrlWithSystem(const std::string& url) {
    if (!IsLaunchableUrl(url)) return false;
    return SpawnWithArgument("xdg-open", true, url, std::string());
}

bool OpenFileInViewer(const std::string& path, const std::string& directory) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return SpawnWithArgument("xdg-open", true, path, directory);
}

bool StartOwnProgram(const std::string& argument, const std::string& directory) {
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return false;
    return SpawnWithArgument(std::string(self, size_t(length)), false, argument, directory);
}

} // namespace platform
