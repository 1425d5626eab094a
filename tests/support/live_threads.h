// The live threads of a process as the system counts them (/proc/PID/status).
#pragma once
#include <fstream>
#include <string>

// `process` is a process id, or "self"; -1 when the process is gone.
inline int LiveThreadsOf(const std::string& process) {
    std::ifstream status("/proc/" + process + "/status");
    std::string key;
    while (status >> key)
        if (key == "Threads:") {
            int n = 0;
            status >> n;
            return n;
        }
    return -1;
}
