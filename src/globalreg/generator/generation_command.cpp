#include "globalreg/generator/generation_command.h"

#include "chess/board/texts.h"
#include "globalreg/engine_progress.h"
#include "globalreg/generator/generator_driver.h"
#include "globalreg/store/max_mate.h"
#include "globalreg/store/register_list.h"
#include "globalreg/types/position_types.h"
#include "platform/prompt.h"
#include "problems/problem.h"

// The square of the only pawn on its promotion rank (a black pawn on rank 1, a
// white pawn on rank 8, looked for in that order); 64 for two or more, 255 for none.
uint8_t FindPawnOnPromotionRank(const TChessboard& board) {
    uint8_t found = 255;
    for (int s : {0, 1, 2, 3, 4, 5, 6, 7, 56, 57, 58, 59, 60, 61, 62, 63}) {
        const bool pawn = s < 8 ? IsBlackPawnCode(board.m_aBoard[s]) : board.m_aBoard[s] == WP;
        if (!pawn) continue;
        if (found != 255) return 64;
        found = uint8_t(s);
    }
    return found;
}

int8_t RunGenerationCommand(TChessProblem& problem, GeneratorProgressCallback progress, std::string& statusText,
                            const TGenerationCommandHooks& hooks) {
    TChessboard& root = *problem.GetStartBoard();
    const char* information = PickText("Informacja", "Information", "Інформація");
    const uint8_t promoted = FindPawnOnPromotionRank(root);
    statusText.clear();
    if (promoted == 64) {
        platform::ShowMessageBox(information,
                                 PickText("Obsługiwane są pozycje z maksymalnie jednym pionkiem na polu promocji",
                                          "Only positions with maximum one pawn on promotion square are supported",
                                          "Підтримуються позиції з максимум однією пішаком на полі просування"),
                                 platform::MessageKind::Information);
        return 0;
    }
    uint64_t key = 0;
    try {
        SquareList64 fixed{}, held{};
        key = promoted != 255 ? GetPromotionPosTypeKey(root) : GetGlobalRegisterKey(root, fixed, held);
    } catch (const std::exception&) {
        key = 0;
    }
    if (!key) {
        platform::ShowMessageBox(
            information,
            PickText("Obsługiwane są pozycje od 3 do 6 bierek (oraz pozycje zgodne z SH_SINGLEQUEENMATE)",
                     "Only positions with from 3 up to 6 pieces are handled (and positions consistent with "
                     "SH_SINGLEQUEENMATE)",
                     "Підтримуються позиції від 3 до 6 шахових фігур (і позиції відповідно до SH_SINGLEQUEENMATE)"),
            platform::MessageKind::Information);
        return 0;
    }
    SetEngineProgressCallback(nullptr);
    if (hooks.m_pfnEnter) hooks.m_pfnEnter(problem);
    const std::string type = GetPosTypeText(root);
    problem.m_nControl.store(0);
    // The type's loaded parts stay loaded for the whole run.
    SetGenerationInProgress(true, type);
    std::function<void()> levelsStart;
    if (hooks.m_pfnLevelsStart) levelsStart = [&] { hooks.m_pfnLevelsStart(problem); };
    uint16_t longest = 0;
    const int8_t result = promoted != 255
                              ? ResetGeneratorState(problem)
                              : GenerateGlobalRegister(problem, progress, hooks.m_nThreads, levelsStart, &longest);
    SetGenerationInProgress(false, type);
    if (hooks.m_pfnLeave) hooks.m_pfnLeave(problem);
    if (result == 1) {
        // A run resumed late did not see every level: the table itself says how long its longest mate is.
        if (!longest) longest = GetMaxMateOfTypeText(type, root);
        std::string text = PickText("Sukces", "Success", "Успіх");
        if (longest)
            text += PickText("\n\nNajdłuższy mat: #", "\n\nLongest mate: #", "\n\nНайдовший мат: #") +
                    std::to_string(longest);
        platform::ShowMessageBox(information, text, platform::MessageKind::Information);
    }
    else
        statusText = result == 0 ? PickText("Niepowodzenie", "Failure", "Невдача")
                                 : PickText("Anulowano", "Cancelled", "Скасовано");
    platform::Ui().SetStatusText(0, statusText);
    return result;
}
