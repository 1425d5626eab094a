#include "app/shell/mouse/pointer_hover.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "app/shell/command_dispatch.h"
#include "app/shell/commands/command_table.h"
#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/editing/clipboard_commands.h"
#include "app/shell/editing/edit_history.h"
#include "app/shell/editing/position_commands.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/menu_state.h"
#include "app/shell/mouse/mouse_clicks.h"
#include "app/shell/progress_state.h"
#include "app/shell/text_utilities.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "chess/notation/move_text.h"
#include "platform/prompt.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"
#include "services/options.h"
#include "solver/root/preanalysis.h"

namespace shell {


namespace {

constexpr int kFirstVariantEntryId = 1900;
constexpr int kLastVariantEntryId = 1999;

bool HitPainted(const TRect& r, int x, int y) { return r.right > r.left && IsPointInRect(r, x, y); }

// The redo list of a problem in its stored order (the next move to replay last).
std::vector<TMove> RedoMovesOf(uint32_t problemId) {
    std::vector<TMove> moves;
    std::lock_guard<std::recursive_mutex> lock(RedoListsLock);
    auto it = RedoMoveLists.find(problemId);
    if (it != RedoMoveLists.end())
        for (const TRedoEntry& entry : it->second) moves.push_back(entry.m_Move);
    return moves;
}

const char* HoverInfoCaption() { return PickText("Informacja", "Information", "Інформація"); }

// Menu 110 of the hovered analysis line.
void OpenAnalysisLineMenu(TChessProblem* problem, int x, int y) {
    int played = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(DisplayLock);
        if (g_nHoveredLine >= 0 && size_t(g_nHoveredLine) < g_ProgressLines.size())
            played = g_ProgressLines[size_t(g_nHoveredLine)].m_nDepth + 1;
    }
    const int levels = problem ? problem->m_nSchedulerLevels : 0;
    const bool steerable = EnableManualEngineControl.load() != 0 && played != 1 &&
                           !(levels != 0 && (played % 2) == 1 && played <= 2 * levels + 1);
    const std::vector<TMenuItemState> items{{256, steerable, !steerable}, {257, steerable, !steerable}};
    if (PointerActions().ShowContextMenu) PointerActions().ShowContextMenu(110, x, y, items);
}

// Menu 115 of the main-variant mark.
void OpenMainVariantMenu(TChessProblem& problem, int x, int y) {
    const bool animating = AnimationState.load() != 0;
    TChessboard* shown = GetShownBoard();
    const bool played = shown && shown != problem.GetStartBoard();
    const bool hasMain = problem.FindMainVariant() != nullptr;
    const bool variants = !problem.m_mapVariants.empty() && !animating;
    auto on = [](int id, bool enabled) { return TMenuItemState{id, enabled, !enabled}; };
    std::vector<TMenuItemState> items{on(270, played && !animating), on(271, played && !animating),
                                      on(274, hasMain && !animating), on(275, hasMain && !animating),
                                      on(278, animating),             on(276, variants),
                                      on(277, variants),              on(280, variants)};
    bool rename = false;
    if (variants && shown) {
        TProblemVariant* best = nullptr;
        const uint16_t bestPlies = problem.FindBestAgreeingVariant(shown, {}, &best);
        const uint16_t mainPlies = problem.GetMainVariantAgreement(shown, {});
        if (PointerActions().SelectVariantToRename) PointerActions().SelectVariantToRename(best);
        rename = best && bestPlies > mainPlies;
        items.push_back(TMenuItemState{279, rename, false});
    } else {
        items.push_back(TMenuItemState{279, false, true});
    }
    if (PointerActions().ShowContextMenu) PointerActions().ShowContextMenu(115, x, y, items);
}

// Menu 117 of a moves-list cell: only moves of the main variant or of the best-matching one take comments.
void OpenCommentMenu(TChessProblem& problem, int x, int y) {
    const int row = (y - 130) / std::max<int>(1, g_nMovesPanelRowHeight), column = (x - 440) / 80;
    const auto& t = g_PaintedTargets;
    if (t.m_nLastCellRow < 0 || row > t.m_nLastCellRow || (row == t.m_nLastCellRow && column > t.m_nLastCellColumn))
        return;
    const int ply = MoveCellIndex(row, column);
    TChessboard* shown = GetShownBoard();
    if (!shown) return;
    const std::vector<TMove> redo = RedoMovesOf(problem.m_nId);
    const int mainPlies = problem.GetMainVariantAgreement(shown, redo);
    TProblemVariant* best = nullptr;
    const int bestPlies = problem.FindBestAgreeingVariant(shown, redo, &best);
    const TProblemVariant* target = nullptr;
    if (ply < mainPlies) target = problem.FindMainVariant();
    else if (ply < bestPlies) target = best;
    if (!target || size_t(ply) >= target->m_vMoves.size()) {
        platform::ShowMessageBox(HoverInfoCaption(),
                                 PickText("Możliwe jest dodawanie komentarzy tylko do ruchów będących częścią wariantu.",
                                          "You can add comments only to moves that belong to a variant",
                                          "Додавати коментарі можна лише до ходів, які є частиною варіанта."),
                                 platform::MessageKind::Information);
        return;
    }
    if (PointerActions().SelectCommentEntry) PointerActions().SelectCommentEntry(*target, ply);
    if (PointerActions().ShowContextMenu) PointerActions().ShowContextMenu(117, x, y, {});
}

// The right button on the start button: a solve of all solutions, or a pause.
void StartButtonRightClick(int x, int y) {
    g_bKeepTempRegisterOnStart = x < 15 && y < 477;
    if (!IsCurrentProblemSolving() && AnimationState.load() == 0 &&
        g_bShowMainVariantAfterSolve.load() == 0) {
        if (IsCtrlDown()) g_bAskForHeuristicsOnce = 1;
        if (PointerActions().StartSolvingThread) PointerActions().StartSolvingThread(true);
        return;
    }
    if (g_bPauseClickBusy) return;
    g_bPauseClickBusy = true;
    const bool one = IsCtrlDown() && g_nWatchedThread != -1;
    PauseSolving(one);
    g_bPauseClickBusy = false;
}

// The line from the start to the board, start included.
int PositionsOnLine(const TChessProblem& problem, const TChessboard* board) {
    const TChessboard* start = const_cast<TChessProblem&>(problem).GetStartBoard();
    int n = 1;
    for (const TChessboard* b = board; b && b != start && b->m_pPrev; b = b->m_pPrev) ++n;
    return n;
}

void RightClick(int x, int y) {
    if (g_bShowingSolution.load()) return;
    TChessProblem* problem = CurrentProblem();
    if (HitTestProgressPanel(x, y) && g_nHoveredLine != -1) {
        OpenAnalysisLineMenu(problem, x, y);
        return;
    }
    if (!problem) return;
    const TPaintedTargets& t = g_PaintedTargets;
    const bool solving = IsCurrentProblemSolving();
    if (HitPainted(t.m_ProblemNumber, x, y)) {
        if (PointerActions().ShowProblemNumberCombo) PointerActions().ShowProblemNumberCombo(true);
        return;
    }
    if (x <= 51 && y >= 462 && y <= 501) {
        StartButtonRightClick(x, y);
        return;
    }
    const uint8_t square = BoardSquareAtPoint(x, y);
    if (square != kNoSquare) {
        if (!solving && !CanPlayMovesOnBoard()) {
            TChessboard* shown = GetShownBoard();
            if (shown && shown->m_aBoard[square] != 0) {
                // Like every edit of the position, the removal can be undone.
                RecordUndoStep(*problem->GetStartBoard());
                shown->m_aBoard[square] = 0;
                ForgetAnswerOfChangedPosition(*problem, UndoEditList.back().Board);
                ShowPositionInfo(*shown);
                RequestRepaint();
                RefreshUI();
            }
        }
        return;
    }
    if (IsPointInRect(kTakeBackArrow, x, y)) {
        if (solving) return;
        const int m = std::min(PositionsOnLine(*problem, GetShownBoard()), 10);
        for (int k = 1; k <= 10; ++k) TakeBackMove(true, k < m);
        return;
    }
    if (IsPointInRect(kRedoArrow, x, y)) {
        if (solving) return;
        const int m = std::min<int>(int(RedoMovesOf(problem->m_nId).size()), 10);
        for (int k = 1; k <= 10 && HasRedoMoves(problem->m_nId); ++k) RedoMove(k < m);
        return;
    }
    if (HitPainted(t.m_StipulationArrows, x, y) && !solving && !CanPlayMovesOnBoard()) {
        RecordUndoStep(*problem->GetStartBoard());
        const TRect& r = t.m_StipulationArrows;
        problem->ChangeMoveLimit(y > (r.top + r.bottom) / 2 ? -10 : 10);
        RefitEnlargedWindow();
        RequestRepaint();
        RefreshUI();
        return;
    }
    // No rotate icon is painted, so it has no place to right-click; rotation stays on its menu command.
    if (IsPointInRect(kTagIcon, x, y)) {
        if (PointerActions().ShowTagCombo) PointerActions().ShowTagCombo(false);
        return;
    }
    for (int i = 0; i < t.m_nLinkCount && i < 5; ++i)
        if (HitPainted(t.m_Links[i], x, y)) {
            g_nLinkIndex = i;
            if (PointerActions().ShowContextMenu) PointerActions().ShowContextMenu(118, x, y, {});
            return;
        }
    TVariantSet variants;
    if (HitTestBranchMarker(x, y, variants)) {
        const std::vector<TVariantMenuEntry> entries = BuildVariantEntryMenu(variants, MoveCellAtPoint(x, y));
        if (PointerActions().ShowVariantMenu) PointerActions().ShowVariantMenu(x, y, entries);
        return;
    }
    if (x >= 440 && x <= 600 && y >= 130 && y <= 130 + 21 * g_nMovesPanelRowHeight) {
        if (!solving && !g_bDetailsTabSelected.load()) OpenCommentMenu(*problem, x, y);
        return;
    }
    if (HitPainted(t.m_MainVariantMarker, x, y)) OpenMainVariantMenu(*problem, x, y);
}

} // namespace

