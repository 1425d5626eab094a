// collection_memory [sample.cp] [count] [folder]: writes a collection of
// `count` problems (default 20,000; the sample's problems over and over under
// new ids) into the folder (default /tmp), loads it back and reports the
// time of each step and the process's peak memory (VmHWM) before and after
// the load. An idle problem should cost a few kilobytes.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "problems/collection_file.h"
#include "problems/entry_writer.h"
#include "problems/problem.h"
#include "problems/problem_collection.h"

namespace {

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"); -1 when missing.
long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0) return std::atol(line.c_str() + key.size());
    return -1;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const std::string samplePath = argc > 1 ? argv[1] : "sample_problems.cp";
    const long count = argc > 2 ? std::atol(argv[2]) : 20000;
    const std::string folder = argc > 3 ? argv[3] : "/tmp";
    if (count < 1 || count > 2000000) {
        std::fprintf(stderr, "The count must be between 1 and 2000000.\n");
        return 2;
    }
    const std::string path = folder + "/collection_memory_" + std::to_string(getpid()) + ".cp";

    // The entries of the sample, written under new ids.
    std::vector<std::string> entries;
    {
        TProblemCollection sample;
        try {
            LoadProblemFile(samplePath, sample, false);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 2;
        }
        for (auto& [id, problem] : sample.m_mapProblems) {
            const uint32_t saved = problem->m_nId;
            problem->m_nId = 0;
            std::string text = ProblemEntryText(*problem, true);
            problem->m_nId = saved;
            entries.push_back(text.substr(text.find(' '))); // the entry without its id
        }
    }
    if (entries.empty()) {
        std::fprintf(stderr, "The sample holds no problem.\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    {
        std::ofstream file(path, std::ios::binary);
        file << "UTF-8\n";
        for (long i = 0; i < count; ++i)
            file << "\n" << (i + 1) << entries[size_t(i) % entries.size()];
        if (!file) {
            std::fprintf(stderr, "Cannot write %s.\n", path.c_str());
            return 2;
        }
    }
    const double writeSeconds = SecondsSince(start);
    const long before = StatusKb("VmHWM");

    start = std::chrono::steady_clock::now();
    TProblemCollection collection;
    try {
        LoadProblemFile(path, collection, false);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::remove(path.c_str());
        return 1;
    }
    const double loadSeconds = SecondsSince(start);
    const long after = StatusKb("VmHWM");
    std::remove(path.c_str());

    std::printf("problems loaded:    %zu\n", collection.m_mapProblems.size());
    std::printf("write time:         %.2f s\n", writeSeconds);
    std::printf("load time:          %.2f s\n", loadSeconds);
    std::printf("peak memory before: %.1f MB\n", before / 1024.0);
    std::printf("peak memory after:  %.1f MB\n", after / 1024.0);
    std::printf("per problem:        %.1f kB\n",
                double(after - before) / double(collection.m_mapProblems.size()));
    return collection.m_mapProblems.size() == size_t(count) ? 0 : 1;
}
