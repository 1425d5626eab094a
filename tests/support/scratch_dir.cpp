#include "support/scratch_dir.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    static std::atomic<unsigned> counter{0};
    fs::path base = fs::temp_directory_path() / ("brenvolt_test_" + std::to_string(getpid()) + "_" +
                                                 std::to_string(counter.fetch_add(1)));
    fs::create_directories(base);
    m_sPath = base.string();
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::remove_all(m_sPath, ec);
}

std::string ScratchDir::Listing() const {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(m_sPath)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string text;
    for (auto& n : names) text += (text.empty() ? "" : " ") + n;
    return text;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
