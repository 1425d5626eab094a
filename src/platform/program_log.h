// The program log "voruzIDI.log": one plain-text line per call, appended,
// stamped with the local time and the process id. Several threads may write
// at once; each line is written whole.
#pragma once
#include <string>

namespace platform {

// Folder of the program log ("." unless changed; tests point it elsewhere).
void SetProgramLogDirectory(const std::string& directory);
std::string ProgramLogPath();

// Appends "<time>, <pid>: <text>\n": with an argument, the format applied to
// that one string ("%s" in the format); without one, the format as it is.
// A file that cannot be opened loses the line without a trace.
void WriteGuiLog(const char* format, const char* argument = nullptr);

} // namespace platform
