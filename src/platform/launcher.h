// Opening web links in the user's browser. Only http and https addresses are
// ever handed on, as one argument to xdg-open started directly (no shell), so
// text from a problem file cannot run a command or open a local file.
#pragma once
#include <string>

namespace platform {

// "http://" or "https://" (any letter case) followed by a host, and no
// blanks or control characters anywhere.
bool IsLaunchableUrl(const std::string& url);

// Starts xdg-open with the address; false when the address is refused or the
// program cannot be started. Does not wait for the browser.
bool LaunchUrlWithSystem(const std::string& url);

// Opens a local file of the program's own (a help picture, the readme) in
// the desktop's viewer for its kind (xdg-open, started directly, in the
// folder given); false when the file is missing or nothing could start.
bool OpenFileInViewer(const std::string& path, const std::string& directory);
// Starts this program once more with one argument, in the folder given;
// true when it started. Does not wait for it.
bool StartOwnProgram(const std::string& argument, const std::string& directory);

} // namespace platform
