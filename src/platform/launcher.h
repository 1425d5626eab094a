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

} // namespace platform
