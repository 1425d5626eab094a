// save_kill [kills] [problems] [sample.cp] [folder]: kills collection saves
// with SIGKILL and checks what each kill leaves at the collection's path.
// A child process saves a collection of `problems` entries (default 20,000,
// about 3 MB: the sample's problems over and over under new ids), in turn
// with and without its last problem, until it is killed: half of the kills
// (default 200 in all) at a random moment, half as soon as the save's
// temporary file appears. After each kill the path must hold a whole file,
// byte for byte one of the two texts; the next save must leave no temporary
// behind. Prints the counts; exit status 1 when a kill left anything else.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "platform/files.h"
#include "problems/collection_file.h"
#include "problems/entry_writer.h"
#include "problems/problem.h"
#include "problems/problem_collection.h"

namespace {

// The temporaries beside the collection (its name followed by ".tmp").
std::set<std::string> Temporaries(const std::string& folder, const std::string& name) {
    std::set<std::string> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().filename().string().rfind(name + ".tmp", 0) == 0) found.insert(entry.path().string());
    return found;
}

int CountTemporaries(const std::string& folder, const std::string& name) {
    return int(Temporaries(folder, name).size());
}

// Whether a temporary not among `before` has appeared.
bool NewTemporary(const std::string& folder, const std::string& name, const std::set<std::string>& before) {
    for (const std::string& t : Temporaries(folder, name))
        if (!before.count(t)) return true;
    return false;
}

// A long collection: the sample's entries under the ids 1 ... count.
bool MakeCollection(const std::string& samplePath, long count, TProblemCollection& out) {
    TProblemCollection sample;
    try {
        LoadProblemFile(samplePath, sample, false);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
    if (sample.m_mapProblems.empty()) return false;
    std::string text = "UTF-8\n";
    long id = 0;
    while (id < count)
        for (auto& [sampleId, problem] : sample.m_mapProblems) {
            if (id == count) break;
            const uint32_t saved = problem->m_nId;
            problem->m_nId = uint32_t(++id);
            text += "\n" + ProblemEntryText(*problem, true);
            problem->m_nId = saved;
        }
    try {
        LoadProblemText(text, "collection", out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const long kills = argc > 1 ? std::atol(argv[1]) : 200;
    const long count = argc > 2 ? std::atol(argv[2]) : 20000;
    const std::string samplePath = argc > 3 ? argv[3] : BRENVOLT_SOURCE_DIR "/sample_problems.cp";
    const std::string folder =
        argc > 4 ? argv[4] : (std::filesystem::temp_directory_path() / ("save_kill_" + std::to_string(getpid()))).string();
    if (kills < 1 || count < 2 || count > 2000000) {
        std::fprintf(stderr, "Usage: save_kill [kills >= 1] [problems 2-2000000] [sample.cp] [folder]\n");
        return 2;
    }
    std::filesystem::create_directories(folder);
    const std::string name = "collection.cp";
    const std::string path = folder + "/" + name;

    TProblemCollection whole, shorter;
    {
        // The loader's line per problem is not this tool's output.
        std::fflush(stderr);
        const int kept = dup(2);
        std::FILE* null = std::freopen("/dev/null", "w", stderr);
        const bool made = MakeCollection(samplePath, count, whole) && MakeCollection(samplePath, count - 1, shorter);
        std::fflush(stderr);
        if (null) dup2(kept, 2);
        close(kept);
        if (!made) {
            std::fprintf(stderr, "Cannot read the sample %s.\n", samplePath.c_str());
            return 2;
        }
    }
    const std::string wholeText = CollectionFileText(whole, true);
    const std::string shorterText = CollectionFileText(shorter, true);
    // The random kills fall anywhere in two saves.
    const auto before = std::chrono::steady_clock::now();
    WriteProblemFile(path, whole);
    const long long saveMicros = std::max<long long>(
        1000, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before).count());

    std::mt19937 random(12345);
    long missing = 0, partial = 0, left = 0, leftAfterNextSave = 0;
    const auto started = std::chrono::steady_clock::now();
    for (long k = 0; k < kills; ++k) {
        std::fflush(nullptr);
        const std::set<std::string> before = Temporaries(folder, name);
        const pid_t child = fork();
        if (child < 0) {
            std::perror("fork");
            return 2;
        }
        if (child == 0) {
            for (bool flip = true;; flip = !flip) WriteProblemFile(path, flip ? shorter : whole);
        }
        if (k % 2 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % uint64_t(2 * saveMicros)));
        } else {
            // Until the temporary of a save is there: the kill meets a write in progress.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!NewTemporary(folder, name, before) && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        std::string bytes;
        if (!platform::FileExists(path)) {
            ++missing;
            std::printf("kill %ld: no file at the path\n", k + 1);
        } else if (!platform::ReadFileBytes(path, bytes) || (bytes != wholeText && bytes != shorterText)) {
            ++partial;
            std::printf("kill %ld: the path holds %zu bytes, neither text\n", k + 1, bytes.size());
        }
        left += CountTemporaries(folder, name);
        // The next save starts from whatever the kill left.
        if (!platform::FileExists(path)) WriteProblemFile(path, whole);
        WriteProblemFile(path, whole);
        leftAfterNextSave += CountTemporaries(folder, name);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::error_code ec;
    if (argc <= 4) std::filesystem::remove_all(folder, ec);

    std::printf("file size:                     %zu bytes (a save %.0f ms)\n", wholeText.size(), saveMicros / 1000.0);
    std::printf("kills:                         %ld (%.1f s)\n", kills, seconds);
    std::printf("no file at the path:           %ld\n", missing);
    std::printf("a file of neither text:        %ld\n", partial);
    std::printf("temporaries left by the kills: %ld\n", left);
    std::printf("left after the next save:      %ld\n", leftAfterNextSave);
    return missing || partial || leftAfterNextSave ? 1 : 0;
}
