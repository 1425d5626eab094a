// The texts of the window's menus and tooltips in the three languages, and
// the command ids they carry. The window builds its menus from this table,
// and relabels them when the language changes.
#pragma once
#include <string>
#include <vector>

namespace shell {

// Where a command sits: a menu (100 main, 105 tray, 110 analysis order,
// 115 variant, 117 comment, 118 link, 119 variant list) and, in menu 100,
// the popup position (0 File ... 8 Language) or a nested popup.
enum TMenuPlace : int {
    kFileMenu = 0,
    kPositionMenu = 1,
    kProblemMenu = 2,
    kViewMenu = 3,
    kVariantMenu = 4,
    kAdvancedMenu = 5,
    kPriorityMenu = 6,
    kHelpMenu = 7,
    kLanguageMenu = 8,
    kProblemTypeMenu = 20, // nested at position 0 of Problem
    kAffinityMenu = 66,    // nested at position 6 of Priority
    kOtherMenu = -1,       // the item lives in a context or tray menu
};

struct TCommandText {
    int m_nId;
    int m_nMenu;  // 100, 105, 110, 115, 117, 118, 119
    int m_nPlace; // TMenuPlace within menu 100, kOtherMenu elsewhere
    const char* m_szPolish;
    const char* m_szEnglish;
    const char* m_szUkrainian;
    bool m_bFixed; // never relabelled: the text stays as built
};

// Every menu command in menu order.
const std::vector<TCommandText>& CommandTexts();
// The entry of a command in a menu; null when the menu has no such command.
const TCommandText* FindCommandText(int menu, int id);
// The label of a command in a language (0 Polish, 2 Ukrainian, other English).
std::string CommandLabel(const TCommandText& entry, int languageId);

// The pictures of menu 100's items: the command and the window's image number
// shown beside its label, checked or not.
struct TMenuPicture {
    int m_nCommand;
    int m_nBitmap;
};
const std::vector<TMenuPicture>& MenuItemPictures();

// The popups of menu 100 by place (the nested ones included).
struct TPopupText {
    int m_nPlace;
    const char* m_szPolish;
    const char* m_szEnglish;
    const char* m_szUkrainian;
};
const std::vector<TPopupText>& PopupTexts();

// The tooltips of the painted controls, in their order of creation.
enum TTooltip : int {
    kTipStipulation,
    kTipTakeBack,
    kTipRedo,
    kTipSave,
    kTipSetup,
    kTipThreads,
    kTipOptions,
    kTipDescription,
    kTipTag,
    kTipProgress,
    kTipProblemNumber,
    kTipRegisterCounter,
    kTipStartButton,
    kTipPrevious,
    kTipNext,
    kTipNumbering,
    kTipMainVariant,
    kTipWatchedThread,
    kTipCount
};
// The tip's body (in Polish in every language) and its title by language
// (empty in Polish).
std::string TooltipText(int tip);
std::string TooltipTitle(int tip, int languageId);

} // namespace shell
