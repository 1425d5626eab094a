#include "app/solve/result_texts.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "app/shell/commands/redo_lists.h"
#include "app/shell/engine_log.h"
#include "app/shell/menu_state.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/text_utilities.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/board/texts.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/mates/checkmate.h"
#include "chess/predicates/mates/stalemate.h"
#include "platform/prompt.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"
#include "problems/variant_text.h"

namespace solve {

std::atomic<uint8_t> g_nHighlightFrom{255};
std::atomic<uint8_t> g_nHighlightTo{255};
std::atomic<uint8_t> g_bAnimating{0};
std::atomic<int64_t> g_nAnimationCounter{0};

namespace {

struct TFoundSoFar {
    std::set<TMoveKey3> m_Moves;
    std::wstring m_sText;
};
std::mutex g_csFoundSoFar;
std::map<uint32_t, TFoundSoFar> g_mapFoundSoFar;

// White's move of a found solution on the board's next record: with one ply
// left the search made it with the last ply's test, which the full move-maker
// would judge by heuristics the last ply never applies. Null when not made.
TChessboard* MakeSolutionMove(TChessboard& board, const TMove& move) {
    TChessboard& child = ChildOnNextRecord(board);
    TMove played = move;
    const uint8_t made =
        board.m_nPlies == 1 ? MakeWindowWhiteMove(child, played) : MakeWhiteMove(child, played);
    return made ? &child : nullptr;
}

// -1 stalemate, 0 none, 1 check, 2 double check, 3 mate, after White's move.
int CheckMarkAfterWhiteMove(TChessboard& board, const TMove& move) {
    TChessboard* made = MakeSolutionMove(board, move);
    if (!made) return 0;
    TChessboard& child = *made;
    TMove replies[256];
    int n = GenerateBlackReplies(child, replies);
    n = FilterLegalBlackMoves(child, replies, uint8_t(n));
    if (child.m_chBlackCheck < 0) return n == 0 ? -1 : 0;
    if (n == 0) return 3;
    return child.m_chBlackCheck == 64 ? 2 : 1;
}

const wchar_t* CheckMarkText(int mark) {
    switch (mark) {
    case -1: return L"=";
    case 1: return L"+";
    case 2: return L"++";
    case 3: return L"x";
    default: return L"";
    }
}

std::string StoredTwoDigits(int value) { return shell::IntToPaddedString(uint32_t(value), 2); }

// Repaints the board area.
void RepaintSolveBoard() { shell::RequestRepaint(); }

// The problem's best-defence flag: its found moves are refutations, not
// solutions. The engine's threads ask while the window may be changing the
// collection, which it does under the collection's lock.
bool IsBestDefenceRunning(uint32_t problemId) {
    std::lock_guard<std::mutex> lock(shell::OpenCollection().m_csLock);
    const auto& problems = shell::OpenCollection().m_mapProblems;
    auto it = problems.find(problemId);
    return it != problems.end() && it->second && it->second->m_bUseAnalysedPositions != 0;
}

} // namespace

// ---------------------------------------------------------------- move texts
std::string PlayedMoveText(const TChessboard& board, const TMove& move) {
    return MoveToString(move, board.m_aBoard[move.from & 63], board.m_aBoard[move.to & 63] != 0);
}

std::string MoveTextFrom(const TChessboard& before, const TMove& move) {
    if (move.from > 63 || move.to > 63) return MoveToString(move, 0, false);
    const uint8_t piece = before.m_aBoard[move.from];
    const bool pawnSideStep = (piece & KIND_MASK) == PAWN && FileOf(move.from) != FileOf(move.to);
    return MoveToString(move, piece, (!move.IsNull() && before.m_aBoard[move.to] != EMPTY) || pawnSideStep);
}

// ---------------------------------------------------------------- found so far
void OnRefutationsFound(uint32_t move, const char* text, uint32_t problemId, const wchar_t* description) {
    // Read before the store's lock is taken: the two locks are never held together.
    const bool bestDefence = text && IsBestDefenceRunning(problemId);
    std::lock_guard<std::mutex> lock(g_csFoundSoFar);
    TFoundSoFar& entry = g_mapFoundSoFar[problemId];
    if (!text) {
        entry.m_Moves.clear();
        entry.m_sText.clear();
        return;
    }
    if (!entry.m_Moves.insert(MoveKey3(TMove::FromU32(move))).second) return;
    if (!entry.m_sText.empty()) {
        entry.m_sText += L", ";
    } else {
        // The moves Black's best-defence analysis finds are refutations.
        entry.m_sText = bestDefence
                            ? PickText(L"Znalezione dotychczas obalenia: ", L"Refutations found so far: ",
                                       L"Наразі знайдено спростування: ")
                            : SolutionsFoundSoFarHeader();
    }
    entry.m_sText += platform::Utf8ToWide(text);
}

std::wstring SolutionsFoundSoFarHeader() {
    return PickText(L"Znalezione dotychczas rozwiązania: ", L"Solutions found so far: ",
                    L"Наразі знайдені рішення: ");
}

std::wstring FoundSoFarText(uint32_t problemId) {
    std::lock_guard<std::mutex> lock(g_csFoundSoFar);
    auto it = g_mapFoundSoFar.find(problemId);
    return it == g_mapFoundSoFar.end() ? std::wstring() : it->second.m_sText;
}

// ---------------------------------------------------------------- move texts
uint8_t GetSolutionMateKind(TChessboard& board, const TMove& move) {
    TChessboard* child = MakeSolutionMove(board, move);
    return child ? IsCheckmate(child, true) : 0;
}

std::wstring FormatSolutionMoves(TChessboard* board, const TMoveList& moves, const std::vector<uint8_t>* kinds) {
    std::wstring text;
    for (size_t i = 0; i < moves.size(); ++i) {
        if (i) text += L", ";
        if (!board) continue;
        text += platform::Utf8ToWide(PlayedMoveText(*board, moves[i]));
        text += CheckMarkText(CheckMarkAfterWhiteMove(*board, moves[i]));
        if (kinds && i < kinds->size()) text += GetMateKindText((*kinds)[i]);
    }
    return text;
}

std::string ElapsedSecondsText(uint64_t milliseconds) {
    const uint64_t s = milliseconds / 1000;
    uint64_t u = milliseconds % 1000;
    int digits = s == 0 ? 3 : s < 60 ? 2 : s < 600 ? 1 : 0;
    for (int d = digits; d < 3; ++d) u /= 10;
    std::string text = std::to_string(s);
    if (u != 0) text += "." + shell::IntToPaddedString(uint32_t(u), uint16_t(digits));
    return text;
}

std::wstring ElapsedTimeText(TChessboard* board, const TMoveList& moves, const std::vector<uint8_t>& kinds,
                             uint64_t milliseconds, const std::wstring& threatText) {
    return FormatSolutionMoves(board, moves, &kinds) + L" (" + platform::Utf8ToWide(ElapsedSecondsText(milliseconds)) +
           L" sec.)" + threatText;
}

std::wstring CutShortResultText(TChessboard* board, const TMoveList& moves, const std::vector<uint8_t>& kinds,
                                uint64_t milliseconds, const std::wstring& threatText, bool stoppedByUser) {
    if (moves.empty() && stoppedByUser)
        return PickText(L"Analiza przerwana przez użytkownika", L"Analysis stopped by user",
                        L"Аналіз зупинений користувачем");
    if (moves.empty())
        return SolutionsFoundSoFarHeader() + L"(" + platform::Utf8ToWide(ElapsedSecondsText(milliseconds)) +
               L" sec.)";
    return SolutionsFoundSoFarHeader() + ElapsedTimeText(board, moves, kinds, milliseconds, threatText);
}

void AppendThreatText(std::wstring& text, const TThreatMap& threats, bool leadingSeparator) {
    for (const auto& [plies, entries] : threats) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (text.empty()) {
                if (leadingSeparator) text += L"; ";
                text += PickText(L"grozi ", L"threat: ", L"загроза: ");
            }
            if (i) text += L", ";
            text += platform::Utf8ToWide(entries[i].m_sText);
        }
        text += L" (#" + std::to_wstring(plies / 2 + 1) + L")";
    }
}

