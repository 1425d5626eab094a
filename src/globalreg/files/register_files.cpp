#include "globalreg/files/register_files.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "globalreg/store/global_register.h"
#include "platform/files.h"
#include "platform/text_encoding.h"
#include "registers/block_compressor.h"
#include "services/options.h"

namespace {

std::mutex g_csFolders;
std::string g_sStartupFolder;
bool g_bStartupFolderSet = false;
std::map<std::string, bool> g_mapFolderExists;

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

const char* RegisterFileSuffix(int kind) {
    switch (kind) {
    case REGISTER_FILE_LZ4:
        return ".lz4";
    case REGISTER_FILE_PACKED_LZW:
        return ".packed.lzw";
    case REGISTER_FILE_PACKED_LZ4:
        return ".packed.lz4";
    default:
        return "";
    }
}

std::string RegisterStartupFolder() {
    std::lock_guard<std::mutex> guard(g_csFolders);
    if (!g_bStartupFolderSet) {
        std::error_code error;
        g_sStartupFolder = std::filesystem::current_path(error).string();
        if (error) g_sStartupFolder = ".";
        g_bStartupFolderSet = true;
    }
    return g_sStartupFolder;
}

void SetRegisterStartupFolder(const std::string& folder) {
    std::lock_guard<std::mutex> guard(g_csFolders);
    g_sStartupFolder = folder;
    g_bStartupFolderSet = true;
    g_mapFolderExists.clear();
}

bool RegisterFolderExists(const std::string& folder) {
    std::lock_guard<std::mutex> guard(g_csFolders);
    auto it = g_mapFolderExists.find(folder);
    if (it != g_mapFolderExists.end()) return it->second;
    const bool exists = platform::DirectoryExists(folder);
    g_mapFolderExists[folder] = exists;
    return exists;
}

void ClearRegisterFolderCache() {
    std::lock_guard<std::mutex> guard(g_csFolders);
    g_mapFolderExists.clear();
}

std::string GetRegisterFileBaseName(const std::string& typeText) {
    std::string name;
    int depth = 0;
    bool afterPlus = false;
    for (size_t i = 0; i < typeText.size(); ++i) {
        const char c = typeText[i];
        name += c;
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == '+') afterPlus = true;
        if (c >= 'a' && c <= 'z') {
            if (!afterPlus ? depth == 0 : (i > 0 && typeText[i - 1] == '+')) name += '_';
        }
    }
    return name;
}

bool ChangePackedSuffix(const std::string& path, bool lzw, std::string& out) {
    const char* suffix = lzw ? ".packed.lzw" : ".packed.lz4";
    if (path.find(".LZ4") != std::string::npos) {
        const size_t dot = path.rfind('.');
        if (dot == std::string::npos) return false;
        out = path.substr(0, dot) + suffix;
    } else {
        out = path + suffix;
    }
    return true;
}

std::string TGlobalRegister::GetRegisterFileName(int kind, bool details, bool underPrecalcPath) const {
    const std::string start = RegisterStartupFolder();
    const std::string suffix = RegisterFileSuffix(kind);
    if (!m_wsFileName.empty()) {
        std::string name = start + "/" + m_wsFileName;
        if (kind != REGISTER_FILE_PLAIN && !EndsWith(m_wsFileName, suffix)) name += "_SKIPTHIS";
        return name;
    }
    const std::string base = GetRegisterFileBaseName(m_sPosType);
    std::string folder;
    if (!m_setFixedSquares.empty()) {
        folder = start + "/CustomPrecalc/";
    } else {
        folder = start + "/Precalc/";
        if (underPrecalcPath) {
            if (PrecalcPath.empty()) return "";
            folder = platform::WideToUtf8(PrecalcPath) + "/";
        }
        const std::string sub =
            folder + std::to_string(m_sPosType.size() + 2) + "pieces" + (m_bHasPawns ? "+pawns" : "-pawns");
        if (RegisterFolderExists(sub)) folder = sub + "/";
    }
    return folder + base + ".precalc" + (details ? ".details" : "") + suffix;
}

std::string TGlobalRegister::GetMaxMateIndexesCacheFileName() const {
    return RegisterStartupFolder() + "/MaxMateIndexesCache/" + GetRegisterFileBaseName(m_sPosType) + ".idx";
}

bool ReadCompressedFile(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    std::string bytes;
    if (!platform::ReadFileBytes(path, bytes) || bytes.empty()) return false;
    return DecompressLZ4(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
}

bool WriteCompressedFile(const uint8_t* data, uint64_t size, const std::string& path) {
    std::vector<uint8_t> block;
    if (!CompressLZ4e(data, size, block) || block.empty()) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const size_t written = std::fwrite(block.data(), 1, block.size(), file);
    const bool closed = std::fclose(file) == 0;
    if (written != block.size() || !closed) {
        platform::RemoveFile(path);
        return false;
    }
    return true;
}