std::vector<TVariantMenuEntry> BuildVariantEntryMenu(const TVariantSet& variants, int ply) {
    g_VariantMenuNames.clear();
    g_VariantMenuMoveTexts.clear();
    std::vector<TVariantMenuEntry> entries;
    int nextId = kFirstVariantEntryId;
    // Move label -> the names of the variants that play that move at the ply.
    std::map<std::wstring, std::vector<std::wstring>> labels;
    for (const TProblemVariant* variant : variants) {
        if (nextId > kLastVariantEntryId) break;
        g_VariantMenuNames.push_back(variant->m_sName);
        g_VariantMenuMoveTexts.emplace_back();
        std::wstring label = std::to_wstring(ply / 2 + 1) + (ply % 2 == 0 ? L". " : L"...");
        if (ply >= 0 && size_t(ply) < variant->m_vMoves.size())
            label += platform::Utf8ToWide(variant->m_vMoves[size_t(ply)].m_sText);
        labels[label].push_back(variant->m_sName);
        entries.push_back(TVariantMenuEntry{nextId++,
                                            PickText(L"Wariant ", L"Variant ", L"Варіант ") + variant->m_sName + L" (" +
                                                label + PickText(L" itd.", L" e.t.c.", L" і т.д.") + L")",
                                            false});
    }
    if (!labels.empty() && int(labels.size()) + nextId <= kLastVariantEntryId) {
        g_VariantMenuNames.emplace_back();
        g_VariantMenuMoveTexts.emplace_back();
        entries.push_back(TVariantMenuEntry{nextId++, L"", true});
        // The labels in the order of their joined names.
        std::vector<std::pair<std::wstring, const std::wstring*>> ordered;
        for (const auto& [label, names] : labels) {
            std::wstring joined;
            for (const std::wstring& name : names) joined += (joined.empty() ? L"" : L", ") + name;
            ordered.push_back({joined, &label});
        }
        std::sort(ordered.begin(), ordered.end());
        for (const auto& [joined, label] : ordered)
            for (const std::wstring& name : labels[*label]) {
                if (nextId > kLastVariantEntryId) break;
                g_VariantMenuNames.push_back(name);
                g_VariantMenuMoveTexts.push_back(platform::WideToUtf8(*label));
                entries.push_back(TVariantMenuEntry{nextId++, *label + L" (" + name + L")", false});
            }
    }
    return entries;
}

