// Variants, tags, the description and the move comments of the current
// problem as the window edits them: the small editors that open over the
// main window (variant-name, tag and problem-number combo boxes, the
// description and comment edit boxes), storing, renaming and removing
// variants, showing a variant on the board at once or move by move, and the
// entries of the variant menu. The window makes the widgets; the logic here
// needs no Qt. Window thread only, except the animation thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/shell/commands/open_boxes.h"
#include "problems/variants.h"

struct TChessboard;

namespace shell {

// The window's part of the editors: it makes the widget of a box over the
// line the box edits, gives it the focus, tells its text and closes it.
// Without one installed (the console, tests) the boxes exist only as state.
class IEditorWidgets {
  public:
    virtual ~IEditorWidgets() = default;
    // A combo box with its items, the edit text (selected whole) and the item
    // chosen (-1 none).
    virtual void OpenComboBox(TEditBox box, const std::vector<std::wstring>& items, const std::wstring& editText,
                              int selected) = 0;
    virtual void OpenEditBox(TEditBox box, const std::wstring& text) = 0;
    virtual std::wstring BoxText(TEditBox box) = 0;
    virtual void CloseBox(TEditBox box) = 0;
};
void SetEditorWidgets(IEditorWidgets* widgets);

// What the variant-name box is for.
enum : int { kVariantSave = 0, kVariantShow = 1, kVariantAnimate = 2, kVariantRemove = 3, kVariantRename = 4 };
extern int VariantComboPurpose;
// The variant that purpose 4 renames (the variant menu sets it).
extern TProblemVariant* VariantToRename;
// The entry whose comment the comment box edits (the move menu or command 176 sets it).
extern TVariantMove* EditedCommentEntry;
// A "]" was taken out of the comment being typed.
extern bool bCommentBracketRemoved;
extern bool bTagComboRemoves;
extern std::atomic<bool> bNumberComboOpen;
// Animation: set by command 278; displays of a variant in progress.
extern std::atomic<bool> bStopAnimation;
extern std::atomic<int> VariantDisplayCount;

// Command 270: the moves played become the main variant.
void SaveMainVariant();
// The moves played from the start to the shown board, with the comments of
// the main variant (or the best agreeing one) where they agree.
void BuildVariantFromPlayedMoves(TProblemVariant& variant);
// Stores the variant under its name after asking before it replaces another
// one; false when identical or declined.
bool StoreVariant(const TProblemVariant& variant);
// Names, entry counts and, entry by entry, the moves and comments (not texts).
bool VariantsEqual(const TProblemVariant& a, const TProblemVariant& b);
// Optionally the names, then the entry counts and every entry's text and comment.
bool VariantEquals(const TProblemVariant& a, const TProblemVariant& b, bool compareNames);
// The comment of the entry played at the board (root plies - plies left), or empty.
void GetVariantComment(const std::vector<TVariantMove>& entries, int rootPlies, int plies, std::wstring& text);
// A variant's entries, one per ply from the start position.
const std::vector<TVariantMove>& GetVariantMoves(const TProblemVariant& variant);

// Shows the current problem's main variant (unless always: only from the
// start position with nothing to redo); false when a stored move is invalid.
bool DisplayMainVariant(bool always, bool takeBack, bool animate, bool clearProgress);
// Plays the variant from the start position; takeBack leaves the start
// position shown with the variant's moves waiting on the redo list.
bool ShowVariant(const TProblemVariant& variant, bool takeBack, bool animate, bool clearProgress);
// Commands 275 (main variant) and purpose 2: the variant played move by
// move on a thread of its own until its end, command 278 or another problem.
void StartMainVariantAnimation();
void StartVariantAnimation(const TProblemVariant& variant);
// Waits for the animation thread (before a new one starts, and at exit).
void JoinAnimationThread();

// The combo boxes.
void ShowVariantNameCombo();
std::vector<std::wstring> FillVariantNameCombo(std::wstring& editText);
void CommitVariantNameCombo();
void CloseVariantNameCombo();
void ShowTagCombo(bool remove);
std::vector<std::wstring> FillTagCombo(bool remove);
void CommitTagCombo();
void CloseTagCombo();
void ShowProblemNumberCombo(bool longForm);
std::vector<std::wstring> FillProblemNumberCombo(bool longForm, int& selected);
// An item of the number box was chosen (notification 1 moving, 9 final).
void GoToSelectedProblemNumber(int notification, const std::wstring& itemText);
void GoToTypedProblemNumber();
void CloseProblemNumberCombo();

// The edit boxes: the text goes into the problem while it is typed; closing
// keeps it (recording an undo step when it changed) or, cancelled, puts
// back what the box found.
void ShowDescriptionEdit();
void UpdateDescriptionFromEdit(const std::wstring& text);
void CloseDescriptionEdit(bool cancel);
// Command 176: the comment of the last move played, when it belongs to a variant.
void EditCommentOfLastMove();
void ShowCommentEdit();
void UpdateCommentFromEdit(const std::wstring& text);
void CloseCommentEdit(bool cancel);
// Closes the description and comment boxes without their close handlers: the
// problem keeps the text it has and records no undo step (after a save or a
// revert, whose problem a later close must not change).
void DropTextEditBoxes();

// The variant menu (ids 1900 + k): the variant's name and either an empty
// text (the whole variant) or the clicked move's number ("3. ", "3...").
extern std::vector<std::wstring> g_VariantMenuNames;
extern std::vector<std::string> g_VariantMenuMoveTexts;
void RunVariantMenuEntry(int id);

// Forgets the editors' state (tests and a fresh start).
void ResetVariantEditors();

} // namespace shell
