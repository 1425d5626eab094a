// The history of edits of the current problem: every change made outside a
// solve (position, move count, description, variants, tags) first records a
// snapshot of the problem as it was; undo brings the newest back and keeps
// the replaced state for redo. The moves played on the board are not part of
// it (they have their own redo lists). Window thread only.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "chess/board/square_lists.h"
#include "problems/variants.h"

struct TChessboard;
class TChessProblem;

namespace shell {

struct TEditSnapshot {
    uint16_t Plies = 1; // the problem's ply count made odd
    uint8_t Board[64] = {};
    std::wstring Description;
    std::map<std::wstring, TProblemVariant> Variants;
    std::set<std::wstring> Tags;
    // The keys the file gives for the position (its answer and expected moves).
    TMoveList Answer;
    TMoveList ExpectedMoves;
    uint16_t AnswerOptions = 0; // which of the two lists the file carries
};

// The undo and redo lists, newest at the back.
extern std::deque<TEditSnapshot> UndoEditList;
extern std::deque<TEditSnapshot> RedoEditList;

// The problem of the start board as it is now.
TEditSnapshot MakeEditSnapshot(const TChessboard& start);
// Records the problem of the start board as it is now (emptying the redo
// list when asked), with the description or the variants it had before an
// edit box changed them in their place; then refreshes the menus.
void RecordUndoStep(const TChessboard& start, bool emptyRedo = true,
                    const std::optional<std::wstring>& oldDescription = std::nullopt,
                    const std::optional<std::map<std::wstring, TProblemVariant>>& oldVariants = std::nullopt);
// Puts a snapshot back into the problem: the position only when no solve
// reads it, the texts, tags and variants where they differ.
void ApplyEditSnapshot(TChessProblem& problem, const TEditSnapshot& snapshot);
// Forgets the newest undo step (a command failed after recording it).
void DropLastUndoStep();
// Empties both lists: another problem became current.
void ClearEditHistory();

// True when two tag sets differ in size or in any name at the same place.
bool TagSetsDiffer(const std::set<std::wstring>& a, const std::set<std::wstring>& b);
// Same names and, name by name, the same moves, texts and comments.
bool VariantsEqual(const std::map<std::wstring, TProblemVariant>& a,
                   const std::map<std::wstring, TProblemVariant>& b);
// The newest entry of the list has the current problem's move count, squares
// and variants, but another description or other tags: while the problem is
// being solved only such steps may be undone or redone.
bool UndoStepChangesOnlyText();
bool RedoStepChangesOnlyText();
// Undo and redo may run now (menu commands 208 and 209).
bool CanUndoEdit();
bool CanRedoEdit();

// Commands 208 and 209.
void UndoEdit();
void RedoEdit();

} // namespace shell
