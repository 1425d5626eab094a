#include "app/shell/mouse/mouse_clicks.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>

#include "app/shell/command_dispatch.h"
#include "app/shell/commands/command_table.h"
#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/navigation.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/editing/clipboard_commands.h"
#include "app/shell/editing/edit_history.h"
#include "app/shell/editing/position_commands.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/menu_state.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/position_details.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/text_utilities.h"
#include "app/shell/window_state.h"
#include "chess/board/attacks.h"
#include "chess/board/board.h"
#include "chess/board/castling.h"
#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/notation/move_text.h"
#include "chess/predicates/mates/checkmate.h"
// What the window reports after a Black move comes from the global register.
#include "globalreg/generator/register_mate_search.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_lookup.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "platform/system.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"
#include "problems/root_move_solver.h"
#include "services/options.h"
#include "services/write_failure.h"
#include "solver/root/preanalysis.h"
#include "solver/root/root_moves.h"

namespace shell {

namespace {

const char* PointerInfoCaption() { return PickText("Informacja", "Information", "Інформація"); }

bool OnPalette(int x, int y) { return x >= 430 && x < 624 && y >= 30 && y <= 95; }
bool OnStartButton(int x, int y) { return x <= 51 && y >= 462 && y <= 501; }
bool InMovesArea(int x, int y) {
    return x >= 440 && x <= 600 && y >= 130 && y <= 130 + 21 * g_nMovesPanelRowHeight;
}
bool Hit(const TRect& r, int x, int y) { return r.right > r.left && IsPointInRect(r, x, y); }

// The set-up mode as the pointer sees it: on, with the start board shown.
bool SetupModeShown(const TChessProblem& problem) {
    return bSetupMode.load() && GetShownBoard() == const_cast<TChessProblem&>(problem).GetStartBoard();
}

void EndDrag() {
    const bool dragging = g_nDragStartSquare != kNoSquare || g_nDragSquare != kNoSquare;
    g_nDragStartSquare = g_nDragSquare = g_nMarkedSquare = kNoSquare;
    g_bPromotionPending = false;
    if (dragging) {
        if (PointerActions().SetCursor) PointerActions().SetCursor(TCursorKind::Arrow);
        RequestRepaint();
    }
}

void PickUpPiece(uint8_t square) {
    g_nDragStartSquare = g_nDragSquare = square;
    if (PointerActions().SetCursor) PointerActions().SetCursor(TCursorKind::Drag);
    RequestRepaint();
}

void ChoosePalettePiece(int x, int y) {
    try {
        g_nPalettePiece = uint8_t(ColumnToPiece((x - 430) / 32) | (y < 58 ? WHITE : BLACK));
    } catch (...) {
        g_nPalettePiece = 0;
    }
    RequestRepaint();
}

// What the window knows of the position after a Black move: the global
// register's value, a mate in one, or nothing (empty).
std::wstring DescribeReachedPosition(TChessboard& board) {
    // Larger material only in the set-up the window's register probe accepts,
    // judged on a copy with search data of its own (the window thread only).
    static TSearchData probeData(nullptr);
    TChessboard copy{};
    TChessboard* probe = HasNoCastlingOrEnPassant(board) ? RegisterProbeOfShownPosition(board, copy, probeData) : nullptr;
    if (probe) {
        try {
            // Giving the use back stamps the register's last use.
            if (TGlobalRegister* reg = GetGlobalRegisterForPosition(*probe)) {
                const uint16_t value = reg->IsMateByIndex(*probe);
                ReleaseRegisterUse(reg);
                if (value == 0)
                    return PickText(L"Brak mata w bieżącej pozycji", L"No mate in this position",
                                    L"На поточній позиції немає мата ");
                if (value != 0xFFFF) {
                    const std::wstring n = std::to_wstring(value / 2 + 1);
                    return L"#" + n + PickText(L" w bieżącej pozycji", L" in current position", L" на поточній позиції");
                }
            }
        } catch (...) {
        }
    }
    if (IsMateInOne(board))
        return PickText(L"#1 w bieżącej pozycji", L"#1 in current position", L"#1 на поточній позиції");
    return {};
}

// The engine's own make, with its material cuts, refuses a legal White move
// after which White can no longer mate. The shown board's next record is
// left holding the move as played (the replay form).
bool EngineAcceptsWhiteMove(TChessboard& shown, const TMove& move) {
    TMove trial = move;
    const bool accepted = MakeWhiteMove(ChildOnNextRecord(shown), trial) != 0;
    PlayMoveIfValid(shown, move);
    return accepted;
}

// After a Black move that neither the global register nor a mate in one
// answers: the problem's temporary register (its capacity set for the
// problem's length) may know a mate; true with its text.
bool DescribeFromTemporaryRegister(TChessProblem& problem, TChessboard& board, std::wstring& text) {
    problem.m_TempRegister.SetCapacity(TemporaryRegisterCapacity(problem.GetStartBoard()->m_nRootPlies), true);
    const int16_t plies =
        problem.m_TempRegister.FindShortestKnownMate(601, board.m_aBoard, board.m_nHeuristics, board.m_nSubproblemKey);
    if (plies <= 0) return false;
    const std::wstring n = std::to_wstring(plies / 2 + 1);
    text = PickText(L"Reg.temp.: #", L"Temp.reg.: #", L"Temp.reg.: #") + n +
           PickText(L" (lub mniej) w bieżącej pozycji", L" (or less) in current position", L" (або менше) у поточній позиції");
    return true;
}

// How long a move played in a game stays alone on the board before the engine answers.
constexpr uint64_t kEngineAnswerDelayMs = 200;

// A drop outside the set-up mode: the move from the drag's square to `to`.
void DropPlayedMove(TChessProblem& problem, uint8_t to, int x, int y) {
    TChessboard* shown = GetShownBoard();
    const uint8_t from = g_nDragStartSquare;
    if (!shown || to == kNoSquare || to == from || from == kNoSquare) return;
    TMove move{};
    move.from = from;
    move.to = to;
    const uint8_t piece = shown->m_aBoard[from];
    if ((piece & KIND_MASK) == PAWN && (to >> 3 == 0 || to >> 3 == 7)) move.promo = PromotionByDropPoint(x, y);
    if (shown->m_nPlies == shown->m_nRootPlies) {
        // The start position must be sound before anything is played on it.
        try {
            CheckPosition(*shown, false);
        } catch (const std::exception& error) {
            SetStatusText(std::string(PickText("Niepoprawna pozycja: ", "Invalid position: ", "Неправильне положення: ")) +
                          error.what());
            return;
        } catch (const std::string& text) {
            SetStatusText(std::string(PickText("Niepoprawna pozycja: ", "Invalid position: ", "Неправильне положення: ")) +
                          text);
            return;
        } catch (...) {
            SetStatusText(PickText("Niepoprawna pozycja", "Invalid position", "Неправильне положення"));
            return;
        }
        if (shown->m_chBlackKingFile >= 0 && IsAttackedByWhite(*shown, shown->m_chBlackKingFile, shown->m_chBlackKingRank)) {
            SetStatusText(PickText("Niepoprawna pozycja: Czarny król nie może być szachowany w pozycji startowej.",
                                   "Invalid position: Black king cannot be checked in starting position.",
                                   "Неправильна позиція: Чорний король може не перебувати під шахом із вихідної позиції."));
            return;
        }
    }
    const bool white = shown->WhiteToMove();
    problem.EnsureSearchData(); // the move goes onto the start board's node stack
    if (!RecountPosition(*shown, false) || !PlayMoveIfValid(*shown, move)) return;
    if (white && !EngineAcceptsWhiteMove(*shown, move)) {
        platform::ShowMessageBox(
            PointerInfoCaption(),
            PickText("Silnik odmawia wykonania tego posunięcia.\nObala ono możliwość dania mata, a w takie pozycje "
                     "się nie bawimy :)",
                     "Engine refuses to make this move.\nIt makes mating black king impossible...",
                     "Двигун відмовляється робити цей крок.\nЦе робить неможливим спарювання чорного короля..."),
            platform::MessageKind::Information);
        return;
    }
    TChessboard* child = NextStackRecord(*shown);
    child->m_nFlags114 &= uint16_t(~F114_NEW_BOARD);
    std::wstring text;
    bool fromTempRegister = false;
    if (white) {
        text = DescribeWhiteMove(problem, *child);
    } else {
        text = DescribeReachedPosition(*child);
        if (text.empty()) fromTempRegister = DescribeFromTemporaryRegister(problem, *child, text);
    }
    ConsumeRedoMove(child->m_LastMove, -1);
    ShowProblemPosition(child, false, false);
    if (fromTempRegister) {
        std::lock_guard<std::recursive_mutex> lock(DisplayLock);
        g_ProgressLines.clear();
        SetStatusText(platform::WideToUtf8(text));
    } else {
        SetStatusText(platform::WideToUtf8(text));
    }
    // A game: the engine answers the move, once the user has seen it on the
    // board for a moment (the window goes on meanwhile).
    if (problem.m_nType == 4 && PointerActions().StartSolvingThread) {
        const uint64_t shownAt = platform::TickCount64();
        while (platform::TickCount64() - shownAt < kEngineAnswerDelayMs) {
            platform::Ui().PumpMessages();
            platform::SleepMs(5);
        }
        PointerActions().StartSolvingThread(false);
    }
}

// A click in the set-up mode on the board: a drag's move, the palette piece
// put down, or a piece taken up as the palette piece. True when the click recorded an undo step.
bool SetupBoardClick(TChessProblem& problem, uint8_t square) {
    TChessboard* start = problem.GetStartBoard();
    if (g_nDragStartSquare != kNoSquare && square != g_nDragStartSquare) {
        RecordUndoStep(*start);
        start->m_aBoard[square] = start->m_aBoard[g_nDragStartSquare];
        start->m_aBoard[g_nDragStartSquare] = 0;
        ForgetAnswerOfChangedPosition(problem, UndoEditList.back().Board);
        EndDrag();
        ShowPositionInfo(*start);
        RequestRepaint();
        RefreshUI();
        return true;
    }
    bool recorded = false;
    if (start->m_aBoard[square] != 0 && g_nPalettePiece == 0) {
        RecordUndoStep(*start);
        g_nPalettePiece = start->m_aBoard[square];
        recorded = true;
    } else if (start->m_aBoard[square] == 0 && g_nPalettePiece != 0) {
        RecordUndoStep(*start);
        start->m_aBoard[square] = g_nPalettePiece;
        ForgetAnswerOfChangedPosition(problem, UndoEditList.back().Board);
        ShowPositionInfo(*start);
        recorded = true;
    }
    RequestRepaint();
    return recorded;
}

void StopFromStartButton() {
    g_bStopping = true;
    StopSolving();
    g_bStopping = false;
}

void StartButtonClick(TChessProblem& problem, int x, bool middle) {
    if (g_bStopping) return;
    const bool busy = IsCurrentProblemSolving() || g_bShowMainVariantAfterSolve.load() != 0 || AnimationState.load() != 0;
    if (busy) {
        if (problem.m_nControl.load() == 1) {
            if (x <= 17) {
                g_bRegressionRunning = false;
                StopFromStartButton();
            } else {
                ResumeSolving();
            }
            return;
        }
        g_bRegressionRunning = false;
        const bool paused = g_bShowMainVariantAfterSolve.load() == 2 || AnimationState.load() == 2;
        if (paused && x > 17) {
            if (PointerActions().StartSolvingThread) PointerActions().StartSolvingThread(false);
        } else {
            StopFromStartButton();
        }
        return;
    }
    if (g_bRegressionRunning.load()) {
        g_bRegressionRunning = false; // the test ends after the problem it solves
        return;
    }
    if (IsCtrlDown()) g_bAskForHeuristicsOnce = 1;
    g_bShowMainVariantAfterSolve = middle ? 1 : 0;
    if (PointerActions().StartSolvingThread) PointerActions().StartSolvingThread(IsShiftDown());
}

// A cell of the "Moves made so far" list: the board goes to the position after the clicked move.
void MovesListClick(int x, int y) {
    const int row = (y - 130) / g_nMovesPanelRowHeight, column = (x - 440) / 80;
    const auto& t = g_PaintedTargets;
    if (t.m_nLastCellRow < 0) return;
    if (row > t.m_nLastCellRow || (row == t.m_nLastCellRow && column > t.m_nLastCellColumn)) return;
    const int d = (row * 2 + column) - (t.m_nLastCellRow * 2 + t.m_nLastCellColumn) + t.m_nRedoShown;
    for (int k = 0; k < d; ++k) RedoMove(k + 1 < d);
    for (int k = 0; k < -d; ++k) TakeBackMove(true, k + 1 < -d);
}

// A move of the "Position details" list: played on the shown board.
void ListedMoveClick(TChessProblem& problem, int x, int y) {
    TMove move{};
    {
        std::lock_guard<std::recursive_mutex> lock(DisplayLock);
        auto it = std::find_if(g_PaintedTargets.m_ListedMoves.begin(), g_PaintedTargets.m_ListedMoves.end(),
                               [&](const TListedMove& m) { return IsPointInRect(m.m_Rect, x, y); });
        if (it == g_PaintedTargets.m_ListedMoves.end()) return;
        move = it->m_Move;
    }
    TChessboard* shown = GetShownBoard();
    if (!shown) return;
    if (shown->m_nPlies == 0) {
        char text[200];
        std::snprintf(text, sizeof text,
                      PickText("Nie można wykonanać więcej ruchów - problem ma ustawiony warunek #%d",
                               "No more moves can be made because of stipulation #%d",
                               "Більше жодних ходів робити не можна - проблема має умову #%d"),
                      shown->m_nRootPlies / 2 + 1);
        std::lock_guard<std::recursive_mutex> lock(DisplayLock);
        SetStatusText(text);
        return;
    }
    const bool white = shown->WhiteToMove();
    problem.EnsureSearchData();
    if (!RecountPosition(*shown, false) || !PlayMoveIfValid(*shown, move)) return;
    TChessboard* child = NextStackRecord(*shown);
    const std::wstring text = white && problem.m_nType == 1 ? DescribeWhiteMove(problem, *child) : std::wstring();
    ConsumeRedoMove(child->m_LastMove, -1);
    ShowProblemPosition(child, false, false);
    SetStatusText(platform::WideToUtf8(text));
    RequestRepaint();
    RefreshUI();
}

// A branch marker: the next of its variants not shown yet goes on the board.
void BranchMarkerClick(const TVariantSet& variants) {
    const TProblemVariant* variant = PickNextVariant(variants);
    if (!variant) return;
    if (PointerActions().ShowVariant) PointerActions().ShowVariant(*variant);
    SetStatusText(platform::WideToUtf8(variant->m_sName));
}

void WatchedThreadClick(const TChessProblem& problem, int y) {
    const TRect& place = g_PaintedTargets.m_WatchedThread;
    const bool up = y < (place.top + place.bottom) / 2;
    g_nWatchedThread = StepWatchedThread(g_nWatchedThread, TotalSolveThreads(problem), up);
    ShowNextProgressReportAtOnce();
    {
        std::lock_guard<std::recursive_mutex> lock(DisplayLock);
        // The number of the thread now watched comes with its next report.
        g_nPauseThreadNo = -1;
        g_StatusMessage.clear();
        g_bStatusMessageShown = true;
        g_bShowHeuristicNames = false;
        g_ProgressLines.clear();
    }
    RefreshUI();
    RequestRepaint();
}

// The click itself, with the nesting counted by the caller.
void ButtonUp(int x, int y, bool middle) {
    g_bIllegalDropMark = false;
    const bool onStart = OnStartButton(x, y);
    g_bKeepTempRegisterOnStart = onStart && x < 15 && y < 477;
    TChessProblem* problem = CurrentProblem();
    if (!problem) return;
    if (g_bShowingSolution.load()) {
        if (onStart && (g_bShowMainVariantAfterSolve.load() != 0 || AnimationState.load() != 0))
            StartButtonClick(*problem, x, middle);
        return;
    }
    if (middle) {
        if (onStart) StartButtonClick(*problem, x, true);
        return;
    }
    const TPaintedTargets& t = g_PaintedTargets;
    const bool solving = IsCurrentProblemSolving();
    if (Hit(t.m_ProgressStrip, x, y)) {
        DispatchCommand(192);
        return;
    }
    if (Hit(t.m_WatchedThread, x, y)) {
        WatchedThreadClick(*problem, y);
        return;
    }
    if (Hit(kTagIcon, x, y)) {
        if (PointerActions().ShowTagCombo) PointerActions().ShowTagCombo(true);
        return;
    }
    if (Hit(t.m_MainVariantMarker, x, y)) {
        DispatchCommand(270);
        return;
    }
    if (Hit(kThreadIcon, x, y) && !solving) {
        TChessboard* shown = GetShownBoard();
        if (shown == problem->GetStartBoard() && shown && shown->WhiteToMove()) {
            const bool up = y < (kThreadIcon.top + kThreadIcon.bottom) / 2;
            EngineThreadCount = ThreadCountAfterClick(EngineThreadCount.load(), MultithreadingLevels.load(), up);
            RequestRepaint();
        }
        return;
    }
    if (Hit(t.m_ProblemNumber, x, y)) {
        if (PointerActions().ShowProblemNumberCombo) PointerActions().ShowProblemNumberCombo(false);
        return;
    }
    for (int i = 0; i < t.m_nLinkCount && i < 5; ++i)
        if (Hit(t.m_Links[i], x, y)) {
            platform::OpenLink(g_aLinkUrls[i]);
            return;
        }
    if (Hit(t.m_Description, x, y)) {
        if (PointerActions().ShowDescriptionEdit) PointerActions().ShowDescriptionEdit();
        return;
    }
    if (Hit(kToolsIcon, x, y)) {
        DispatchCommand(170);
        return;
    }
    const bool pieceUp = g_nDragStartSquare != kNoSquare;
    if (!g_bDetailsTabSelected.load()) {
        TVariantSet variants;
        if (HitTestBranchMarker(x, y, variants)) {
            BranchMarkerClick(variants);
            return;
        }
    }
    if (InMovesArea(x, y) && !pieceUp && !solving) {
        if (g_bDetailsTabSelected.load()) {
            if (AnimationState.load() == 0) ListedMoveClick(*problem, x, y);
        } else {
            MovesListClick(x, y);
        }
        return;
    }
    const bool setup = SetupModeShown(*problem);
    const uint8_t square = BoardSquareAtPoint(x, y);
    if (pieceUp && !setup) {
        DropPlayedMove(*problem, square, x, y);
        EndDrag();
        RequestRepaint();
        RefreshUI();
        return;
    }
    if (t.m_bTabsShown && Hit(t.m_Tabs[0], x, y)) {
        g_bDetailsTabSelected = false;
        RequestRepaint();
    } else if (t.m_bTabsShown && Hit(t.m_Tabs[1], x, y)) {
        g_bDetailsTabSelected = true;
        RequestRepaint();
    }
    if (Hit(kHandTool, x, y)) {
        TogglePositionSetup();
        return;
    }
    if (Hit(kRedoArrow, x, y)) {
        if (!solving && HasRedoMoves(problem->m_nId)) RedoMove(false);
        return;
    }
    if (Hit(kTakeBackArrow, x, y)) {
        if (!solving) TakeBackMove(true, false);
        return;
    }
    if (Hit(kSaveIcon, x, y)) {
        if (HasUnsavedChanges() && SaveProblemFile() == TSaveResult::Failed)
            platform::ShowMessageBox(PickText("Błąd", "Error", "Помилка"),
                                     PickText("Błąd zapisu do pliku", "Error saving to file", "Помилка запису файлу"),
                                     platform::MessageKind::Warning);
        return;
    }
    if (Hit(t.m_StipulationArrows, x, y)) {
        const TRect& r = t.m_StipulationArrows;
        ChangeStipulation(y > (r.top + r.bottom) / 2 ? -1 : 1);
        return;
    }
    if (setup && !solving && square != kNoSquare) {
        SetupBoardClick(*problem, square);
        return;
    }
    if (setup && pieceUp && square == kNoSquare) {
        // A piece carried off the board leaves it.
        TChessboard* start = problem->GetStartBoard();
        RecordUndoStep(*start);
        start->m_aBoard[g_nDragStartSquare] = 0;
        ForgetAnswerOfChangedPosition(*problem, UndoEditList.back().Board);
        EndDrag();
        ShowPositionInfo(*start);
        RequestRepaint();
        RefreshUI();
        return;
    }
    if (setup && OnPalette(x, y)) {
        if (!solving) ChoosePalettePiece(x, y);
        return;
    }
    if (onStart) {
        StartButtonClick(*problem, x, false);
        return;
    }
    if (y <= 30 && (x < 31 || x > 597)) GoToProblem(x < 31 ? -1 : 1, false, true, true);
}

} // namespace

uint8_t BoardSquareAtPoint(int x, int y) {
    if (x < 0 || x > 400 || y < 31 || y > 430) return kNoSquare;
    int file = std::min(x / 50, 7), rank = std::min((430 - y) / 50, 7);
    if (g_bBoardFlipped.load()) {
        file = 7 - file;
        rank = 7 - rank;
    }
    return uint8_t(rank * 8 + file);
}

uint64_t ThreadCountAfterClick(uint64_t count, int levels, bool up) {
    uint64_t result = count;
    if (up) {
        const uint64_t n = count + 1;
        uint64_t sum = 0, power = 1;
        bool fits = true;
        for (int i = 0; i < levels && fits; ++i) {
            power *= n;
            sum += power;
            fits = power <= 32767 && sum < 32767;
        }
        if (fits) result = n;
    } else if (count > 0) {
        result = count - 1;
    }
    return std::clamp<uint64_t>(result, 1, 32);
}

int TotalSolveThreads(const TChessProblem& problem) {
    const int u = std::max<int>(1, problem.m_nThreads);
    const int v = problem.m_nMultithreadingLevels;
    int64_t t = u;
    for (int i = 1; i < v && t < 32767; ++i) t *= u;
    // A root solver of several threads caps each level's threads: the root share becomes the cap.
    if (u > 1)
        if (const TRootMoveSolver* solver = problem.RootSolver())
            if (const uint32_t cap = solver->m_nPrevThreadCount.load(std::memory_order_relaxed); cap > 0)
                t = t / u * int64_t(cap);
    return int(std::min<int64_t>(t, 32767));
}

int16_t StepWatchedThread(int16_t watched, int total, bool up) {
    if (up) {
        if (watched == -1) return 1;
        if (watched >= total) return -1;
        return int16_t(watched + 1);
    }
    if (watched == -1) return int16_t(total);
    if (watched <= 1) return -1;
    return int16_t(watched - 1);
}

uint8_t PromotionByDropPoint(int x, int y) {
    const int inX = std::min(x, 399) % 50;
    const int fromBottom = (430 - std::clamp(y, 31, 430)) % 50;
    const bool upper = fromBottom >= 25, left = inX < 25;
    if (upper) return left ? QUEEN : ROOK;
    return left ? BISHOP : KNIGHT;
}

int MoveCellIndex(int row, int column) { return (row + g_nMovesPanelFirstRow) * 2 + column; }

int MoveCellAtPoint(int x, int y) {
    return ((y - 130) / std::max<int>(1, g_nMovesPanelRowHeight) + g_nMovesPanelFirstRow) * 2 + (x - 440) / 80;
}

bool HitTestBranchMarker(int x, int y, TVariantSet& variants) {
    std::lock_guard<std::recursive_mutex> lock(DisplayLock);
    for (const TBranchMarker& marker : g_PaintedTargets.m_BranchMarkers) {
        if (!IsPointInRect(marker.m_Rect, x, y)) continue;
        variants = marker.m_Variants;
        g_CurrentBranchVariants = marker.m_Variants;
        if (g_LastBranchMarker != marker.m_pNode) {
            g_ShownBranchVariants.clear();
            g_LastBranchMarker = marker.m_pNode;
        }
        return true;
    }
    return false;
}

const TProblemVariant* PickNextVariant(const TVariantSet& variants) {
    if (variants.empty()) return nullptr;
    auto shown = [](const TProblemVariant* v) {
        return std::any_of(g_ShownBranchVariants.begin(), g_ShownBranchVariants.end(),
                           [v](const TProblemVariant* s) { return s == v || VariantEquals(*s, *v, true); });
    };
    for (const TProblemVariant* v : variants)
        if (!shown(v)) {
            g_ShownBranchVariants.push_back(v);
            return v;
        }
    g_ShownBranchVariants.assign(1, *variants.begin());
    return *variants.begin();
}

bool ChangeStipulation(int delta) {
    TChessProblem* problem = CurrentProblem();
    if (problem && SetupModeShown(*problem) && !IsCurrentProblemSolving()) {
        RecordUndoStep(*problem->GetStartBoard(), true);
        RefreshUI();
        problem->ChangeMoveLimit(delta);
        RefitEnlargedWindow();
        RequestRepaint();
        return true;
    }
    platform::ShowMessageBox(
        PointerInfoCaption(),
        PickText("Zmiana warunku ilości posunięć (dłogości analizy dwu/trzy/wielochodówki) jest obecnie "
                 "niedostępna.\n\nPrzejdź w tryb ustawiania pozycji (narzędzie 'rączka' po prawej dolnej stronie "
                 "szachownicy - dostępne, gdy nie trwa analiza pozycji)",
                 "Tool to change stipulation (length of analysis) is currently unavailable.\n\nSwitch to position "
                 "setting mode (tool 'hand' in right bottom of chessboard - it is available when position analysis "
                 "is not pending)",
                 "Інструмент для зміни умови (довжини аналізу) наразі недоступний.\n\nПерейти в режим "
                 "налаштування позиції (інструмент «рука» в правій нижній частині шахової дошки – він доступний, "
                 "коли аналіз позиції не очікується)"),
        platform::MessageKind::Information);
    return false;
}

void BeginBoardDrag(int x, int y) {
    if (!g_bStartupDone.load() || g_bShowingSolution.load()) return;
    TChessProblem* problem = CurrentProblem();
    TChessboard* shown = GetShownBoard();
    if (!problem || !shown) return;
    const bool solving = IsCurrentProblemSolving();
    const uint8_t square = BoardSquareAtPoint(x, y);
    if (SetupModeShown(*problem)) {
        if (square != kNoSquare && !solving && shown->m_aBoard[square] != 0) PickUpPiece(square);
        else if (OnPalette(x, y) && !solving) ChoosePalettePiece(x, y);
        return;
    }
    if (square == kNoSquare || solving || shown->m_nPlies == 0) return;
    const uint8_t side = (shown->m_nPlies & 1) ? WHITE : BLACK;
    if (shown->m_aBoard[square] & side) PickUpPiece(square);
}

void HandleButtonUp(int x, int y, bool middle) {
    if (!g_bStartupDone.load()) return;
    if (g_nClickNesting++ != 0) {
        --g_nClickNesting;
        return;
    }
    struct TNestingGuard {
        ~TNestingGuard() {
            --g_nClickNesting;
            // The drag ends with the release, wherever it happened.
            if (g_nDragStartSquare != kNoSquare) EndDrag();
        }
    } guard;
    try {
        ButtonUp(x, y, middle);
    } catch (const std::exception& error) {
        platform::ShowMessageBox(AnErrorOccurred(), error.what(), platform::MessageKind::Error);
    } catch (...) {
        platform::ShowMessageBox(
            AnErrorOccurred(),
            PickText("Operacja nie powiodła się", "Operation failed", "Операція не вдалася"),
            platform::MessageKind::Error);
    }
}

namespace {

bool IsFenPlacementLetter(char c) { return std::strchr("KQRBNPkqrbnp", c) != nullptr && c != 0; }

} // namespace

bool ReadFenPlacementAt(const std::string& line, size_t at, std::string& field) {
    size_t i = at;
    int ranks = 0, whiteKings = 0, blackKings = 0;
    while (true) {
        int squares = 0;
        const size_t rankStart = i;
        while (i < line.size() && (IsFenPlacementLetter(line[i]) || (line[i] >= '1' && line[i] <= '8'))) {
            const char c = line[i++];
            squares += (c >= '1' && c <= '8') ? c - '0' : 1;
            whiteKings += c == 'K';
            blackKings += c == 'k';
        }
        if (i == rankStart || squares != 8) return false;
        ++ranks;
        if (i < line.size() && line[i] == '/' && ranks < 8) {
            ++i;
            continue;
        }
        break;
    }
    if (ranks != 8 || whiteKings != 1 || blackKings != 1) return false;
    if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\n' && line[i] != '\r') return false;
    field = line.substr(at, i - at);
    return true;
}

void CheckFenCodesFromFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        platform::ShowMessageBox(PointerInfoCaption(),
                                 PickText("Błąd otwarcia pliku ", "Error opening file ", "Помилка відкриття файлу ") + path,
                                 platform::MessageKind::Information);
        return;
    }
    const std::string output = path + ".FENNotFound.txt";
    if (!platform::AskYesNo(PointerInfoCaption(),
                            "All the file will be searched for FEN codes and it will be verified if such positions are "
                            "present in the current .cp file opened by the program.\n\nFEN codes of the positions "
                            "that were not found will be written to file " + output))
        return;
    std::set<std::string> known;
    {
        std::lock_guard<std::mutex> lock(OpenCollection().m_csLock);
        for (auto& [id, problem] : OpenCollection().m_mapProblems)
            if (problem && problem->GetStartBoard()) known.insert(GetFENString(*problem->GetStartBoard(), true));
    }
    int found = 0, missing = 0;
    std::string missingLines;
    try {
        std::string line;
        while (std::getline(in, line)) {
            // Long lines are read in pieces of at most 2046 characters, each a line of its own.
            for (size_t piece = 0; piece < line.size() || piece == 0; piece += 2046) {
                const std::string part = line.substr(piece, 2046);
                const bool lineEnd = piece + 2046 >= line.size();
                size_t i = 0;
                while (i < part.size()) {
                    while (i < part.size() && (part[i] == ' ' || part[i] == '\t' || part[i] == '\r')) ++i;
                    if (i >= part.size()) break;
                    std::string field;
                    if (ReadFenPlacementAt(part, i, field)) {
                        ++found;
                        if (!known.count(field)) {
                            ++missing;
                            missingLines += part + (lineEnd ? "\n" : "");
                        }
                    }
                    const size_t tokenStart = i;
                    while (i < part.size() && (std::isalnum(uint8_t(part[i])) || part[i] == '/')) ++i;
                    if (i == tokenStart) ++i;
                }
                if (line.empty()) break;
            }
        }
    } catch (...) {
        // What was read still counts.
    }
    in.close();
    if (found == 0) {
        platform::ShowMessageBox(PointerInfoCaption(), "No FEN codes found in this file", platform::MessageKind::Information);
        return;
    }
    if (missing == 0) {
        platform::ShowMessageBox(PointerInfoCaption(),
                                 "All FEN codes found in this file are already present in the current .cp file opened "
                                 "in program window.",
                                 platform::MessageKind::Information);
        return;
    }
    // The list is in its file, whole and checked, before the box says it was saved.
    platform::AtomicFile out(output);
    if (!out.Write(missingLines.data(), missingLines.size()) || !out.Commit()) {
        platform::ShowMessageBox(PointerInfoCaption(),
                                 PickText("Błąd zapisu do pliku ", "Error writing to file ", "Помилка запису у файл ") +
                                     output + platform::WideToUtf8(WriteFailureReason(out.Error())),
                                 platform::MessageKind::Warning);
        return;
    }
    platform::ShowMessageBox(PointerInfoCaption(),
                             std::to_string(found) + " FEN code(s) found.\n\n" + std::to_string(missing) +
                                 " of them were not found in the current .cp file opened in program window.\n\n"
                                 "List of these FEN codes saved to file " + output,
                             platform::MessageKind::Information);
}

