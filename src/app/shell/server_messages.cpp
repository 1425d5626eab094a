#include "app/shell/server_messages.h"

#include <cstdlib>
#include <mutex>

#include "app/shell/text_utilities.h"
#include "platform/http.h"
#include "platform/ini_file.h"
#include "platform/prompt.h"
#include "platform/text_encoding.h"
#include "problems/text_helpers.h"
#include "services/options.h"

namespace shell {

namespace {

std::mutex MessageIdLock;

// atoi without its overflow: leading blanks, sign, digits.
long long ReadNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (n < 10000000000LL) n = n * 10 + (text[i] - '0');
    return negative ? -n : n;
}

} // namespace

bool AnnouncementVersionMatches(const std::string& target) {
    if (target == "*" || target == "ANY" || target == "ALL") return true;
    const std::vector<std::string> parts = SplitString(target, ".");
    if (parts.size() != 2 && parts.size() != 3) return false;
    const long long major = ReadNumber(parts[0]), minor = ReadNumber(parts[1]);
    const long long patch = parts.size() == 3 ? ReadNumber(parts[2]) : 0;
    if (major != kProgramVersionMajor) return major > kProgramVersionMajor;
    if (minor != kProgramVersionMinor) return minor > kProgramVersionMinor;
    return patch >= kProgramVersionPatch;
}

uint32_t ProcessServerMessageLine(const std::string& line, uint32_t lastId) {
    std::vector<std::string> fields = SplitString(line, ";");
    if (fields.size() != 4) return 0;
    for (std::string& f : fields)
        f = TrimSpaces(f);
    fields[1] = ToUpperAscii(fields[1]);
    fields[2] = ToUpperAscii(fields[2]);
    const long long id = ReadNumber(fields[0]);
    if (id <= 0 || id > 0xFFFFFFFFLL || uint32_t(id) <= lastId) return 0;
    if (!AnnouncementVersionMatches(fields[1])) return 0;
    // The text comes in the legacy code page; the services take UTF-8.
    platform::ShowMessageBox("Message received from " + GetMessageServer().m_sHost,
                             platform::WideToUtf8(ToWide(fields[3])), platform::MessageKind::Information);
    return uint32_t(id);
}

void ProcessServerMessages(const std::string& page, const std::string& iniPath) {
    uint32_t lastId = 0;
    {
        std::lock_guard<std::mutex> lock(MessageIdLock);
        lastId = uint32_t(platform::ReadIniInt(iniPath, "chess", "LastProcessedMsgId", 0));
    }
    for (const std::string& raw : SplitString(page, "\n")) {
        const std::string line = TrimSpaces(raw);
        if (line.empty() || line.compare(0, 2, "//") == 0) continue;
        if (const uint32_t id = ProcessServerMessageLine(line, lastId)) {
            std::lock_guard<std::mutex> lock(MessageIdLock);
            WriteOptionsKey(iniPath, "LastProcessedMsgId", std::to_string(id));
            LastProcessedMsgId = id;
            return;
        }
    }
}

void FetchServerMessages(const std::string& iniPath) {
    const TServerSetting server = GetMessageServer();
    platform::HTTPConnect connection(server.m_sHost, server.m_nPort, server.m_Timeouts);
    if (!connection.IsConnected()) return;
    ProcessServerMessages(connection.GetHTMLPage("cfg/config.cfg"), iniPath);
}

} // namespace shell
