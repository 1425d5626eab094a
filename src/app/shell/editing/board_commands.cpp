#include "app/shell/editing/board_commands.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/editing/edit_history.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/menu_state.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "app/solve/board_checks.h" // Calls up: the window's checks of boards and of the collection.
#include "chess/board/board.h"
#include "chess/board/castling.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "chess/notation/last_move_text.h"
#include "chess/notation/move.h"
#include "chess/notation/move_text.h"
#include "chess/predicates/mates/checkmate.h"
#include "chess/predicates/mobility/blocked.h"
// The register lookup of the position line reaches into the global register.
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/mates/stalemate.h"
#include "globalreg/generator/register_mate_search.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_lookup.h"
#include "platform/prompt.h"
#include "platform/text_encoding.h"
#include "problems/problem.h"
#include "problems/problem_collection.h"
#include "problems/variant_text.h"

namespace shell {

namespace {

// The moves played from the start to the board.
int PlayedPlies(const TChessboard& board) { return int16_t(board.m_nRootPlies - board.m_nPlies); }

// The threat search of a replayed White move, installed by solve control.
TThreatFinder g_pfnFindThreats = nullptr;

} // namespace

// Larger material is looked up only in the single-queen positions its
// registers are made for: the search's own gate, with the blockade lists of
// the search data.
bool PositionInfoLooksUpRegister(TChessboard& board) {
    int men = 0;
    for (uint8_t c : board.m_aPieceCounts)
        men += c;
    if (men == 0) return false;
    return men <= 5 || PassesSingleQueenGate(board);
}

TThreatFinder SetThreatFinder(TThreatFinder finder) {
    return std::exchange(g_pfnFindThreats, finder);
}

std::wstring FormatThreatText(const std::vector<TThreatGroup>& groups) {
    std::wstring text;
    for (const TThreatGroup& group : groups) {
        if (group.m_vMoves.empty()) continue;
        if (text.empty()) text = PickText(L"grozi ", L"threat: ", L"загроза: ");
        for (size_t i = 0; i < group.m_vMoves.size(); ++i)
            text += (i ? L", " : L"") + group.m_vMoves[i];
        text += L" (#" + std::to_wstring(group.m_nPlies / 2 + 1) + L")";
    }
    return text;
}

std::wstring DescribeWhiteMove(const TChessProblem& problem, TChessboard& child) {
    std::wstring text;
    if (problem.m_nType == 1) {
        if (IsBlackStalemated(&child)) {
            text = PickText(L"Pat", L"Stalemate", L"Патова ситуація");
        } else if (g_pfnFindThreats) {
            // The threat search starts from this node alone: no filters of the solve it came from.
            child.m_nHeuristics = 0;
            child.m_nSubproblemKey = GetSubproblemKey(child);
            std::vector<TThreatGroup> groups;
            if (g_pfnFindThreats(child, 7, groups)) text = FormatThreatText(groups);
        }
    }
    if (text.empty()) {
        const uint8_t mate = IsCheckmate(&child, true);
        text = GetMateKindText(mate);
        if (mate == 0) text = GetLastMoveNoMateText(child);
    }
    return text;
}

void TakeBackMove(bool clearStatus, bool noLookup) {
    TChessProblem* problem = CurrentProblem();
    TChessboard* shown = GetShownBoard();
    if (!problem || !shown || shown == problem->GetStartBoard()) return;
    const int played = PlayedPlies(*shown);
    if (played <= 0 || !shown->m_pPrev) return;
    {
        const TMoveText last = GetLastMoveText(*shown);
        std::lock_guard<std::recursive_mutex> lock(RedoListsLock);
        RedoMoveLists[problem->m_nId].push_back(TRedoEntry{shown->m_LastMove, last.text});
    }
    if (played == 1) {
        ShowProblemPosition(problem->GetStartBoard(), false, noLookup);
        bSetupMode = false;
    } else {
        ShowProblemPosition(shown->m_pPrev, false, noLookup);
    }
    if (clearStatus) SetStatusText("");
    RequestRepaint();
    RefreshUI();
}

void RedoMove(bool noLookup) {
    TChessProblem* problem = CurrentProblem();
    TChessboard* shown = GetShownBoard();
    if (!problem || !shown) return;
    TMove move{};
    {
        std::lock_guard<std::recursive_mutex> lock(RedoListsLock);
        auto it = RedoMoveLists.find(problem->m_nId);
        if (it == RedoMoveLists.end() || it->second.empty()) return;
        move = it->second.back().m_Move;
    }
    const bool white = shown->WhiteToMove();
    problem->EnsureSearchData(); // the replayed move goes onto the start board's node stack
    if (!RecountPosition(*shown, false) || !PlayMoveIfValid(*shown, move)) {
        platform::ShowMessageBox(PickText("Informacja", "Information", "Інформація"),
                                 PickText("Nieprawidłowe posunięcie", "Illegal move", "Незаконний хід"),
                                 platform::MessageKind::Information);
        return;
    }
    TChessboard* child = NextStackRecord(*shown);
    const std::wstring text = white ? DescribeWhiteMove(*problem, *child) : std::wstring();
    ShowProblemPosition(child, false, noLookup);
    {
        std::lock_guard<std::recursive_mutex> lock(RedoListsLock);
        auto it = RedoMoveLists.find(problem->m_nId);
        if (it != RedoMoveLists.end() && !it->second.empty()) it->second.pop_back();
    }
    SetStatusText(platform::WideToUtf8(text));
    RequestRepaint();
    RefreshUI();
}

void ReturnToStartPosition(bool emptyRedo, bool clearStatus) {
    TChessProblem* problem = CurrentProblem();
    if (!problem) return;
    for (TChessboard* shown = GetShownBoard();
         shown && shown != problem->GetStartBoard() && shown->m_nPlies != shown->m_nRootPlies;
         shown = GetShownBoard()) {
        const bool more = shown->m_pPrev && shown->m_pPrev->m_nPlies != shown->m_nRootPlies;
        TakeBackMove(clearStatus, more);
        if (GetShownBoard() == shown) break; // nothing was taken back
    }
    if (emptyRedo) ClearRedoList(int(problem->m_nId));
}

void StartNewGameProblem() {
    // The description and comment keep their texts; the other boxes are left as they are.
    CloseDescriptionEdit(false);
    CloseCommentEdit(false);
    if (AskToSaveChanges(false) != kGoOn) return;
    auto& problems = OpenCollection().m_mapProblems;
    auto problem = std::make_unique<TChessProblem>();
    // An empty collection starts the ids at 1.
    problem->m_nId = uint32_t(std::max(solve::GetLastProblemId(), 0) + 1);
    problem->m_nType = 4;
    problem->m_nPlies = problem->m_nPliesCopy = 255;
    TChessboard* board = problem->GetStartBoard();
    SetupStartPosition(*board);
    board->m_nPlies = board->m_nRootPlies = 255;
    RecountPosition(*board, true);
    const uint32_t id = problem->m_nId;
    {
        std::lock_guard<std::mutex> lock(OpenCollection().m_csLock);
        problems[id] = std::move(problem);
    }
    CurrentProblemId = id;
    ShowProblemPosition(problems[id]->GetStartBoard(), false, false);
    bSetupMode = true;
    TakeSavedProblemState(true);
    ClearEditHistory();
    RequestRepaint();
}

void ShowPositionInfo(TChessboard& board) {
    int white = 0, black = 0;
    for (uint8_t code : board.m_aBoard) {
        if (code & WHITE) ++white;
        else if (code & BLACK) ++black;
    }
    int value = -1;
    try {
        CheckPosition(board, false);
        if (board.m_chBlackCheck == -1) {
            SetStatusText("Odczyt danych prekalkulowanych dla tego typu pozycji...");
            RequestRepaint();
            platform::RepaintMainWindow();
            // A record out of its ranges is not handed to the register's index.
            TGlobalRegister* reg = PositionInfoLooksUpRegister(board) && solve::IsBoardRecordSane(board)
                                       ? GetGlobalRegisterForPosition(board)
                                       : nullptr;
            if (reg) {
                board.m_nFlags112 |= F112_GLOBAL_REGISTER;
                if (HasNoCastlingOrEnPassant(board)) value = int16_t(reg->IsMateByIndex(board));
                ReleaseRegisterUse(reg);
            } else {
                board.m_nFlags112 &= uint16_t(~F112_GLOBAL_REGISTER);
            }
            SetStatusText("");
            RequestRepaint();
        }
    } catch (...) {
        value = -1;
    }
    std::string text = std::to_string(white) + "+" + std::to_string(black);
    if (value != -1) text += "  DB: " + (value == 0 ? std::string("Brak mata w tej pozycji") : "#" + std::to_string(value / 2 + 1));
    SetStatusText(text);
}

std::string NextSpaceToken(const std::string& text, size_t& cursor) {
    if (cursor == std::string::npos && (text.empty() || text[0] != ' ')) {
        cursor = text.find(' ');
        if (cursor == std::string::npos) cursor = text.size();
        return text.substr(0, cursor);
    }
    if (cursor == std::string::npos) cursor = 0;
    while (cursor + 1 < text.size() && text[cursor + 1] == ' ')
        ++cursor;
    if (cursor >= text.size() || cursor + 1 >= text.size()) {
        cursor = text.size();
        return {};
    }
    const size_t begin = cursor + 1;
    size_t end = text.find(' ', begin);
    if (end == std::string::npos) end = text.size();
    cursor = end;
    return text.substr(begin, end - begin);
}

} // namespace shell
