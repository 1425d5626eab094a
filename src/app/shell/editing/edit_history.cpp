#include "app/shell/editing/edit_history.h"

#include <cstring>

#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/menu_state.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/problem_view.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/setup.h"
#include "problems/problem.h"
#include "services/options.h"

namespace shell {

std::deque<TEditSnapshot> UndoEditList;
std::deque<TEditSnapshot> RedoEditList;

namespace {

constexpr uint16_t kAnswerListOptions =
    OPT_ANSWER | OPT_EXPECTEDSORTWHITEMOVES | OPT_EXPECTEDSORTWHITEMOVESONLY;

uint16_t OddPlies(uint16_t plies) { return uint16_t(((plies + 1) / 2) * 2 - 1); }

bool SameVariantMove(const TVariantMove& a, const TVariantMove& b) {
    return a.m_Move.from == b.m_Move.from && a.m_Move.to == b.m_Move.to && a.m_Move.promo == b.m_Move.promo &&
           a.m_sText == b.m_sText && a.m_sComment == b.m_sComment;
}

// The newest entry of the list differs from the current problem only in its texts.
bool EditStepChangesOnlyText(const std::deque<TEditSnapshot>& list) {
    TChessProblem* problem = CurrentProblem();
    if (list.empty() || !problem) return false;
    const TEditSnapshot& e = list.back();
    if (e.Plies / 2 + 1 != (problem->m_nPlies + 1) / 2) return false;
    if (std::memcmp(e.Board, problem->GetStartBoard()->m_aBoard, 64) != 0) return false;
    if (e.Description == problem->m_sDescription && !TagSetsDiffer(e.Tags, *problem->m_mapTags)) return false;
    return VariantsEqual(e.Variants, problem->m_mapVariants);
}

// Undo and redo: the newest entry of `from` replaces the problem, whose
// state goes onto `to`.
void StepEditHistory(std::deque<TEditSnapshot>& from, std::deque<TEditSnapshot>& to, bool onlyText) {
    TChessProblem* problem = CurrentProblem();
    if (!problem || from.empty()) return;
    if (!WindowIdle() && !onlyText) return; // a running animation or solve reads the start board
    to.push_back(MakeEditSnapshot(*problem->GetStartBoard()));
    RefreshUI();
    // The played moves go back as the take-back command takes them (the
    // line they wrote cleared); the redo list they fill is emptied below.
    if (!IsCurrentProblemSolving()) ReturnToStartPosition(false, true);
    ApplyEditSnapshot(*problem, from.back());
    from.pop_back();
    RefitEnlargedWindow(); // the enlarged strip's height follows the move count put back
    RefreshUI();
    RequestRepaint();
}

} // namespace

void ApplyEditSnapshot(TChessProblem& problem, const TEditSnapshot& e) {
    const bool variantsDiffer = !VariantsEqual(e.Variants, problem.m_mapVariants);
    TChessboard* start = problem.GetStartBoard();
    if (!IsCurrentProblemSolving()) {
        // The played moves are taken back for good: the history holds start positions only.
        if (GetShownBoard() != start) ShowProblemPosition(start, false, true);
        ClearRedoList(int(problem.m_nId));
        start->m_nPlies = start->m_nRootPlies = e.Plies;
        problem.m_nPlies = problem.m_nPliesCopy = e.Plies;
        const bool squaresDiffer = std::memcmp(start->m_aBoard, e.Board, 64) != 0;
        std::memcpy(start->m_aBoard, e.Board, 64);
        RecountPosition(*start, false);
        // The position information line (men of each side) follows the position it names.
        if (squaresDiffer) ShowPositionInfo(*start);
        problem.m_vAnswer = e.Answer;
        problem.m_vExpectedSortWhiteMoves = e.ExpectedMoves;
        problem.m_nOptions = uint16_t((problem.m_nOptions & ~kAnswerListOptions) | e.AnswerOptions);
    }
    if (problem.m_sDescription != e.Description) problem.m_sDescription = e.Description;
    if (TagSetsDiffer(*problem.m_mapTags, e.Tags)) problem.m_mapTags = e.Tags;
    if (variantsDiffer) {
        problem.m_mapVariants = e.Variants;
        if (ShowMainVariant.load()) {
            RecountPosition(*start, false);
            DisplayMainVariant(false, true, false, true);
        }
    }
}

TEditSnapshot MakeEditSnapshot(const TChessboard& start) {
    TEditSnapshot s;
    std::memcpy(s.Board, start.m_aBoard, 64);
    if (TChessProblem* problem = start.m_pProblem) {
        s.Plies = OddPlies(problem->m_nPlies);
        s.Description = problem->m_sDescription;
        s.Variants = problem->m_mapVariants;
        s.Tags = *problem->m_mapTags;
        s.Answer = problem->m_vAnswer;
        s.ExpectedMoves = problem->m_vExpectedSortWhiteMoves;
        s.AnswerOptions = uint16_t(problem->m_nOptions & kAnswerListOptions);
    } else {
        s.Plies = OddPlies(start.m_nRootPlies);
    }
    return s;
}

void RecordUndoStep(const TChessboard& start, bool emptyRedo, const std::optional<std::wstring>& oldDescription,
                    const std::optional<std::map<std::wstring, TProblemVariant>>& oldVariants) {
    if (emptyRedo) RedoEditList.clear();
    TEditSnapshot s = MakeEditSnapshot(start);
    if (oldDescription)
        s.Description = *oldDescription;
    else if (oldVariants)
        s.Variants = *oldVariants;
    UndoEditList.push_back(std::move(s));
    RefreshUI();
}

void DropLastUndoStep() {
    if (UndoEditList.empty()) return;
    UndoEditList.pop_back();
    RefreshUI();
}

void ClearEditHistory() {
    UndoEditList.clear();
    RedoEditList.clear();
}

bool TagSetsDiffer(const std::set<std::wstring>& a, const std::set<std::wstring>& b) {
    if (a.size() != b.size()) return true;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (*i != *j) return true;
    return false;
}

bool VariantsEqual(const std::map<std::wstring, TProblemVariant>& a,
                   const std::map<std::wstring, TProblemVariant>& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || i->second.m_sName != j->second.m_sName) return false;
        const auto& x = i->second.m_vMoves;
        const auto& y = j->second.m_vMoves;
        if (x.size() != y.size()) return false;
        for (size_t k = 0; k < x.size(); ++k)
            if (!SameVariantMove(x[k], y[k])) return false;
    }
    return true;
}

bool UndoStepChangesOnlyText() { return EditStepChangesOnlyText(UndoEditList); }
bool RedoStepChangesOnlyText() { return EditStepChangesOnlyText(RedoEditList); }

bool CanUndoEdit() {
    return CurrentProblem() && !UndoEditList.empty() && (WindowIdle() || UndoStepChangesOnlyText());
}
bool CanRedoEdit() {
    return CurrentProblem() && !RedoEditList.empty() && (WindowIdle() || RedoStepChangesOnlyText());
}

void UndoEdit() { StepEditHistory(UndoEditList, RedoEditList, UndoStepChangesOnlyText()); }
void RedoEdit() { StepEditHistory(RedoEditList, UndoEditList, RedoStepChangesOnlyText()); }

} // namespace shell