std::wstring StoredResultText(const int32_t record[4]) {
    const int32_t date = record[0], time = record[1], version = record[2];
    if (date == 0) return {};
    std::string text = " (" + std::to_string(date / 10000) + "-" + StoredTwoDigits(date / 100 % 100) + "-" +
                       StoredTwoDigits(date % 100) + ", " + StoredTwoDigits(time / 10000) + ":" + StoredTwoDigits(time / 100 % 100);
    std::wstring wide = platform::Utf8ToWide(text);
    if (version != 981) wide += PickText(L", wersja: ", L", version: ", L", версія: ") + std::to_wstring(version);
    return wide + L")";
}

void LogSolveResult(const TChessboard& startBoard, bool stopped, const std::wstring& text, bool allSolutions) {
    shell::LogEngineResult(startBoard, stopped ? shell::kEngineStopped : shell::kEngineCompleted,
                           platform::WideToUtf8(text), allSolutions);
}

void ReportStoredResult(TChessboard* board, const TMoveList& moves, const int32_t record[4],
                        const std::wstring& threatText, bool stopped, const TChessboard& startBoard,
                        bool allSolutions) {
    std::wstring text = FormatSolutionMoves(board, moves, nullptr);
    if (record[0] != 0) text += StoredResultText(record) + threatText;
    if (!(stopped && moves.empty())) LogSolveResult(startBoard, stopped, text, allSolutions);
    shell::SetStatusText(platform::WideToUtf8(text));
}

