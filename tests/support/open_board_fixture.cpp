#include "support/open_board_fixture.h"

#include "app/shell/problem_view.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/notation/move_text.h"

void OpenBoardTest::OpenBoard(const std::string& text) {
    OpenFolderFile("open.cp", text);
    ASSERT_NE(shell::CurrentProblem(), nullptr);
    shell::bSetupMode = false;
}

TChessProblem& OpenBoardTest::Problem() {
    return *shell::CurrentProblem();
}

void OpenBoardTest::Play(const std::string& moves) {
    Problem().EnsureSearchData();
    TChessboard* reached = PlayMoveList(shell::GetShownBoard(), moves);
    ASSERT_NE(reached, nullptr) << moves;
    shell::ShowProblemPosition(reached, false, true);
}

void OpenBoardTest::PlayMove(const char* text) {
    Problem().EnsureSearchData();
    TChessboard* child = MakeMove(shell::GetShownBoard(), text, nullptr);
    ASSERT_NE(child, nullptr) << text;
    shell::ShowProblemPosition(child, false, true);
}

int OpenBoardTest::PliesPlayed() {
    return shell::GetShownBoard()->m_nRootPlies - shell::GetShownBoard()->m_nPlies;
}

std::vector<shell::TRedoEntry> OpenBoardTest::RedoList() {
    auto it = shell::RedoMoveLists.find(Problem().m_nId);
    return it == shell::RedoMoveLists.end() ? std::vector<shell::TRedoEntry>{} : it->second;
}

void PointerTest::OpenBoardForClicks(const std::string& text) {
    OpenBoard(text);
    shell::g_bStartupDone = true;
    shell::PointerActions() = shell::TPointerActions{};
    shell::PointerActions().StartSolvingThread = [this](bool all) { starts.push_back(all); };
}

int SquareX(int square) {
    return (square & 7) * 50 + 25;
}
int SquareY(int square) {
    return 380 - (square >> 3) * 50 + 25;
}
