// The File menu: opening, creating, saving, extending and thinning out the
// open collection, the question that every action leaving the current
// problem asks about its unsaved changes, the file dialogs and the import of
// another file's tag set.
#pragma once
#include <set>
#include <string>

namespace shell {

// What a save came to. Declined: the user chose not to write (the same
// position exists already, or the save dialog was cancelled); nothing was
// written and the changes stay unsaved.
enum class TSaveResult { Failed, Saved, Declined };

// Writes the collection to its path (through the save dialog when it has
// none), after asking when the current problem's position is another
// problem's too. Failures show "Error writing to file".
TSaveResult SaveProblemFile();
// Asks for a path, makes it the collection's and writes there; when nothing
// is written the collection keeps its old path.
TSaveResult SaveProblemFileAs();

// Results of AskToSaveChanges.
constexpr int kGoOn = 0;
constexpr int kCancelled = 1;
constexpr int kDiscarded = -1;
// Before an action leaves the current problem: nothing to save gives kGoOn;
// else asks Yes / No / Cancel (OK / Cancel with noDiscard, while the problem
// goes on being solved). Yes saves (kGoOn, or kCancelled when the save failed
// or was declined); No reverts the problem (kDiscarded when that removed a
// new problem and another one is current, else kGoOn); Cancel gives kCancelled.
int AskToSaveChanges(bool noDiscard);
// Puts the current problem back as last saved; a new problem is removed and
// the last one shown (true then).
bool RevertProblemChanges();

// Opens a collection: the path given, or one chosen in the open dialog (the
// save dialog for a new file, which gets the template). Stops the solves
// first when the user agrees. A file that gives no problem leaves one default
// problem without a path.
void OpenProblemFile(const std::string& path, bool newFile);
void NewProblemFile();
// Adds the problems of another file whose positions the collection lacks;
// lists those that differ only by their number of moves.
void AppendProblemsFromFile();
// Takes out the problems whose positions another file holds (never the current one).
void RemoveProblemsFoundInFile();
// Adds the tag names of another file's tag blocks to the collection's tag set.
void AppendTagSetFromFile();

// The common dialogs for an extension ("cp", ".tmpReg", "*"); "" when cancelled.
std::string ShowOpenFileDialog(const std::string& extension);
std::string ShowSaveFileDialog(const std::string& extension);

// Every tag name of the open collection (the tag box offers them).
extern std::set<std::wstring> CollectionTagSet;
void RebuildTagIndex();

// The window's title: the program's name and the path of the open file.
using TWindowTitleHook = void (*)(const std::string& path);
void SetWindowTitleHook(TWindowTitleHook hook);
void SetWindowTitlePath(const std::string& path);

} // namespace shell