// ---------------------------------------------------------------- boxes
std::atomic<uint8_t> g_bProgramClosing{0};

void ShowSolveCompletedBox(TChessProblem& problem, const TMoveList& moves, const TChessboard* node,
                           bool cutShort) {
    const std::string id = std::to_string(problem.m_nId);
    const std::string caption = std::string(PickText("Wątek rozwiązujący problem ", "Thread solving problem ",
                                                     "Потік, який вирішує проблему ")) +
                                id +
                                PickText(" zakończył działanie sukcesem.", " has completed successfully.",
                                         " успішно завершено.");
    const std::string description = platform::WideToUtf8(problem.m_sDescription);
    std::string text;
    if (!moves.empty()) {
        const TChessboard* before = node && node->m_pPrev ? node->m_pPrev : problem.GetStartBoard();
        text = std::to_string(moves.size()) + " solution(s) found of the problem " + id + ". " + description + ": ";
        if (cutShort) text = platform::WideToUtf8(SolutionsFoundSoFarHeader()) + text;
        for (size_t i = 0; i < moves.size(); ++i) text += (i ? ", " : "") + PlayedMoveText(*before, moves[i]);
    } else {
        text = std::string(PickText("Nie znaleziono rozwiązania problemu ", "No solution found of the problem ",
                                    "Не знайдено рішення проблеми ")) +
               id + ". " + description;
    }
    if (cutShort && moves.empty()) return; // nothing found, nothing proven: no box
    shell::LogEngineResult(*problem.GetStartBoard(),
                           cutShort ? "Engine stopped: %s\n" : "Engine has completed: %s\n", text, true);
    if (!g_bProgramClosing.load())
        platform::PostMessageBox(caption, text, platform::MessageKind::Information);
}

void ShowSolveErrorBox(TChessProblem& problem, const std::string& error) {
    const std::string id = std::to_string(problem.m_nId);
    platform::PostMessageBox("Thread solving problem " + id + " completed with error.",
                             "Thread solving problem " + id + ". \"" + platform::WideToUtf8(problem.m_sDescription) +
                                 "\" completed with error:\n\n" + error,
                             platform::MessageKind::Warning);
}

