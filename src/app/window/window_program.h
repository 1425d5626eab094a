// The window program: start-up in its fixed order, the start-up thread that
// opens the first collection and readies the menus, the main loop's poll of
// the open file, and the orderly end.
#pragma once
#include <QString>
#include <string>
#include <vector>

namespace window {

class TMainWindow;

struct TWindowOptions {
    std::string m_sCommandLine; // the collection to open; empty: the default file
    QString m_sSmokePng;        // when set: save the first complete paint there and quit
    QString m_sWriteAssets;     // when set: write the board pictures into this folder and quit
    bool m_bHelp = false;       // print the usage and quit
};

// The command line after the program's name: the options, and the one word
// that is none as the collection to open ("--" ends the options). False, with
// `error` set, for an option the program does not know, one without its
// value, or a second file name.
bool ParseWindowCommandLine(const std::vector<std::string>& args, TWindowOptions& options, std::string& error);
// The arguments without Qt's own options and their values (-platform NAME,
// -style=NAME, -reverse and the like, with one dash or two), as the program's
// own parse sees them once Qt has taken its own. Words after "--" stay.
std::vector<std::string> WithoutQtOptions(const std::vector<std::string>& args);
// The text --help prints.
std::string WindowUsage();

// The steps of the start-up thread for the window given, in order; the
// window thread must keep running events meanwhile (it paints the waiting
// screen while the collection loads).
void StartupThreadProc(TMainWindow* window, const std::string& commandLine);

// The main loop's look at the open file: a change reported by its watch is
// offered for reload (or warned about) unless something reads the collection
// or a box, dialog, menu or edit box waits for the user (and not before the start-up
// thread has read the first collection).
void PollOpenFileChange();
// With on, the open file's watch posts that look to the window thread as
// soon as it sees the file finished, without waiting for another event.
void SetOpenFileChangePosting(bool on);

// The whole program; returns its exit code.
int RunWindowProgram(int argc, char** argv);

} // namespace window
