#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/commands/file_commands.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/problem_file.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "problems/problem.h"
#include "services/options.h"
#include "support/answering_prompt.h"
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

}  // namespace app_shell_editing_position_info_test
