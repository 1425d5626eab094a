// Announcements from the program's web server, fetched once at start-up:
// the first one newer than the last shown and meant for this version is
// shown, and its id is remembered in the options file.
#pragma once
#include <cstdint>
#include <string>

namespace shell {

// This program's version, against which the announcements' targets are compared.
constexpr int kProgramVersionMajor = 7;
constexpr int kProgramVersionMinor = 3;
constexpr int kProgramVersionPatch = 0;

// "*", "ANY", "ALL" (any case), or a version of two or three numbers that is
// not older than this program's.
bool AnnouncementVersionMatches(const std::string& target);

// One line "id;version;x;text": shows the text when the id is above lastId
// and the version matches, and returns the id; 0 otherwise.
uint32_t ProcessServerMessageLine(const std::string& line, uint32_t lastId);

// The whole page: shows at most one announcement and stores its id as
// LastProcessedMsgId in the options file at iniPath.
void ProcessServerMessages(const std::string& page, const std::string& iniPath);

// Fetches "cfg/config.cfg" from the message server of the settings and
// processes it; nothing is sent when no server is set.
void FetchServerMessages(const std::string& iniPath);

} // namespace shell