bool ToggleProcessorAffinity(int index) {
    if (index < 0 || index >= 64) return false;
    uint64_t mask = 0;
    if (!platform::GetProcessAffinityMask(mask)) return false;
    bool changed = false;
    if (mask == g_nAffinityMenuMask.load()) {
        // A process needs one processor at least: taking the last one away is refused.
        changed = platform::SetProcessAffinityMask(mask ^ (uint64_t(1) << index));
    } else {
        platform::ShowMessageBox(PointerInfoCaption(),
                                 PickText("Bieżące ustawienia zostały zmienione poza programem.\nPonów próbę zmiany ustawień.",
                                          "Settings were changed outside the program.\nRetry the attempt to change settings.",
                                          "Поточні налаштування були змінені поза програмою.\nСпробуйте змінити налаштування."),
                                 platform::MessageKind::Information);
    }
    RefreshUI();
    return changed;
}

void RegisterPointerCommands() {
    for (int k = 0; k < 64; ++k) SetCommandHandler(2000 + k, [k](int) { ToggleProcessorAffinity(k); });
    SetCommandHandler(210, [](int) { ChangeStipulation(1); });
    SetCommandHandler(211, [](int) { ChangeStipulation(-1); });
    SetCommandHandler(212, [](int) { ChangeStipulation(10); });
    SetCommandHandler(213, [](int) { ChangeStipulation(-10); });
    SetCommandHandler(218, [](int) {
        const std::string path = platform::Ui().AskOpenFileName("*");
        if (!path.empty()) CheckFenCodesFromFile(path);
    });
}

} // namespace shell
