#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/commands/file_commands.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/problem_file.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/texts.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "problems/problem.h"
#include "services/options.h"
#include "support/answering_prompt.h"
#include "support/board_builder.h"
#include "support/register_store.h"
#include "support/temp_dir.h"

namespace app_shell_editing_position_info_test {

using namespace shell;

// The position line names the register's value only where castling cannot
// change it: a king and rook still on their squares keep "  DB: " away.
TEST(PositionInfo, ACastlingRightSuppressesTheRegisterValue) {
    TRegisterFolder folder;
    AnsweringPrompt prompt;
    TempDir dir;
    const std::string savedStart = GetStartDirectory();
    ResetWindowState();
    SetStartDirectory(dir.Path());
    SetLanguageId(1);
    {
        // Every rook ending mated in two.
        TGlobalRegister rook(4);
        WriteBytes(rook.GetRegisterFileName(0, false, false),
                   PlainRegisterData(rook.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, 2));
    }
    const std::string path = dir.File("rooks.cp");
    WriteWholeFile(path, "UTF-8\n"
                         "1 #2\n{\n\tDesc: castling\n\tWhite: Ke1, Rh1\n\tBlack: Ke8\n}\n"
                         "2 #2\n{\n\tDesc: no castling\n\tWhite: Kd1, Rh1\n\tBlack: Ke8\n}\n");
    OpenProblemFile(path, false);
    auto& problems = OpenCollection().m_mapProblems;
    ASSERT_EQ(problems.size(), 2u);

    ShowPositionInfo(*problems[2]->GetStartBoard());
    EXPECT_EQ(GetStatusText(), "2+1  DB: #2");
    ShowPositionInfo(*problems[1]->GetStartBoard());
    EXPECT_EQ(GetStatusText(), "2+1");

    CloseProblemFileWatch();
    ResetWindowState();
    UnloadRegisterParts(false);
    SetStartDirectory(savedStart);
}

// Beyond five men the line asks the register only in a single-queen position
// whose capture broke no blockade: the blockade the search data lists (that
// of the solve), not the one the board after the capture would give.
TEST(PositionInfo, ACaptureBreaksTheBlockadeTheSearchDataLists) {
    TStandaloneBoard parent;
    PlacePieces(parent, "Kh2 Qd1 Ra4 Nc3 ka8 pa5 ph3 nb7 ng1 bb5");
    parent.m_nPlies = parent.m_nRootPlies = 9;
    TChessboard child = parent;
    PlacePieces(child, "Kh2 Qd1 Ra4 Nb5 ka8 pa5 ph3 nb7 ng1"); // Nc3xb5
    child.m_pSearchData = parent.m_pSearchData;
    child.m_pPrev = &parent;
    child.m_nPlies = 8;
    child.m_nRootPlies = 9;
    child.m_LastMove = MakeMove4(Sq("c3"), Sq("b5"));
    child.m_nHeuristics = SH_SINGLEQUEENMATE;
    TSearchData& sd = *parent.m_pSearchData;
    const uint8_t b5 = uint8_t(Sq("b5"));
    struct Case {
        bool inFirst, inSecond, lookedUp;
    };
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
        sd.m_aBlockadeSquares.Clear();
        sd.m_aBlockadeSquares2.Clear();
        if (c.inFirst) sd.m_aBlockadeSquares.Add(b5);
        if (c.inSecond) sd.m_aBlockadeSquares2.Add(b5);
        EXPECT_EQ(PositionInfoLooksUpRegister(child), c.lookedUp) << c.inFirst << c.inSecond;
    }
    child.m_aPieceCounts[CNT_WQ] = 0; // a capture of the queen is never looked up
    sd.m_aBlockadeSquares.Clear();
    EXPECT_FALSE(PositionInfoLooksUpRegister(child));
}

}  // namespace app_shell_editing_position_info_test
