#include "app/shell/editing/variant_commands.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/navigation.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/editing/clipboard_commands.h"
#include "app/shell/editing/edit_history.h"
#include "app/shell/menu_state.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/text_utilities.h"
#include "app/shell/window_state.h"
#include "app/solve/result_texts.h" // up: variants are played on the board as solve control plays its answers
#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/board/texts.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/notation/move.h"
#include "chess/notation/move_text.h"
#include "platform/prompt.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"

namespace shell {

int VariantComboPurpose = kVariantSave;
TProblemVariant* VariantToRename = nullptr;
TVariantMove* EditedCommentEntry = nullptr;
bool bCommentBracketRemoved = false;
bool bTagComboRemoves = false;
std::atomic<bool> bNumberComboOpen{false};
std::atomic<bool> bStopAnimation{false};
std::atomic<int> VariantDisplayCount{0};
std::vector<std::wstring> g_VariantMenuNames;
std::vector<std::string> g_VariantMenuMoveTexts;

namespace {

IEditorWidgets* g_pEditorWidgets = nullptr;

// Our own open marks: the shared box table forgets a box before its Enter or
// Escape action runs, the closers here must still see it open.
bool g_aEditorOpen[size_t(TEditBox::Count)] = {};
std::wstring g_sSavedDescription;
std::wstring g_sSavedComment;
std::map<std::wstring, TProblemVariant> g_SavedVariants;
std::thread g_AnimationThread;

bool& EditorOpen(TEditBox box) { return g_aEditorOpen[size_t(box)]; }

const char* EditorInfoCaption() { return PickText("Informacja", "Information", "Інформація"); }
const char* EditorQuestionCaption() { return PickText("Pytanie", "Question", "Питання"); }

void EditorInfoBox(const std::string& text) {
    platform::ShowMessageBox(EditorInfoCaption(), text, platform::MessageKind::Information);
}

std::string EditorNarrow(const std::wstring& text) { return platform::WideToUtf8(text); }

// The text a box holds now, cut to the length its buffer takes.
std::wstring EditorText(TEditBox box, size_t limit) {
    std::wstring text = g_pEditorWidgets ? g_pEditorWidgets->BoxText(box) : std::wstring();
    if (text.size() > limit) text.resize(limit);
    return text;
}

void CloseEditor(TEditBox box) {
    EditorOpen(box) = false;
    SetBoxClosed(box);
    if (g_pEditorWidgets) g_pEditorWidgets->CloseBox(box);
}

// Enter and Escape reach the open boxes through the shared table.
void RegisterEditor(TEditBox box, std::function<void()> commit, std::function<void()> cancel) {
    EditorOpen(box) = true;
    SetBoxOpen(box, TBoxActions{std::move(commit), std::move(cancel)});
}

std::vector<TMove> EditorRedoMoves(const TChessProblem& problem) {
    std::vector<TMove> moves;
    std::lock_guard<std::recursive_mutex> lock(RedoListsLock);
    auto it = RedoMoveLists.find(problem.m_nId);
    if (it != RedoMoveLists.end())
        for (const TRedoEntry& entry : it->second) moves.push_back(entry.m_Move);
    return moves;
}

bool SameVariantEntryMove(const TMove& a, const TMove& b) { return IsSameMove(a, b); }

// A stored move that its piece can make here is made on the next stack record
// by the window's move-maker of the side to move, which leaves out the
// search's cuts on material grounds.
bool MakeStoredVariantMove(TChessboard& node, TMove move) {
    if (!IsGeneratedPieceMove(node, move)) return false;
    TChessboard& child = ChildOnNextRecord(node);
    return (node.WhiteToMove() ? MakeWindowWhiteMove(child, move) : MakeWindowBlackMove(child, move)) == 1;
}

// The agreements of the played line with the main variant (k) and with the
// best agreeing variant (e) for the board.
struct TAgreements {
    TProblemVariant* m_pMain = nullptr;
    uint16_t m_nMain = 0;
    TProblemVariant* m_pBest = nullptr;
    uint16_t m_nBest = 0;
};

TAgreements FindVariantAgreements(TChessProblem& problem, const TChessboard& board) {
    TAgreements a;
    const std::vector<TMove> redo = EditorRedoMoves(problem);
    a.m_pMain = problem.FindMainVariant();
    a.m_nMain = problem.GetMainVariantAgreement(&board, redo);
    // The first of equal agreements wins.
    for (auto& [name, variant] : problem.m_mapVariants) {
        const uint16_t count = CountVariantAgreement(&board, redo, variant);
        if (!a.m_pBest || count > a.m_nBest) {
            a.m_nBest = count;
            a.m_pBest = &variant;
        }
    }
    return a;
}

void InvalidVariantMoveBox(const TVariantMove& entry, bool made) {
    EditorInfoBox(PickText("Posunięcie ", "Move ", "хід ") + entry.m_sText +
            PickText(" w zapisanym wariancie jest niepoprawne", " in the stored variant is invalid",
                     made ? " у збереженому варіанті недійсний" : " у збереженому варіанті невірно"));
}

std::string VariantTooLongText(size_t entries) {
    const std::string n = std::to_string((entries + 1) / 2);
    return PickText("Zapisany wariant jest za długi: " + n + "-posunięciowy",
                    "The stored variant is too long: " + n + " moves", "Збережений варіант задовгий: " + n + " ходів");
}

// The start board's heuristics are off while stored moves are replayed, so
// the move filters let every stored move through.
struct THeuristicsOff {
    TChessboard& m_Board;
    uint32_t m_nHeuristics, m_nKey;
    explicit THeuristicsOff(TChessboard& board)
        : m_Board(board), m_nHeuristics(board.m_nHeuristics), m_nKey(board.m_nSubproblemKey) {
        board.m_nHeuristics = 0;
        board.m_nSubproblemKey = 0;
    }
    ~THeuristicsOff() {
        m_Board.m_nHeuristics = m_nHeuristics;
        m_Board.m_nSubproblemKey = m_nKey;
    }
};

struct TVariantDisplayCounting {
    TVariantDisplayCounting() { ++VariantDisplayCount; }
    ~TVariantDisplayCounting() { --VariantDisplayCount; }
};

void VariantClearProgressStrip() {
    std::lock_guard<std::recursive_mutex> lock(DisplayLock);
    SetStatusText("");
}

// One move of a shown variant, played as solve control plays its answers;
// a stop of the animation plays nothing more.
void PlayMoveAnimated(const TMove& move, int delayMs) {
    if (bStopAnimation.load()) return;
    solve::AnimateMove(move, uint32_t(delayMs), nullptr);
}

// Gives back the display count that StartAnimationThread took for the thread.
struct TVariantDisplayEnd {
    ~TVariantDisplayEnd() { --VariantDisplayCount; }
};

// The animation thread: plays the variant on the shown board move by move.
void AnimateVariantMoves(TProblemVariant variant, uint32_t problemId) {
    TVariantDisplayEnd counted;
    TChessProblem* problem = CurrentProblem();
    if (!problem || problem->m_nId != problemId) {
        AnimationState = 0;
        return;
    }
    // The played moves copy the start board, so they pass the move filters too.
    TChessboard* start = problem->GetStartBoard();
    const uint32_t heuristics = start->m_nHeuristics, key = start->m_nSubproblemKey;
    start->m_nHeuristics = 0;
    start->m_nSubproblemKey = 0;
    const size_t count = variant.m_vMoves.size();
    for (size_t i = 0; i < count; ++i) {
        if (bStopAnimation.load() || CurrentProblemId.load() != problemId) break;
        const TVariantMove& entry = variant.m_vMoves[i];
        bool valid = false, tooLong = false;
        {
            std::lock_guard<std::recursive_mutex> lock(DisplayLock);
            TChessboard* shown = GetShownBoard();
            if (!shown || shown->m_nPlies == 0)
                tooLong = true;
            else
                valid = IsPlausibleVariantMove(*shown, entry.m_Move, entry.m_sText);
        }
        if (tooLong) {
            SetStatusText(VariantTooLongText(count));
            break;
        }
        if (!valid) {
            platform::PostMessageBox(EditorInfoCaption(),
                                     PickText("Posunięcie ", "Move ", "хід ") + entry.m_sText +
                                         PickText(" w zapisanym wariancie jest niepoprawne",
                                                  " in the stored variant is invalid", " у збереженому варіанті невірно"),
                                     platform::MessageKind::Information);
            break;
        }
        PlayMoveAnimated(entry.m_Move, g_bRegressionRunning.load() ? 100 : 800);
        while (AnimationState.load() > 1 && !bStopAnimation.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    {
        // A collection opened meanwhile has freed the problem: nothing to give back.
        std::lock_guard<std::mutex> lock(OpenCollection().m_csLock);
        auto it = OpenCollection().m_mapProblems.find(problemId);
        if (it != OpenCollection().m_mapProblems.end() && it->second.get() == problem) {
            start->m_nHeuristics = heuristics;
            start->m_nSubproblemKey = key;
        }
    }
    AnimationState = 0;
    RequestRepaint();
    RefreshUI();
}

// False when the variant did not pass the check that shows it at once first.
bool StartAnimationThread(const TProblemVariant& variant) {
    TChessProblem* problem = CurrentProblem();
    if (!problem) return false;
    JoinAnimationThread();
    // The line is checked whole first and the start position shown.
    // The check leaves the variant on the redo list; the played moves take their entries.
    if (!ShowVariant(variant, true, false, true)) return false;
    problem->EnsureSearchData();
    AnimationState = 1;
    RefreshUI();
    // Counted from here, so that no lookup starts before the thread's first move.
    ++VariantDisplayCount;
    g_AnimationThread = std::thread(AnimateVariantMoves, variant, problem->m_nId);
    return true;
}

TProblemVariant* FindProblemVariant(TChessProblem& problem, const std::wstring& name) {
    auto it = problem.m_mapVariants.find(name);
    return it == problem.m_mapVariants.end() ? nullptr : &it->second;
}

} // namespace

void SetEditorWidgets(IEditorWidgets* widgets) { g_pEditorWidgets = widgets; }

// ---------------------------------------------------------------- variants

bool VariantsEqual(const TProblemVariant& a, const TProblemVariant& b) {
    if (a.m_sName != b.m_sName || a.m_vMoves.size() != b.m_vMoves.size()) return false;
    for (size_t i = 0; i < a.m_vMoves.size(); ++i)
        if (!SameVariantEntryMove(a.m_vMoves[i].m_Move, b.m_vMoves[i].m_Move) ||
            a.m_vMoves[i].m_sComment != b.m_vMoves[i].m_sComment)
            return false;
    return true;
}

bool VariantEquals(const TProblemVariant& a, const TProblemVariant& b, bool compareNames) {
    if (compareNames && a.m_sName != b.m_sName) return false;
    if (a.m_vMoves.size() != b.m_vMoves.size()) return false;
    for (size_t i = 0; i < a.m_vMoves.size(); ++i)
        if (a.m_vMoves[i].m_sText != b.m_vMoves[i].m_sText || a.m_vMoves[i].m_sComment != b.m_vMoves[i].m_sComment)
            return false;
    return true;
}

void GetVariantComment(const std::vector<TVariantMove>& entries, int rootPlies, int plies, std::wstring& text) {
    const int i = rootPlies - plies;
    text = i >= 0 && size_t(i) < entries.size() ? entries[size_t(i)].m_sComment : std::wstring();
}

const std::vector<TVariantMove>& GetVariantMoves(const TProblemVariant& variant) { return variant.m_vMoves; }

void BuildVariantFromPlayedMoves(TProblemVariant& variant) {
    TChessProblem* problem = CurrentProblem();
    const TChessboard* shown = GetShownBoard();
    if (!problem || !shown) return;
    const TAgreements a = FindVariantAgreements(*problem, *shown);
    std::vector<TVariantMove> entries;
    for (const TChessboard* node = shown; node && node->m_pPrev; node = node->m_pPrev) {
        const size_t f = size_t(node->m_nRootPlies - node->m_nPlies); // the move's number from 1
        TVariantMove entry;
        entry.m_Move = node->m_LastMove;
        entry.m_Move.score = 0;
        entry.m_sText = PlayedMoveLongText(*node);
        if (f >= 1) {
            if (a.m_pMain && f - 1 < a.m_nMain && f - 1 < a.m_pMain->m_vMoves.size())
                entry.m_sComment = a.m_pMain->m_vMoves[f - 1].m_sComment;
            if (entry.m_sComment.empty() && a.m_pBest && f - 1 < a.m_nBest && f - 1 < a.m_pBest->m_vMoves.size())
                entry.m_sComment = a.m_pBest->m_vMoves[f - 1].m_sComment;
        }
        entries.push_back(std::move(entry));
    }
    variant.m_vMoves.insert(variant.m_vMoves.end(), entries.rbegin(), entries.rend());
}

bool StoreVariant(const TProblemVariant& variant) {
    TChessProblem* problem = CurrentProblem();
    if (!problem) return false;
    if (const TProblemVariant* old = FindProblemVariant(*problem, variant.m_sName)) {
        if (VariantsEqual(*old, variant)) return false;
        const std::string name = EditorNarrow(variant.m_sName);
        if (!platform::AskYesNo(EditorQuestionCaption(),
                                PickText("Wariant \"" + name + "\" już istnieje. Czy chcesz go nadpisać?\n",
                                         "Variant \"" + name + "\" already exists. Do you want to overwrite it?\n",
                                         "Варіант \"" + name + "\" вже існує. Ви хочете перезаписати його?\n")))
            return false;
    }
    RecordUndoStep(*problem->GetStartBoard(), true);
    RefreshUI();
    problem->m_mapVariants[variant.m_sName] = variant;
    return true;
}

void SaveMainVariant() {
    if (!CurrentProblem()) return;
    TProblemVariant variant;
    variant.m_sName = MainVariantName(LanguageId());
    BuildVariantFromPlayedMoves(variant);
    if (!variant.m_vMoves.empty() && StoreVariant(variant)) {
        RefreshUI();
        RequestRepaint();
    }
}

bool DisplayMainVariant(bool always, bool takeBack, bool animate, bool clearProgress) {
    TChessProblem* problem = CurrentProblem();
    if (!problem) return false;
    if (!always && (GetShownBoard() != problem->GetStartBoard() || HasRedoMoves(problem->m_nId))) return false;
    const TProblemVariant* main = problem->FindMainVariant();
    if (!main) return false;
    return ShowVariant(*main, takeBack, animate, clearProgress);
}

bool ShowVariant(const TProblemVariant& shownVariant, bool takeBack, bool animate, bool clearProgress) {
    TChessProblem* problem = CurrentProblem();
    if (!problem) return false;
    if (animate) {
        // The moves are played on a thread of their own; this one goes on.
        return StartAnimationThread(shownVariant);
    }
    TVariantDisplayCounting counting;
    // The variant may live in the problem's map, which the moves do not touch; a copy is cheap.
    const TProblemVariant variant = shownVariant;
    if (clearProgress) VariantClearProgressStrip();
    ReturnToStartPosition(true, true);
    TChessboard* start = problem->GetStartBoard();
    problem->EnsureSearchData();
    const uint32_t id = problem->m_nId;
    bool result = true;
    {
        THeuristicsOff off(*start);
        TChessboard* node = start;
        try {
            for (const TVariantMove& entry : variant.m_vMoves) {
                if (node->m_nPlies == 0) {
                    SetStatusText(VariantTooLongText(variant.m_vMoves.size()));
                    break;
                }
                if (!IsPlausibleVariantMove(*node, entry.m_Move, entry.m_sText)) {
                    InvalidVariantMoveBox(entry, false);
                    result = false;
                    break;
                }
                if (!MakeStoredVariantMove(*node, entry.m_Move)) {
                    InvalidVariantMoveBox(entry, true);
                    result = false;
                    break;
                }
                node = NextStackRecord(*node);
            }
        } catch (...) {
            // An exception ends the display early; what was reached stays.
        }
        if (result && CurrentProblemId.load() == id && node != start) ShowProblemPosition(node, false, takeBack);
        if (result && takeBack) ReturnToStartPosition(false, false);
        RefreshUI();
        RequestRepaint();
    }
    // A refused move leaves the start position shown.
    if (!result && GetShownBoard() != start && CurrentProblemId.load() == id) ShowProblemPosition(start, false, true);
    return result;
}

void StartMainVariantAnimation() {
    bStopAnimation = false;
    if (TChessProblem* problem = CurrentProblem())
        if (const TProblemVariant* main = problem->FindMainVariant()) StartAnimationThread(*main);
}

void StartVariantAnimation(const TProblemVariant& variant) {
    bStopAnimation = false;
    StartAnimationThread(variant);
}

void JoinAnimationThread() {
    if (g_AnimationThread.joinable()) g_AnimationThread.join();
}

void RunVariantMenuEntry(int id) {
    const size_t k = size_t(id - 1900);
    if (id < 1900 || k >= g_VariantMenuNames.size() || g_VariantMenuNames[k].empty()) return;
    try {
        TChessProblem* problem = CurrentProblem();
        if (!problem) return;
        const TProblemVariant* variant = FindProblemVariant(*problem, g_VariantMenuNames[k]);
        if (!variant) return;
        const std::string moveText = k < g_VariantMenuMoveTexts.size() ? g_VariantMenuMoveTexts[k] : std::string();
        if (moveText.empty()) {
            ShowVariant(*variant, false, false, true);
        } else {
            const int m = std::atoi(moveText.c_str());
            const int b = moveText.find("...") != std::string::npos ? 1 : 0;
            const TChessboard* shown = GetShownBoard();
            if (!shown) return;
            const int target = shown->m_nRootPlies + 2 - 2 * m - b;
            ShowVariant(*variant, false, false, true);
            // Back to just after the clicked move.
            for (TChessboard* now = GetShownBoard(); now && now->m_nPlies < target - 1; now = GetShownBoard()) {
                TakeBackMove(false, false);
                if (GetShownBoard() == now) break;
            }
        }
        SetStatusText(EditorNarrow(g_VariantMenuNames[k]));
        RequestRepaint();
    } catch (...) {
        // A variant that cannot be shown leaves the board as far as it came.
    }
}

// ---------------------------------------------------------------- variant-name box

std::vector<std::wstring> FillVariantNameCombo(std::wstring& editText) {
    std::vector<std::wstring> items;
    TChessProblem* problem = CurrentProblem();
    const std::wstring mainName = MainVariantName(LanguageId());
    if (VariantComboPurpose == kVariantSave) items.push_back(mainName);
    if (problem)
        for (const auto& [name, variant] : problem->m_mapVariants)
            if (VariantComboPurpose != kVariantSave || name != mainName) items.push_back(name);
    editText = VariantComboPurpose == kVariantRename && VariantToRename
                   ? VariantToRename->m_sName
                   : std::wstring(PickText(L"Wybierz/wpisz nazwę", L"Select/enter name", L"Виберіть/введіть назву"));
    return items;
}

void ShowVariantNameCombo() {
    if (!CurrentProblem() || EditorOpen(TEditBox::VariantCombo)) return;
    std::wstring editText;
    const std::vector<std::wstring> items = FillVariantNameCombo(editText);
    if (g_pEditorWidgets) g_pEditorWidgets->OpenComboBox(TEditBox::VariantCombo, items, editText, -1);
    RegisterEditor(TEditBox::VariantCombo, [] { CommitVariantNameCombo(); }, [] { CloseVariantNameCombo(); });
}

void CloseVariantNameCombo() {
    if (EditorOpen(TEditBox::VariantCombo)) CloseEditor(TEditBox::VariantCombo);
}

void CommitVariantNameCombo() {
    TChessProblem* problem = CurrentProblem();
    if (!problem) {
        CloseVariantNameCombo();
        return;
    }
    const std::wstring typed = TrimChar(EditorText(TEditBox::VariantCombo, 511), L' ');
    std::wstring name = EditorText(TEditBox::VariantCombo, 511);
    const bool braces = name.find_first_of(L"{}") != std::wstring::npos;
    RemoveChar(name, L'}');
    RemoveChar(name, L'{');
    name = TrimChar(name, L' ');
    // The braces a name loses are said, with the name it is kept under.
    auto sayBracesDropped = [&name, braces] {
        if (!braces) return;
        const std::string kept = "\"" + EditorNarrow(name) + "\".";
        EditorInfoBox(PickText("Nazwa wariantu nie może zawierać nawiasów klamrowych { }: wariant zapisano pod nazwą ",
                               "A variant name cannot hold braces { }: the variant is kept under the name ",
                               "Назва варіанта не може містити фігурних дужок { }: варіант збережено під назвою ") +
                      kept);
    };
    switch (VariantComboPurpose) {
    case kVariantSave: {
        TProblemVariant variant;
        variant.m_sName = name;
        BuildVariantFromPlayedMoves(variant);
        // A nameless or unchanged variant keeps the box open for another name.
        if (!name.empty() && StoreVariant(variant)) {
            CloseVariantNameCombo();
            sayBracesDropped();
            RefreshUI();
            RequestRepaint();
        } else {
            RegisterEditor(TEditBox::VariantCombo, [] { CommitVariantNameCombo(); }, [] { CloseVariantNameCombo(); });
        }
        return;
    }
    case kVariantRemove: {
        std::wstring found = name;
        if (!FindProblemVariant(*problem, found)) found = typed; // a name read from a file may hold braces
        if (!FindProblemVariant(*problem, found)) {
            EditorInfoBox("An error occurred");
        } else {
            const std::string text = "\"" + EditorNarrow(found) + "\"?";
            if (platform::AskYesNo(EditorQuestionCaption(),
                                   PickText("Czy na pewno chcesz usunąć wariant ", "Do you really want to delete variant ",
                                            "Ви дійсно хочете видалити варіант ") +
                                       text)) {
                RecordUndoStep(*problem->GetStartBoard(), true);
                problem->m_mapVariants.erase(found);
                RefreshUI();
                RequestRepaint();
            }
        }
        CloseVariantNameCombo();
        return;
    }
    case kVariantRename: {
        // The variant must still be one of the problem's (an undo may have replaced them).
        TProblemVariant* variant = nullptr;
        for (auto& [key, held] : problem->m_mapVariants)
            if (&held == VariantToRename) variant = &held;
        if (variant && name != variant->m_sName) {
            if (!FindProblemVariant(*problem, name)) {
                RecordUndoStep(*problem->GetStartBoard(), true);
                const std::wstring oldName = variant->m_sName;
                TProblemVariant renamed = *variant;
                renamed.m_sName = name;
                problem->m_mapVariants.erase(oldName);
                problem->m_mapVariants[name] = std::move(renamed);
                VariantToRename = nullptr;
                sayBracesDropped();
                RefreshUI();
                RequestRepaint();
            } else {
                const std::string from = EditorNarrow(variant->m_sName), to = EditorNarrow(name);
                EditorInfoBox(PickText("Nie można zmienić nazwy wariantu \"" + from + "\" na \"" + to +
                                     "\" (wariant o tej nazwie już istnieje)",
                                 "Cannot rename variant \"" + from + "\" to \"" + to + "\" (such variant already exists)",
                                 "Неможливо перейменувати варіант \"" + from + "\n на \"" + to +
                                     "\" (такий варіант вже є)"));
            }
        }
        CloseVariantNameCombo();
        return;
    }
    case kVariantShow:
    case kVariantAnimate: {
        const TProblemVariant* variant = FindProblemVariant(*problem, name);
        CloseVariantNameCombo();
        if (!variant) return;
        if (VariantComboPurpose == kVariantAnimate)
            StartVariantAnimation(*variant);
        else
            ShowVariant(*variant, true, false, true);
        return;
    }
    default:
        CloseVariantNameCombo();
    }
}

// ---------------------------------------------------------------- tag box

std::vector<std::wstring> FillTagCombo(bool remove) {
    std::vector<std::wstring> items;
    TChessProblem* problem = CurrentProblem();
    if (!problem) return items;
    for (const std::wstring& tag : CollectionTagSet)
        if ((problem->m_mapTags->count(tag) != 0) == remove) items.push_back(tag);
    return items;
}

void ShowTagCombo(bool remove) {
    if (!CurrentProblem() || EditorOpen(TEditBox::TagCombo)) return;
    bTagComboRemoves = remove;
    const std::vector<std::wstring> items = FillTagCombo(remove);
    if (remove && items.empty()) {
        EditorInfoBox(PickText("Brak tagów przypisanych do tego problemu", "No tags are assigned to this problem",
                         "Для цієї проблеми не призначено тегів"));
        return;
    }
    const std::wstring editText =
        remove ? PickText(L"Wybierz tag do usunięcia", L"Select tag/label to remove", L"Виберіть тег/мітку для видалення ")
               : PickText(L"Wybierz lub wpisz tag", L"Select or enter tag/label", L"Виберіть або введіть тег/мітку ");
    if (g_pEditorWidgets) g_pEditorWidgets->OpenComboBox(TEditBox::TagCombo, items, editText, -1);
    RegisterEditor(TEditBox::TagCombo, [] { CommitTagCombo(); }, [] { CloseTagCombo(); });
}

void CloseTagCombo() {
    if (EditorOpen(TEditBox::TagCombo)) CloseEditor(TEditBox::TagCombo);
}

void CommitTagCombo() {
    TChessProblem* problem = CurrentProblem();
    if (!problem) {
        CloseTagCombo();
        return;
    }
    auto keepOpen = [] { RegisterEditor(TEditBox::TagCombo, [] { CommitTagCombo(); }, [] { CloseTagCombo(); }); };
    const std::wstring tag = EditorText(TEditBox::TagCombo, 511);
    const bool known = CollectionTagSet.count(tag) != 0;
    const bool remove = bTagComboRemoves;
    if (tag.empty() || (remove && !known)) {
        if (remove)
            EditorInfoBox(PickText("Wybierz z listy tag do usunięcia", "Select the tag to delete from the list",
                             "Виберіть зі списку тег, який потрібно видалити "));
        keepOpen();
        return;
    }
    TChessboard& start = *problem->GetStartBoard();
    if (!remove && known) {
        RecordUndoStep(start, true);
        problem->m_mapTags.Make().insert(tag);
    } else {
        const std::string text = EditorNarrow(tag);
        const std::string question =
            remove ? PickText("Czy na pewno chcesz usunąć poniższy tag z tego problemu?\n",
                              "Are you sure you want to delete the following tag from this problem?\n",
                              "Ви впевнені, що хочете видалити наступний тег із цієї проблеми?\n")
                   : PickText("Czy na pewno chcesz utworzyć nowy, poniższy tag?\n",
                              "Are you sure you want to create a new tag:\n", "Ви впевнені, що хочете створити новий тег:\n");
        if (!platform::Ui().AskOkCancel(EditorQuestionCaption(), question + text)) {
            keepOpen();
            return;
        }
        RecordUndoStep(start, true);
        if (remove) {
            problem->m_mapTags.Make().erase(tag);
            bool used = false;
            for (const auto& [id, other] : OpenCollection().m_mapProblems)
                used = used || other->m_mapTags->count(tag) != 0;
            if (!used) CollectionTagSet.erase(tag);
        } else {
            problem->m_mapTags.Make().insert(tag);
            CollectionTagSet.insert(tag);
        }
    }
    CloseTagCombo();
    RequestRepaint();
    RefreshUI();
}

// ---------------------------------------------------------------- problem-number box

std::vector<std::wstring> FillProblemNumberCombo(bool longForm, int& selected) {
    std::vector<std::wstring> items;
    selected = -1;
    for (const auto& [id, problem] : OpenCollection().m_mapProblems) {
        std::wstring item = std::to_wstring(id);
        if (longForm)
            item += L". #" + std::to_wstring((problem->m_nPlies + 1) / 2) + L" " +
                    problem->m_sDescription.substr(0, 1000);
        if (id == CurrentProblemId.load()) selected = int(items.size());
        items.push_back(std::move(item));
    }
    return items;
}

void ShowProblemNumberCombo(bool longForm) {
    if (AskToSaveChanges(false) != kGoOn || EditorOpen(TEditBox::NumberCombo)) return;
    int selected = -1;
    const std::vector<std::wstring> items = FillProblemNumberCombo(longForm, selected);
    if (g_pEditorWidgets) g_pEditorWidgets->OpenComboBox(TEditBox::NumberCombo, items, std::wstring(), selected);
    RegisterEditor(TEditBox::NumberCombo, [] { GoToTypedProblemNumber(); }, [] { CloseProblemNumberCombo(); });
    bNumberComboOpen = true;
}

void CloseProblemNumberCombo() {
    if (!EditorOpen(TEditBox::NumberCombo)) return;
    CloseEditor(TEditBox::NumberCombo);
    bNumberComboOpen = false;
    if (TChessboard* shown = GetShownBoard()) ShowProblemPosition(shown, false, false);
}

void GoToSelectedProblemNumber(int notification, const std::wstring& itemText) {
    std::wstring text = itemText.size() >= 1024 ? itemText.substr(0, 1023) : itemText;
    const uint32_t id = uint32_t(std::atoi(EditorNarrow(text).c_str()));
    if (id == 0 || !OpenCollection().m_mapProblems.count(id)) return;
    GoToProblem(int32_t(id), true, true, true);
    if (notification == 9) CloseProblemNumberCombo();
}

void GoToTypedProblemNumber() {
    const std::string typed = EditorNarrow(EditorText(TEditBox::NumberCombo, 30));
    const uint32_t id = uint32_t(std::atoi(typed.c_str()));
    const auto& problems = OpenCollection().m_mapProblems;
    if (id == 0 || !problems.count(id)) {
        // Not a problem's number: the box stays open for another, and the
        // status line says why nothing happened (a box would take the focus
        // and close the number box).
        const size_t first = typed.find_first_not_of(" \t");
        if (first != std::string::npos && !problems.empty())
            SetStatusText(PickText("W tym pliku nie ma problemu o numerze ", "There is no problem number ",
                                   "У цьому файлі немає проблеми з номером ") +
                          typed.substr(first) +
                          PickText(" (numery od ", " in this file (numbers from ", " (номери від ") +
                          std::to_string(problems.begin()->first) + PickText(" do ", " to ", " до ") +
                          std::to_string(problems.rbegin()->first) + ")");
        RequestRepaint(); // the status text is only kept until the strip is painted
        if (EditorOpen(TEditBox::NumberCombo))
            RegisterEditor(TEditBox::NumberCombo, [] { GoToTypedProblemNumber(); }, [] { CloseProblemNumberCombo(); });
        return;
    }
    GoToProblem(int32_t(id), true, true, true);
    CloseProblemNumberCombo();
    CloseTagCombo();
    CloseVariantNameCombo();
}

// ---------------------------------------------------------------- edit boxes

void ShowDescriptionEdit() {
    TChessProblem* problem = CurrentProblem();
    if (!problem || EditorOpen(TEditBox::Description)) return;
    g_sSavedDescription = problem->m_sDescription;
    if (g_pEditorWidgets) g_pEditorWidgets->OpenEditBox(TEditBox::Description, problem->m_sDescription);
    RegisterEditor(TEditBox::Description, [] { CloseDescriptionEdit(false); }, [] { CloseDescriptionEdit(true); });
}

void UpdateDescriptionFromEdit(const std::wstring& text) {
    // Only an open box types into the problem: a closed one belongs to none.
    if (!EditorOpen(TEditBox::Description)) return;
    if (TChessProblem* problem = CurrentProblem()) problem->m_sDescription = text;
    RequestRepaint();
}

void CloseDescriptionEdit(bool cancel) {
    if (!EditorOpen(TEditBox::Description)) return;
    CloseEditor(TEditBox::Description);
    TChessProblem* problem = CurrentProblem();
    if (problem) {
        if (cancel) {
            problem->m_sDescription = g_sSavedDescription;
        } else if (problem->m_sDescription != g_sSavedDescription) {
            RecordUndoStep(*problem->GetStartBoard(), true, g_sSavedDescription);
            RefreshUI();
        }
    }
    RequestRepaint();
}

void EditCommentOfLastMove() {
    TChessProblem* problem = CurrentProblem();
    const TChessboard* shown = GetShownBoard();
    if (!problem || !shown || shown->m_nPlies == shown->m_nRootPlies || !shown->m_pPrev) return;
    const size_t m = size_t(shown->m_nRootPlies - shown->m_nPlies - 1);
    const TAgreements a = FindVariantAgreements(*problem, *shown);
    TVariantMove* entry = nullptr;
    if (a.m_pMain && m < a.m_nMain && m < a.m_pMain->m_vMoves.size())
        entry = &a.m_pMain->m_vMoves[m];
    else if (a.m_pBest && m < a.m_nBest && m < a.m_pBest->m_vMoves.size())
        entry = &a.m_pBest->m_vMoves[m];
    if (!entry) {
        EditorInfoBox(PickText("Możliwe jest dodawanie komentarzy tylko do ruchów będących częścią wariantu.",
                         "You can add comments only to moves that belong to a variant",
                         "Ви можете додавати коментарі лише до ходів, які належать до варіанта"));
        return;
    }
    EditedCommentEntry = entry;
    ShowCommentEdit();
}

void ShowCommentEdit() {
    TChessProblem* problem = CurrentProblem();
    if (!problem || !EditedCommentEntry || EditorOpen(TEditBox::Comment)) return;
    g_sSavedComment = EditedCommentEntry->m_sComment;
    g_SavedVariants = problem->m_mapVariants;
    bCommentBracketRemoved = false;
    if (g_pEditorWidgets) g_pEditorWidgets->OpenEditBox(TEditBox::Comment, EditedCommentEntry->m_sComment);
    RegisterEditor(TEditBox::Comment, [] { CloseCommentEdit(false); }, [] { CloseCommentEdit(true); });
}

void UpdateCommentFromEdit(const std::wstring& typed) {
    std::wstring text = typed;
    // The file writes a comment between brackets: a "]" would end it early.
    bCommentBracketRemoved = text.find(L']') != std::wstring::npos;
    if (bCommentBracketRemoved) RemoveChar(text, L']');
    // The entry lives in the problem's variants only while its box is open.
    if (EditedCommentEntry && EditorOpen(TEditBox::Comment)) EditedCommentEntry->m_sComment = text;
    RequestRepaint();
}

void CloseCommentEdit(bool cancel) {
    if (!EditorOpen(TEditBox::Comment)) return;
    CloseEditor(TEditBox::Comment);
    TChessProblem* problem = CurrentProblem();
    if (cancel) {
        if (EditedCommentEntry) EditedCommentEntry->m_sComment = g_sSavedComment;
        EditedCommentEntry = nullptr;
    } else if (problem && !VariantsEqual(problem->m_mapVariants, g_SavedVariants)) {
        RecordUndoStep(*problem->GetStartBoard(), true, std::nullopt, g_SavedVariants);
        RefreshUI();
    }
    EditedCommentEntry = nullptr;
    RequestRepaint();
    if (bCommentBracketRemoved) {
        bCommentBracketRemoved = false;
        EditorInfoBox("Komentarze nie mogą zawierać znaku ']'");
    }
}

void DropTextEditBoxes() {
    if (EditorOpen(TEditBox::Description)) CloseEditor(TEditBox::Description);
    if (!EditorOpen(TEditBox::Comment)) return;
    CloseEditor(TEditBox::Comment);
    EditedCommentEntry = nullptr; // it may point into variants a revert replaces
    bCommentBracketRemoved = false;
}

void ResetVariantEditors() {
    JoinAnimationThread();
    for (bool& open : g_aEditorOpen) open = false;
    VariantComboPurpose = kVariantSave;
    VariantToRename = nullptr;
    EditedCommentEntry = nullptr;
    bCommentBracketRemoved = false;
    bTagComboRemoves = false;
    bNumberComboOpen = false;
    bStopAnimation = false;
    g_VariantMenuNames.clear();
    g_VariantMenuMoveTexts.clear();
    g_sSavedDescription.clear();
    g_sSavedComment.clear();
    g_SavedVariants.clear();
}

} // namespace shell