void HandleMouseMove(int x, int y) {
    std::lock_guard<std::recursive_mutex> lock(DisplayLock);
    if (HitTestProgressPanel(x, y)) return;
    if (g_bHoverBusy) return;
    g_bHoverBusy = true;
    struct TBusyGuard {
        ~TBusyGuard() { g_bHoverBusy = false; }
    } guard;
    bool onLink = false;
    for (int i = 0; i < g_PaintedTargets.m_nLinkCount && i < 5; ++i)
        onLink = onLink || HitPainted(g_PaintedTargets.m_Links[i], x, y);
    if (onLink != g_bLinkHovered) {
        g_bLinkHovered = onLink;
        if (PointerActions().SetCursor) PointerActions().SetCursor(onLink ? TCursorKind::Hand : TCursorKind::Arrow);
    }
    if (g_nDragStartSquare == kNoSquare) return;
    if (g_nDragSquare == kNoSquare) {
        g_nDragStartSquare = g_nMarkedSquare = kNoSquare;
        RequestRepaint();
        return;
    }
    if (PointerActions().SetCursor) PointerActions().SetCursor(TCursorKind::Drag);
    const uint8_t square = BoardSquareAtPoint(x, y);
    if (square == kNoSquare) {
        if (g_nMarkedSquare != kNoSquare) {
            g_nMarkedSquare = kNoSquare;
            g_bPromotionPending = false;
            RequestRepaint();
        }
        return;
    }
    if (square == g_nMarkedSquare) return;
    g_bPromotionPending = false;
    g_nMarkedSquare = square;
    g_bIllegalDropMark = false;
    TChessProblem* problem = CurrentProblem();
    TChessboard* shown = GetShownBoard();
    if (CanPlayMovesOnBoard() && problem && shown && square != g_nDragSquare) {
        const bool pawn = (shown->m_aBoard[g_nDragSquare] & KIND_MASK) == PAWN;
        const bool promotion = pawn && (square >> 3 == 0 || square >> 3 == 7);
        TMove move{};
        move.from = g_nDragSquare;
        move.to = square;
        if (promotion) move.promo = QUEEN;
        bool legal = false;
        if (shown->m_nPlies > 0) {
            problem->EnsureSearchData();
            legal = PlayMoveIfValid(*shown, move); // made on the next stack record only
        }
        g_bIllegalDropMark = !legal;
        g_bPromotionPending = legal && promotion;
    }
    RequestRepaint();
}

void HandleRightClick(int x, int y) {
    try {
        RightClick(x, y);
    } catch (const std::exception& error) {
        platform::ShowMessageBox(AnErrorOccurred(), error.what(), platform::MessageKind::Error);
    } catch (...) {
        platform::ShowMessageBox(
            AnErrorOccurred(),
            PickText("Operacja nie powiodła się", "Operation failed", "Операція не вдалася"),
            platform::MessageKind::Error);
    }
}

} // namespace shell
