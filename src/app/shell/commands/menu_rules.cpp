#include "app/shell/commands/menu_rules.h"

#include "app/dialogs/find_problems.h" // the results of the find dialog
#include "app/shell/commands/command_table.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/editing/edit_history.h"
#include "app/shell/menu_state.h"
#include "app/shell/menu_texts.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"
#include "problems/variants.h"
#include "services/options.h"

namespace shell {

std::atomic<int> g_bShowMainVariantAfterSolve{0};
std::atomic<int> AnimationState{0};

bool WindowIdle() {
    return !IsCurrentProblemSolving() && !g_bRegressionRunning.load() && g_bShowMainVariantAfterSolve.load() == 0 &&
           AnimationState.load() == 0;
}

int StartButtonBitmap(TChessProblem& problem, const TChessboard& shown, bool setup, bool solving) {
    const int showing = g_bShowMainVariantAfterSolve.load();
    const int animation = AnimationState.load();
    if (solving || g_bRegressionRunning.load() || showing != 0 || animation != 0) {
        if (problem.m_nControl.load() == 1 || showing == 2) return 389;
        return animation < 2 ? 387 : 389;
    }
    auto& results = problem.m_ResultRegister;
    if (!setup && !shown.WhiteToMove() && problem.m_nType != 4) {
        if (shown.m_nPlies == 0) return 385;
        return results.Find(shown.m_nPlies, shown.m_aBoard) == 254 ? 380 : 381;
    }
    if (&shown == problem.GetStartBoard()) {
        if (setup) return 379;
        if (results.IsAllSolutionsRecordFor(int16_t(problem.m_nPlies))) return 383;
        return results.IsFirstSolutionRecordFor(int16_t(problem.m_nPlies)) ? 384 : 379;
    }
    if (!setup && problem.m_nType == 1) {
        const uint8_t known = results.Find(shown.m_nPlies, shown.m_aBoard);
        if (known != 254 && known != 255) return 384;
    }
    return 379;
}

TMenuTerms CurrentMenuTerms() {
    TMenuTerms terms;
    TChessProblem* problem = CurrentProblem();
    const TChessboard* shown = GetShownBoard();
    terms.m_bRunning = IsCurrentProblemSolving() || g_bRegressionRunning.load();
    terms.m_nShowMainVariant = g_bShowMainVariantAfterSolve.load();
    terms.m_nAnimation = AnimationState.load();
    terms.m_bWhite = !shown || (shown->m_nPlies & 1) != 0;
    terms.m_bThreadWatched = g_nWatchedThread != -1;
    if (shown) {
        terms.m_bPlies = shown->m_nPlies != 0;
        terms.m_bMoved = shown->m_nPlies != shown->m_nRootPlies;
    }
    if (problem) {
        terms.m_bPlayed = !terms.m_bRunning && shown && shown != problem->GetStartBoard();
        terms.m_bRedo = !terms.m_bRunning && HasRedoMoves(problem->m_nId);
        terms.m_bPaused = problem->m_nControl.load() == 1 && problem->m_shControlThreadNo.load() == -1;
        terms.m_bUnsaved = HasUnsavedChanges();
        terms.m_bHasVariants = !problem->m_mapVariants.empty();
        terms.m_bHasMainVariant = problem->FindMainVariant() != nullptr;
        const auto& problems = OpenCollection().m_mapProblems;
        terms.m_bFirstProblem = !problems.empty() && problems.begin()->first == problem->m_nId;
    }
    terms.m_bUndoEdit = CanUndoEdit();
    terms.m_bRedoEdit = CanRedoEdit();
    terms.m_bFoundProblems = !dialogs::FindResults().m_Matches.empty();
    {
        std::lock_guard<std::mutex> nav(NavigationLock);
        terms.m_bHistoryBack = NavigationPosition >= 1;
        terms.m_bHistoryForward = NavigationPosition + 1 < int(NavigationHistory.size());
    }
    return terms;
}

std::map<int, bool> MenuCommandStates(const TMenuTerms& t) {
    const bool idle = t.Idle();
    const bool active = t.m_bRunning || t.m_nShowMainVariant != 0 || t.m_nAnimation != 0;
    const bool anyPaused = t.m_bPaused || t.m_nShowMainVariant == 2 || t.m_nAnimation == 2;
    const bool notPausedShows = t.m_nShowMainVariant != 2 && t.m_nAnimation != 2;
    std::map<int, bool> s;
    s[123] = t.m_bUnsaved;
    s[208] = t.m_bUndoEdit;
    s[209] = t.m_bRedoEdit;
    for (int id : {137, 210, 211, 212, 213}) s[id] = idle;
    for (int id : {135, 136}) s[id] = idle && t.m_bPlayed;
    for (int id : {214, 216}) s[id] = t.m_bHasVariants;
    for (int id : {140, 677, 679}) s[id] = idle && t.m_bWhite;
    s[141] = idle && !t.m_bPlayed && t.m_bWhite;
    for (int id : {152, 153}) s[id] = idle && !t.m_bWhite && t.m_bPlies;
    s[164] = idle && t.m_bPlies;
    s[142] = active;
    s[143] = active && !t.m_bPaused && notPausedShows;
    s[169] = t.m_bRunning && !t.m_bPaused && t.m_bThreadWatched && notPausedShows;
    s[144] = anyPaused && active;
    for (int id : {157, 158}) s[id] = t.m_bFoundProblems;
    s[150] = idle && t.m_bPlayed;
    s[151] = idle && t.m_bRedo;
    s[176] = idle && t.m_bMoved;
    s[146] = !t.m_bFirstProblem;
    s[167] = t.m_bHistoryBack;
    s[168] = t.m_bHistoryForward;
    s[171] = idle;
    s[149] = t.m_bRunning;
    for (int id : {177, 179, 194, 184, 215, 181, 182, 188, 206, 172, 189, 199, 173, 174, 205, 175}) s[id] = idle;
    for (int id : {178, 193})
        s[id] = idle || (t.m_bRunning && t.m_bPaused && t.m_nShowMainVariant == 0 && t.m_nAnimation == 0);
    for (int id : {270, 271}) s[id] = !t.m_bRunning && t.m_bMoved && t.m_nAnimation == 0;
    for (int id : {274, 275}) s[id] = !t.m_bRunning && t.m_nAnimation == 0 && t.m_bHasMainVariant;
    s[278] = t.m_nAnimation != 0;
    for (int id : {276, 277, 280}) s[id] = !t.m_bRunning && t.m_nAnimation == 0 && t.m_bHasVariants;
    return s;
}

std::string TooltipTextByState(int tip) {
    const TMenuTerms t = CurrentMenuTerms();
    TChessProblem* problem = CurrentProblem();
    switch (tip) {
    case kTipStipulation:
    case kTipSetup:
    case kTipThreads:
    case kTipProgress:
    case kTipMainVariant:
        return t.m_bRunning ? std::string() : TooltipText(tip);
    case kTipTakeBack:
        return t.m_bPlayed ? TooltipText(tip) : std::string();
    case kTipRedo:
        return t.m_bRedo ? TooltipText(tip) : std::string();
    case kTipSave:
        return t.m_bUnsaved ? TooltipText(tip) : std::string();
    case kTipOptions:
        return "Opcje programu";
    case kTipWatchedThread:
        return t.m_bRunning && problem && problem->m_nBoardThreads >= 2 ? TooltipText(tip) : std::string();
    case kTipTag: {
        std::string text = PickText("Tagi", "Tags", "Мітки");
        if (problem && !problem->m_mapTags->empty()) {
            text += ": ";
            bool first = true;
            for (const std::wstring& tag : *problem->m_mapTags) {
                if (!first) text += ", ";
                first = false;
                text += platform::WideToUtf8(tag);
            }
        }
        return text;
    }
    default:
        return TooltipText(tip);
    }
}

std::atomic<uint64_t> g_nAffinityMenuMask{0};

void ApplyMenuCommandStates(IMenuView& view) {
    const int priority = CurrentPriorityCommand();
    for (int id = 200; id <= 204; ++id) view.CheckCommand(id, id == priority);
    // The processors the process may run on.
    if (uint64_t affinity = 0; platform::GetProcessAffinityMask(affinity)) {
        g_nAffinityMenuMask = affinity;
        for (int j = 0; j < 64; ++j) view.CheckCommand(2000 + j, (affinity >> j) & 1);
    }
    // The analysis-order commands of the board's menu need manual engine control.
    for (int id : {255, 256, 257}) view.EnableCommand(id, EnableManualEngineControl.load() != 0);
    if (!GetShownBoard()) return;
    TChessProblem* problem = CurrentProblem();
    view.CheckCommand(195, problem && problem->m_nType == 1);
    view.CheckCommand(196, problem && problem->m_nType == 2);
    view.EnableCommand(196, false);
    view.EnableCommand(197, false);
    for (const auto& [id, enabled] : MenuCommandStates(CurrentMenuTerms())) view.EnableCommand(id, enabled);
}

} // namespace shell