bool IsBlackOutOfMoves(TChessboard& board) {
    // The tests try Black's moves on the next stack record, which the window's
    // painting uses too: they run under the display lock, as painting does.
    std::lock_guard<std::recursive_mutex> display(shell::DisplayLock);
    return !board.WhiteToMove() && (IsCheckmate(&board, false) != 0 || IsBlackStalemated(&board));
}

bool IsShownProblem(uint32_t id) {
    return shell::CurrentProblemId.load() == id && shell::CurrentProblem();
}

void ShowSolveFailure(TChessProblem& problem, bool shown, const std::string& error) {
    shell::SetStatusText("");
    if (shown) {
        shell::RequestRepaint();
        // This caption is English in every language.
        platform::PostMessageBox("An error occurred", error, platform::MessageKind::Warning);
    } else {
        ShowSolveErrorBox(problem, error);
    }
}

// ---------------------------------------------------------------- animation
bool IsAnalysedBoardShown(const TAnalysedBoard& analysed) {
    const TChessboard* shown = shell::GetShownBoard();
    if (!shown || shown != analysed.m_pNode || !analysed.m_pAtStart) return false;
    const TChessboard& then = *analysed.m_pAtStart;
    return shown->m_nPlies == then.m_nPlies &&
           std::equal(shown->m_aBoard, shown->m_aBoard + 64, then.m_aBoard);
}

namespace {
thread_local int64_t t_nOwnAnimations = 0;
} // namespace

TAnimationCount::TAnimationCount() {
    ++t_nOwnAnimations;
    g_nAnimationCounter.fetch_add(1);
}

TAnimationCount::~TAnimationCount() {
    g_nAnimationCounter.fetch_sub(1);
    --t_nOwnAnimations;
}

int64_t OwnAnimationCount() { return t_nOwnAnimations; }

void WaitUntilNoMoveAnimation() {
    while (g_nAnimationCounter.load() != 0)
        std::this_thread::yield();
}

void ShowMoveHighlight(const TMove& move, uint32_t delayMs) {
    g_bAnimating = 1;
    g_nHighlightFrom = move.from;
    g_nHighlightTo = 255;
    RepaintSolveBoard();
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    g_nHighlightTo = move.to;
}

void ClearMoveHighlight(const TMove& move, uint32_t delayMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    if (g_nHighlightTo.load() == move.to) {
        g_nHighlightFrom = 255;
        g_nHighlightTo = 255;
    }
    RepaintSolveBoard();
}

bool AnimateMove(const TMove& move, uint32_t delayMs, std::atomic<uint8_t>* record,
                 const TAnalysedBoard* analysed) {
    TAnimationCount counted;
    ShowMoveHighlight(move, delayMs);
    bool made = false;
    try {
        {
            std::lock_guard<std::recursive_mutex> lock(shell::DisplayLock);
            TChessProblem* problem = shell::CurrentProblem();
            TChessboard* shown = shell::GetShownBoard();
            // A board the user has changed meanwhile gets nothing.
            const bool still = !analysed || IsAnalysedBoardShown(*analysed);
            if (problem && shown && shown->m_pSearchData && still) {
                // The move is made before the child is shown: a refused move
                // leaves the shown position as it was.
                TChessboard& child = ChildOnNextRecord(*shown);
                TMove played = move;
                if (IsWhitePiece(child.m_aBoard[move.from]))
                    made = MakeWhiteMove(child, played) != 0;
                else
                    made = MakeBlackMove(child, played, 0) == 1;
                if (made) shell::ShowProblemPosition(&child, false, false);
            }
        }
        if (record) *record = 0;
        if (made) shell::ConsumeRedoMove(move, -1);
        RepaintSolveBoard();
        shell::RefreshUI();
        g_bAnimating = 0;
        ClearMoveHighlight(move, delayMs);
    } catch (...) {
        g_bAnimating = 0;
    }
    return made;
}

} // namespace solve
