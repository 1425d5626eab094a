#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcutEvent>
#include <QSystemTrayIcon>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "app/shell/command_dispatch.h"
#include "app/shell/commands/command_table.h"
#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/navigation.h"
#include "app/shell/commands/open_boxes.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/diagram_recognition.h"
#include "app/shell/editing/board_commands.h"
#include "app/shell/editing/position_commands.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/menu_state.h"
#include "app/shell/menu_texts.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/problem_file.h"
#include "app/shell/progress_state.h"
#include "app/shell/startup.h"
#include "app/shell/window_layout.h"
#include "app/shell/window_state.h"
#include "app/solve/result_texts.h"
#include "app/solve/solve_control.h"
#include "app/window/bitmaps.h"
#include "app/window/main_window.h"
#include "app/window/qt_services.h"
#include "app/window/window_program.h"
#include "chess/board/board.h"
#include "chess/board/setup.h"
#include "chess/board/texts.h"
#include "chess/notation/move_text.h"
#include "online/tablebase_cache.h"
#include "platform/program_log.h"
#include "platform/text_encoding.h"
#include "problems/collection_file.h"
#include "problems/problem.h"
#include "search/threads/level_scheduler.h"
#include "services/options.h"
#include "support/answering_prompt.h"
#include "support/movegen_reference.h"
#include "support/offscreen_application.h"
#include "support/recording_prompt.h"
#include "support/start_folder_fixture.h"
#include "support/temp_dir.h"
#include "support/temp_register_fill.h"

namespace app_window_main_window_test {

using namespace window;

// What Qt's own libraries and the font libraries under them keep until the
// process ends (they are not built with the sanitizers); only they are named.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6Core.so\nleak:libQt6Gui.so\nleak:libQt6Widgets.so\nleak:libfontconfig.so\n"
           "leak:libfreetype.so\nleak:libglib-2.0.so\n";
}

// The pictures of these tests are kept beside the build for a person to look at.
void KeepPicture(const QImage& image, const char* name) {
    QDir().mkpath("window_artefacts");
    image.save(QString("window_artefacts/") + name);
}

bool RegionEquals(const QImage& image, int x, int y, const QImage& expected) {
    for (int dy = 0; dy < expected.height(); ++dy)
        for (int dx = 0; dx < expected.width(); ++dx)
            if (x + dx < image.width() && y + dy < image.height() &&
                image.pixel(x + dx, y + dy) != expected.pixel(dx, dy))
                return false;
    return true;
}

// A painted picture in the clipboard's form: blue, green, red, unused, the rows bottom-up.
std::vector<uint8_t> ClipboardPixels(const QImage& image) {
    const size_t row = size_t(image.width()) * 4;
    std::vector<uint8_t> pixels(row * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(pixels.data() + size_t(image.height() - 1 - y) * row, image.constScanLine(y), row);
    return pixels;
}

// Window services whose clipboard holds a picture and no text (installed while it lives).
struct PicturePrompt : RecordingPrompt {
    PicturePrompt(std::vector<uint8_t> pixels, int width, int height)
        : m_Pixels(std::move(pixels)), m_nWidth(width), m_nHeight(height) {}
    std::string GetClipboardText() override { return {}; }
    bool GetClipboardPicture(int& w, int& h, int& bits, std::vector<uint8_t>& p) override {
        w = m_nWidth;
        h = m_nHeight;
        bits = 32;
        p = m_Pixels;
        return true;
    }
    std::vector<uint8_t> m_Pixels;
    int m_nWidth, m_nHeight;
};

struct WindowTest : StartFolderTest {
    RecordingPrompt prompt;
    void SetUp() override {
        OffscreenApplication();
        ASSERT_TRUE(LoadBoardBitmaps(QString::fromUtf8(BRENVOLT_SOURCE_DIR "/assets")));
        StartFolderTest::SetUp();
    }
    void TearDown() override {
        StartFolderTest::TearDown();
        shell::ResetAppliedLanguage();
    }
    QImage Paint(TMainWindow& window) {
        return window.View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(WindowTest, EveryImageIsThereAtItsSize) {
    for (int id : BitmapIds()) {
        ASSERT_NE(Bitmap(id), nullptr) << id;
        EXPECT_EQ(Bitmap(id)->size(), BitmapSize(id)) << id;
    }
    EXPECT_EQ(SquareBitmapId(0x41, false), 336);
    EXPECT_EQ(SquareBitmapId(0xA2, true), 330);  // marked black pawn shows as a pawn
    EXPECT_EQ(SquareBitmapId(0x61, true), 333);  // other marked codes show empty
    EXPECT_EQ(SquareBitmapId(0x07, false), 320); // not a piece
}

TEST_F(WindowTest, WaitingScreenUntilStartUpIsDone) {
    TMainWindow window;
    const QImage image = Paint(window);
    KeepPicture(image, "waiting.png");
    EXPECT_EQ(image.pixel(10, 100), qRgb(173, 216, 230));
    EXPECT_EQ(image.pixel(600, 300), qRgb(173, 216, 230));
    EXPECT_TRUE(RegionEquals(image, 130, 40, *Bitmap(399)));
    EXPECT_TRUE(shell::g_bPaintedOnce.load());
    EXPECT_FALSE(shell::g_bFirstPaintDone.load());
}

TEST_F(WindowTest, BoardAfterStartUpBothWaysRound) {
    shell::LoadFirstCollection(dir.File("missing.cp")); // one problem: kings on e1 and e8
    shell::bSetupMode = false;
    shell::g_bStartupDone = true;
    TMainWindow window;
    const TChessboard* board = shell::GetShownBoard();
    ASSERT_NE(board, nullptr);
    for (bool flipped : {false, true}) {
        shell::g_bBoardFlipped = flipped;
        const QImage image = Paint(window);
        KeepPicture(image, flipped ? "board_flipped.png" : "board.png");
        for (int square = 0; square < 64; ++square) {
            const int file = square % 8, rank = square / 8;
            const shell::TPoint at = shell::SquareOrigin(file, rank, flipped);
            const int id = SquareBitmapId(board->m_aBoard[square], shell::IsLightSquare(file, rank));
            EXPECT_TRUE(RegionEquals(image, at.x, at.y, *Bitmap(id)))
                << square << (flipped ? " flipped" : "");
        }
        // a1 is dark at (0,380), or at (350,30) when flipped; the kings stand on e1 and e8.
        EXPECT_TRUE(RegionEquals(image, flipped ? 350 : 0, flipped ? 30 : 380, *Bitmap(320)));
        EXPECT_TRUE(RegionEquals(image, flipped ? 150 : 200, flipped ? 30 : 380, *Bitmap(336)));
        EXPECT_TRUE(RegionEquals(image, flipped ? 150 : 200, flipped ? 380 : 30, *Bitmap(324)));
        // The file letters, down to where the start button begins.
        EXPECT_TRUE(RegionEquals(image, 0, 430, Bitmap(flipped ? 347 : 346)->copy(0, 0, 397, 33)));
    }
    EXPECT_TRUE(shell::g_bFirstPaintDone.load());
    EXPECT_FALSE(shell::g_bScalingDetected.load()); // the title fits its strip at 1:1
}

TEST_F(WindowTest, SetupModeFramesTheBoardAndShowsTheHelp) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::g_bStartupDone = true;
    ASSERT_TRUE(shell::bSetupMode.load());
    TMainWindow window;
    const QImage image = Paint(window);
    KeepPicture(image, "setup.png");
    const QRgb blue = qRgb(0, 0, 242), light = qRgb(195, 227, 235);
    for (int x : {0, 7, 8, 30, 399}) {
        const QRgb p = image.pixel(x, 30);
        EXPECT_TRUE(p == blue || p == light) << x;
    }
    EXPECT_EQ(image.pixel(8, 30), blue);                     // the first blue dash starts half a dash in
    EXPECT_TRUE(RegionEquals(image, 430, 30, *Bitmap(352))); // the palette in colour
    EXPECT_EQ(image.pixel(437, 300), light);                 // the help area
    // A chosen palette piece is framed twice in the green of the square frames:
    // a white queen in the upper row's second column, a black rook in the lower row's third.
    const QRgb green = qRgb(34, 204, 34);
    const struct {
        uint8_t piece;
        int x, y;
    } chosen[] = {{WHITE | QUEEN, 462 + 16, 30}, {BLACK | ROOK, 494 + 16, 57}};
    for (const auto& c : chosen) {
        shell::g_nPalettePiece = c.piece;
        const QImage framed = Paint(window);
        EXPECT_EQ(framed.pixel(c.x, c.y), green) << int(c.piece);
        EXPECT_EQ(framed.pixel(c.x, c.y + 1), green) << int(c.piece);
    }
    shell::g_nPalettePiece = 0;
}

TEST_F(WindowTest, MenusCarryCommandIdsAndFollowTheLanguage) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    TMainWindow window;
    window.BuildMenus();
    shell::g_bStartupDone = true;
    shell::RefreshUI();
    QAction* solve = window.Action(100, 140);
    ASSERT_NE(solve, nullptr);
    EXPECT_EQ(solve->data().toInt(), 140);
    EXPECT_EQ(solve->text().toStdString(), "&Solve problem\tF5");
    // F5 is the solve key's own id (655), which also solves for Black.
    EXPECT_TRUE(solve->shortcut().isEmpty());
    EXPECT_EQ(window.Action(600, 655)->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(window.Action(600, 637)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_TRUE(window.Action(100, 210)->shortcut().isEmpty()); // "Click arrow up" is no key
    EXPECT_NE(window.Action(105, 310), nullptr);
    // The language commands relabel the menus.
    window.Action(100, 287)->trigger();
    EXPECT_EQ(LanguageId(), 2);
    EXPECT_EQ(solve->text().toStdString(), "&Розв'язати задачу\tF5");
    EXPECT_TRUE(window.Action(100, 287)->isChecked());
    EXPECT_FALSE(window.Action(100, 286)->isChecked());
    window.Action(100, 286)->trigger();
    EXPECT_EQ(solve->text().toStdString(), "&Solve problem\tF5");
    // Rotating the board is a command too.
    window.Action(100, 190)->trigger();
    EXPECT_TRUE(shell::g_bBoardFlipped.load());
}

// The items that carry a picture show it beside their label; the tools'
// own images serve the threads, the options and the main variant.
TEST_F(WindowTest, MenuItemsCarryTheirPictures) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    TMainWindow window;
    window.BuildMenus();
    std::set<int> pictured;
    for (const shell::TMenuPicture& picture : shell::MenuItemPictures()) {
        pictured.insert(picture.m_nCommand);
        ASSERT_NE(Bitmap(picture.m_nBitmap), nullptr) << picture.m_nBitmap;
        QAction* item = window.Action(100, picture.m_nCommand);
        ASSERT_NE(item, nullptr) << picture.m_nCommand;
        EXPECT_FALSE(item->icon().isNull()) << picture.m_nCommand;
    }
    EXPECT_EQ(pictured, (std::set<int>{123, 137, 140, 141, 142, 143, 144, 145, 146, 150, 151,
                                       152, 153, 161, 165, 169, 170, 190, 270, 677, 679}));
    EXPECT_TRUE(window.Action(100, 124)->icon().isNull()); // Save As has none
}

TEST_F(WindowTest, EnlargedProgressAreaGrowsTheWindow) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::g_bStartupDone = true;
    TMainWindow window;
    window.FitMainWindowToFrame();
    const int normal = window.View()->height();
    EXPECT_EQ(normal, shell::kClientHeight);
    EXPECT_TRUE(window.ToggleProgressPanelSize(true));
    EXPECT_EQ(window.View()->height(), normal + 82); // 3 plies at the root
    EXPECT_TRUE(window.ToggleProgressPanelSize(false));
    EXPECT_TRUE(window.ToggleProgressPanelSize(true));
    EXPECT_EQ(window.View()->height(), normal);
    EXPECT_FALSE(window.ToggleProgressPanelSize(false));
}

// The enlarged strip follows the stipulation both ways: raised to #65 the
// window grows, and the undos back to #2 bring it back to its height.
TEST_F(WindowTest, UndoingAStipulationBringsTheWindowBackToItsHeight) {
    shell::LoadFirstCollection(dir.File("missing.cp")); // kings e1 and e8, #2
    shell::g_bStartupDone = true;
    shell::bSetupMode = true;
    TMainWindow window;
    window.BuildMenus();
    window.FitMainWindowToFrame();
    ASSERT_TRUE(window.ToggleProgressPanelSize(true));
    const int enlarged = window.View()->height();
    for (int moves = 2; moves < 65; ++moves) shell::DispatchCommand(210);
    ASSERT_EQ(shell::CurrentProblem()->m_nPlies, 129);
    EXPECT_EQ(window.View()->height(), enlarged - 82 + 402);
    for (int moves = 65; moves > 2; --moves) shell::DispatchCommand(208); // Ctrl+Z
    ASSERT_EQ(shell::CurrentProblem()->m_nPlies, 3);
    EXPECT_EQ(window.View()->height(), enlarged);
}

TEST_F(WindowTest, WithoutTrayOrTrayMenuTheUserIsTold) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::g_bStartupDone = true;
    TMainWindow window;
    window.show();
    // No notification area: the box, and the window stays shown.
    window.m_pfnTrayAvailable = [] { return false; };
    window.BuildMenus();
    prompt.m_Texts.clear();
    prompt.m_Captions.clear();
    window.HideToTray();
    ASSERT_EQ(prompt.m_Texts.size(), 1u) << prompt.m_Texts[0];
    EXPECT_EQ(prompt.m_Texts[0], "Unable to Set Tray Icon");
    EXPECT_EQ(prompt.m_Captions[0], "");
    EXPECT_FALSE(window.IsInTray());
    EXPECT_TRUE(window.isVisible());
    // A window without its tray menu says so and goes to the tray all the same.
    TMainWindow bare;
    bare.m_pfnTrayAvailable = [] { return true; };
    bare.show();
    prompt.m_Texts.clear();
    bare.HideToTray();
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_EQ(prompt.m_Texts[0], "Unable to Load menu");
    EXPECT_TRUE(bare.IsInTray());
    bare.ShowFromTray();
}

TEST_F(WindowTest, TrayAndNumberingCheckbox) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::g_bStartupDone = true;
    TMainWindow window;
    window.m_pfnTrayAvailable = [] { return true; };
    window.BuildMenus();
    window.show();
    window.HideToTray();
    EXPECT_TRUE(window.IsInTray());
    EXPECT_FALSE(window.isVisible());
    // A left press on the icon opens the tray menu and leaves the window in the tray.
    EXPECT_FALSE(window.ShowTrayMenu(QSystemTrayIcon::DoubleClick));
    EXPECT_TRUE(window.ShowTrayMenu(QSystemTrayIcon::Trigger));
    EXPECT_TRUE(window.ContextMenu(105)->isVisible());
    EXPECT_TRUE(window.IsInTray());
    window.ContextMenu(105)->hide();
    window.Action(105, 300)->trigger(); // "Show program"
    EXPECT_FALSE(window.IsInTray());
    EXPECT_TRUE(window.isVisible());

    window.CreateTooltips();
    ASSERT_NE(window.NumberingCheckbox(), nullptr);
    EXPECT_EQ(window.NumberingCheckbox()->geometry(), QRect(610, 494, 9, 10));
    window.CreateTooltips(); // created once
    static_cast<QCheckBox*>(window.NumberingCheckbox())->setChecked(true);
    EXPECT_TRUE(shell::g_bRemainingMovesNumbering.load());
    // Tooltip titles follow the language once the tooltips exist.
    EXPECT_EQ(window.TooltipTitleText(shell::kTipSave), "Save changes to file");
    window.hide();
}

// The close asks about unsaved changes; Cancel keeps the window open.
TEST_F(WindowTest, CloseAsksToSaveAndCancelKeepsTheWindow) {
    AnsweringPrompt answers; // installed over the fixture's prompt while it lives
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::g_bStartupDone = true;
    TMainWindow window;
    window.BuildMenus();
    window.show();
    shell::CurrentProblem()->m_sDescription = L"unsaved";
    answers.m_Texts.clear();
    answers.m_nThreeWay = platform::Answer::Cancel;
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(answers.m_Texts.size(), 1u);
    EXPECT_NE(answers.m_Texts[0].find("There are changes in the current problem."), std::string::npos);
    answers.m_nThreeWay = platform::Answer::No;
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

// Closing the window while the solve of a problem the user left goes on:
// Yes to the close question stops it, and no result box ("No solution
// found of the problem ...") keeps the program from ending.
TEST_F(WindowTest, QuittingDuringASolveShowsNoResultBox) {
    AnsweringPrompt answers;
    platform::SetProgramLogDirectory(dir.Path());
    OpenFolderFile("quit.cp", "UTF-8\n9 #2\n{\n\tFEN: 2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8\n}\n"
                              "133 #8\n{\n\tFEN: 3N4/r7/p7/k1r5/1R6/2P1N3/1K5B/8\n}\n");
    shell::bSetupMode = false;
    shell::g_bStartupDone = true;
    TMainWindow window;
    window.BuildMenus();
    window.show();
    shell::GoToProblem(133, true, true, true);
    shell::DispatchCommand(140);
    answers.m_nThreeWay = platform::Answer::No; // the solve goes on
    shell::GoToProblem(9, true, true, true);
    ASSERT_TRUE(solve::IsProblemSolving(133, false));
    answers.m_Texts.clear();
    answers.m_bAnswer = true;
    EXPECT_TRUE(window.close());
    solve::WaitForSolveThreads();
    QCoreApplication::processEvents();
    EXPECT_FALSE(solve::IsProblemSolving(133, false));
    // The close question, and maybe the engine's about its thread count: no result box.
    bool closeAsked = false;
    for (const std::string& text : answers.m_Texts) {
        closeAsked = closeAsked || text.find("Are you sure you want to quit?") != std::string::npos;
        EXPECT_EQ(text.find("olution found"), std::string::npos) << "a result box: " << text;
    }
    EXPECT_TRUE(closeAsked);
    solve::g_bProgramClosing = 0;
    platform::SetProgramLogDirectory(".");
}

// While an edit box is open the keys are its own: no accelerator, Enter
// commits and Escape cancels; the problem-number box leaves the accelerators on.
TEST_F(WindowTest, OpenBoxesTakeTheKeyboard) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::g_bStartupDone = true;
    TMainWindow window;
    window.BuildMenus();
    int newProblems = 0;
    shell::SetCommandHandler(147, [&](int) { ++newProblems; });
    QAction* newProblem = window.Action(100, 147);
    ASSERT_NE(newProblem, nullptr);
    auto pressShortcut = [&] {
        QShortcutEvent shortcut(newProblem->shortcut(), 0);
        QCoreApplication::sendEvent(newProblem, &shortcut);
    };
    pressShortcut();
    EXPECT_EQ(newProblems, 1);

    int commits = 0, cancels = 0;
    for (shell::TEditBox box : {shell::TEditBox::Description, shell::TEditBox::Comment,
                                shell::TEditBox::TagCombo, shell::TEditBox::VariantCombo}) {
        shell::SetBoxOpen(box, {[&] { ++commits; }, [&] { ++cancels; }});
        pressShortcut();
        EXPECT_EQ(newProblems, 1) << int(box);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(window.View(), &escape);
        EXPECT_FALSE(shell::IsBoxOpen(box));
    }
    EXPECT_EQ(cancels, 4);
    shell::SetBoxOpen(shell::TEditBox::Comment, {[&] { ++commits; }, [&] { ++cancels; }});
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(window.View(), &enter);
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(shell::AcceleratorsAllowed());

    shell::SetBoxOpen(shell::TEditBox::NumberCombo, {[&] { ++commits; }, [&] { ++cancels; }});
    pressShortcut();
    EXPECT_EQ(newProblems, 2);
    shell::ResetOpenBoxes();
    shell::SetCommandHandler(147, nullptr);
}

// Every id of the menus and keys reaches a handler (but the three without
// an action), and every key sends one command: two items with the same key
// would leave it dead.
TEST_F(WindowTest, EveryCommandHasAHandlerAndEveryKeyOneCommand) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    TMainWindow window;
    window.BuildMenus();
    window.CreateTooltips(); // with the numbering check box (502)
    const int commands[] = {
        120, 121, 122, 123, 124, 125, 126, 128, 129, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140,
        141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159,
        160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178,
        179, 180, 181, 182, 183, 184, 185, 187, 188, 189, 190, 192, 193, 194, 195, 196, 198, 199, 200,
        201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 218, 250, 251,
        252, 255, 256, 257, 270, 271, 274, 275, 276, 277, 278, 279, 280, 285, 286, 287, 290, 295, 296,
        297, 298, 299, 300, 305, 310, 320, 321, 325, 502, 610, 612, 620, 630, 634, 636, 637, 638, 639,
        640, 653, 655, 673, 675, 677, 679, 680, 685, 686, 688, 689, 695};
    for (int id : commands)
        EXPECT_TRUE(shell::HasCommandHandler(id)) << id;
    for (int id = 1900; id <= 1999; ++id)
        EXPECT_TRUE(shell::HasCommandHandler(id)) << id;
    for (int id = 2000; id <= 2063; ++id)
        EXPECT_TRUE(shell::HasCommandHandler(id)) << id;
    for (int id : {127, 197, 635}) // accepted, without effect
        EXPECT_TRUE(shell::HasCommandHandler(id)) << id;

    std::map<QKeySequence, int> owners;
    for (QAction* action : window.findChildren<QAction*>())
        for (const QKeySequence& key : action->shortcuts()) {
            EXPECT_EQ(owners.count(key), 0u)
                << key.toString().toStdString() << " of " << action->data().toInt() << " and " << owners[key];
            owners[key] = action->data().toInt();
        }
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::Key_F5), 655},
        {QKeySequence(Qt::ALT | Qt::Key_F5), 680},
        {QKeySequence(Qt::CTRL | Qt::Key_M), 173},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), 174},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left), 146},
        {QKeySequence(Qt::CTRL | Qt::Key_V), 620},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), 695},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), 167},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), 168},
    };
    for (const auto& [key, id] : keys)
        EXPECT_EQ(owners[key], id) << key.toString().toStdString();
    EXPECT_EQ(owners.count(QKeySequence(Qt::Key_Left)), 0u); // the arrow alone stays the editors'

    // The solve key reaches its command through the window.
    int solves = 0;
    shell::SetCommandHandler(655, [&](int) { ++solves; });
    QAction* f5 = window.Action(600, 655);
    ASSERT_NE(f5, nullptr);
    QShortcutEvent press(f5->shortcut(), 0);
    QCoreApplication::sendEvent(f5, &press);
    EXPECT_EQ(solves, 1);
    shell::SetCommandHandler(655, nullptr);
}

// Another program rewrites the open file: the watch's own thread posts the
// look to the window thread, and the question comes at once.
TEST_F(WindowTest, AnOutsideRewriteReachesTheWindowAtOnce) {
    const std::string path = dir.File("watched.cp");
    CreateNewProblemFile(path, nullptr, 2);
    shell::InstallProblemFileWatchHooks();
    shell::LoadFirstCollection(path);
    SetOpenFileChangePosting(true);
    const std::string text = ReadWholeFile(path);
    const auto rewrite = [&] {
        WriteWholeFile(path + ".new", text + "\n2 #3\n{\n\tWhite: Ke1, Qd1\n\tBlack: Ke8\n}\n");
        std::filesystem::last_write_time(path + ".new",
                                         std::filesystem::last_write_time(path) + std::chrono::seconds(2));
        std::filesystem::rename(path + ".new", path);
    };
    const auto handleEventsFor = [](std::chrono::milliseconds span) {
        const auto from = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - from < span)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    };
    // While the start-up thread still reads the first collection nothing is
    // offered; the change waits for the first look after it.
    shell::g_bStartupDone = false;
    rewrite();
    handleEventsFor(std::chrono::milliseconds(500));
    EXPECT_TRUE(prompt.m_Texts.empty());
    shell::g_bStartupDone = true;
    PollOpenFileChange();
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    prompt.m_Texts.clear();

    rewrite();
    const auto start = std::chrono::steady_clock::now();
    while (prompt.m_Texts.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(prompt.m_Texts.size(), 1u);
    EXPECT_NE(prompt.m_Texts[0].find("Do you want to reload the file?"), std::string::npos);

    // While a box or dialog waits for the user, the command that opened it
    // still holds the problems: the next change is offered once it has closed.
    QDialog box;
    box.setModal(true);
    box.show();
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    rewrite();
    handleEventsFor(std::chrono::milliseconds(500));
    PollOpenFileChange();
    EXPECT_EQ(prompt.m_Texts.size(), 1u);
    box.hide();
    PollOpenFileChange();
    ASSERT_EQ(prompt.m_Texts.size(), 2u);
    EXPECT_NE(prompt.m_Texts[1].find("Do you want to reload the file?"), std::string::npos);

    // So does an open edit or combo box: it commits into the problems when it closes.
    shell::SetBoxOpen(shell::TEditBox::VariantCombo, {});
    rewrite();
    handleEventsFor(std::chrono::milliseconds(500));
    PollOpenFileChange();
    EXPECT_EQ(prompt.m_Texts.size(), 2u);
    shell::SetBoxClosed(shell::TEditBox::VariantCombo);
    PollOpenFileChange();
    SetOpenFileChangePosting(false);
    SetProblemFileWatchHooks(nullptr, nullptr);
    EXPECT_EQ(prompt.m_Texts.size(), 3u);
}

TEST_F(WindowTest, MenuStateFollowsThePausedSolve) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::g_bStartupDone = true;
    TMainWindow window;
    window.BuildMenus();
    TChessProblem* problem = shell::CurrentProblem();
    problem->m_bIdle = 0;
    problem->m_nControl = 1;
    problem->m_shControlThreadNo = -1;
    shell::RefreshUI();
    EXPECT_TRUE(window.Action(100, 144)->isEnabled());
    EXPECT_FALSE(window.Action(100, 143)->isEnabled());
    EXPECT_FALSE(window.Action(100, 140)->isEnabled());
    problem->m_bIdle = 1;
    problem->m_nControl = 0;
    shell::RefreshUI();
    EXPECT_FALSE(window.Action(100, 144)->isEnabled());
    EXPECT_TRUE(window.Action(100, 140)->isEnabled());
    EXPECT_FALSE(window.Action(100, 123)->isEnabled()); // nothing to save
}

// The numbering check box follows the solve through the menu refresh alone, painted or not.
TEST_F(WindowTest, TheNumberingCheckboxShowsWhileTheProblemIsSolved) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::g_bStartupDone = true;
    TMainWindow window;
    window.BuildMenus();
    window.CreateTooltips();
    QWidget* box = window.NumberingCheckbox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isHidden());
    TChessProblem* problem = shell::CurrentProblem();
    problem->m_bIdle = 0;
    shell::RefreshUI();
    EXPECT_FALSE(box->isHidden());
    problem->m_bIdle = 1;
    shell::RefreshUI();
    EXPECT_TRUE(box->isHidden());
}

TEST_F(WindowTest, TheMouseMovesPiecesAndThePaintKeepsTheClickTargets) {
    shell::LoadFirstCollection(dir.File("missing.cp")); // kings e1 and e8, in the set-up mode
    shell::g_bStartupDone = true;
    TMainWindow window;
    ASSERT_TRUE(shell::bSetupMode.load());
    auto send = [&](QEvent::Type type, int x, int y) {
        QMouseEvent event(type, QPointF(x, y), window.View()->mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.View(), &event);
    };
    send(QEvent::MouseButtonPress, 225, 405);   // e1
    send(QEvent::MouseButtonRelease, 175, 405); // d1
    TChessboard* start = shell::CurrentProblem()->GetStartBoard();
    EXPECT_EQ(start->m_aBoard[3], WHITE | KING);
    EXPECT_EQ(start->m_aBoard[4], 0);
    // Out of the set-up mode a king move is played and listed.
    shell::bSetupMode = false;
    send(QEvent::MouseButtonPress, 175, 405);   // d1
    send(QEvent::MouseButtonRelease, 175, 355); // d2
    ASSERT_NE(shell::GetShownBoard(), start);
    const QImage image = Paint(window);
    KeepPicture(image, "moves_list.png");
    EXPECT_EQ(shell::g_PaintedTargets.m_nLastCellRow, 0);
    EXPECT_EQ(shell::g_PaintedTargets.m_nLastCellColumn, 0);
    EXPECT_EQ(shell::g_PaintedTargets.m_MainVariantMarker, (shell::TRect{607, 131, 623, 147}));
    EXPECT_TRUE(RegionEquals(image, 607, 131, *Bitmap(358))); // the moves played are no main variant
    EXPECT_TRUE(RegionEquals(image, 430, 95, *Bitmap(354)));  // a move can be taken back
    EXPECT_FALSE(window.View()->Rects().m_CellTips.empty());
    // The marker's tooltip lies where the marker was painted.
    EXPECT_EQ(window.View()->TooltipRect(shell::kTipMainVariant), QRect(607, 131, 16, 16));
}

// The register counter hides while the problem is solved and while its
// register is emptied at the start of a solve; the moves list gives way to
// the solve, also while a solving thread still finishes with the board.
TEST_F(WindowTest, TheRegisterCounterAndTheMovesListWaitForTheSolve) {
    shell::LoadFirstCollection(dir.File("missing.cp")); // kings e1 and e8
    shell::bSetupMode = false;
    shell::g_bStartupDone = true;
    TMainWindow window;
    TChessProblem* problem = shell::CurrentProblem();
    ASSERT_NE(problem, nullptr);
    problem->m_TempRegister.SetCapacity(1 << 12, false);
    ASSERT_EQ(FillRookAndKnightPositions(problem->m_TempRegister, 12, 5), 12u);
    problem->EnsureSearchData();
    TChessboard* node = PlayMoveList(problem->GetStartBoard(), "Ke1-d1");
    ASSERT_NE(node, nullptr);
    shell::ShowProblemPosition(node, false, false);
    const int32_t id = int32_t(problem->m_nId);
    auto counterInk = [&] {
        const QImage image = Paint(window);
        int ink = 0;
        for (int y = shell::kRegisterCounter.top; y < shell::kRegisterCounter.bottom; ++y)
            for (int x = shell::kRegisterCounter.left; x < shell::kRegisterCounter.right; ++x) {
                const QRgb p = image.pixel(x, y);
                if (qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 40) ++ink;
            }
        return ink;
    };
    const int32_t otherId = id + 1000; // a problem the user left, still being solved
    const struct {
        const char* state;
        bool solving, otherSolving, clearing, boardLock, counter, movesList;
    } cases[] = {{"idle", false, false, false, false, true, true},
                 {"in the solving set", true, false, false, false, false, false},
                 {"register being emptied", false, false, true, false, false, true},
                 {"solving thread finishing", false, false, false, true, true, false},
                 {"another problem's solve", false, true, false, true, true, true}};
    for (const auto& c : cases) {
        if (c.solving) solve::MarkProblemSolving(true, id);
        if (c.otherSolving) solve::MarkProblemSolving(true, otherId);
        solve::g_bClearingRegister = c.clearing ? 1 : 0;
        solve::g_bBoardLock = c.boardLock ? 1 : 0;
        const int ink = counterInk();
        const bool listed = shell::g_PaintedTargets.m_nLastCellRow == 0;
        solve::MarkProblemSolving(false, id);
        solve::MarkProblemSolving(false, otherId);
        solve::g_bClearingRegister = 0;
        solve::g_bBoardLock = 0;
        EXPECT_EQ(ink > 5, c.counter) << c.state << ": " << ink;
        EXPECT_EQ(listed, c.movesList) << c.state;
    }
}

// The watched thread's place shows "A" or the thread's number, from 10 up
// in the small font.
TEST_F(WindowTest, TheWatchedThreadNumberIsSmallFromTenUp) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::bSetupMode = false;
    shell::g_bStartupDone = true;
    TMainWindow window;
    TChessProblem* problem = shell::CurrentProblem();
    ASSERT_NE(problem, nullptr);
    problem->m_nThreads = 4;
    const int32_t id = int32_t(problem->m_nId);
    solve::MarkProblemSolving(true, id);
    // The rows of the place that hold ink.
    auto inkRows = [&](int16_t watched) {
        shell::g_nWatchedThread = watched;
        const QImage image = Paint(window);
        int rows = 0;
        for (int y = 477; y < 497; ++y)
            for (int x = 620; x < std::min(645, image.width()); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    ++rows;
                    break;
                }
        return rows;
    };
    const int any = inkRows(-1), five = inkRows(5), fifteen = inkRows(15);
    solve::MarkProblemSolving(false, id);
    shell::g_nWatchedThread = -1;
    problem->m_nThreads = 1;
    EXPECT_GT(fifteen, 0);
    EXPECT_GT(five, fifteen);
    EXPECT_GT(any, fifteen);
}

// The description's links become click targets: the database keys, and
// without any key the first web address.
TEST_F(WindowTest, DescriptionLinksAreClickTargets) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::g_bStartupDone = true;
    TMainWindow window;
    struct Case {
        const wchar_t* description;
        const char* url; // the first link's address begins so; null: no link
    } cases[] = {
        {L"see Y123 there", "http://"},
        {L"home page http://example.org/a,b end", "http://example.org/a"},
        // Glued to a letter it is no key, but still the first web address.
        {L"xhttp://glued.example/x", "http://glued.example/x"},
        {L"no link at all", nullptr},
    };
    for (const Case& c : cases) {
        shell::CurrentProblem()->m_sDescription = c.description;
        Paint(window);
        if (!c.url) {
            EXPECT_EQ(shell::g_PaintedTargets.m_nLinkCount, 0) << platform::WideToUtf8(c.description);
            continue;
        }
        ASSERT_EQ(shell::g_PaintedTargets.m_nLinkCount, 1) << platform::WideToUtf8(c.description);
        EXPECT_EQ(shell::g_aLinkUrls[0].rfind(c.url, 0), 0u) << shell::g_aLinkUrls[0];
    }
    for (std::string& url : shell::g_aLinkUrls) url.clear();
}

// Our own board, as the window paints it, is read back by the diagram
// recognition: every kind of man of both colours on both square colours.
TEST_F(WindowTest, ThePaintedBoardIsRecognisedAsADiagram) {
    const std::string path = dir.File("men.cp");
    WriteWholeFile(path, "UTF-8\n1 #3\n{\n\tDesc: men\n"
                         "\tWhite: Kg1, Qd1, Ra1, Rf1, Bc1, Bc4, Nb1, Nf3, Pa2, Pb3, Pe4\n"
                         "\tBlack: Kg8, Qd8, Ra8, Re8, Bc8, Bb4, Nb8, Nf6, Pa7, Pd6, Ph7\n}\n");
    shell::LoadFirstCollection(path);
    shell::bSetupMode = false;
    shell::g_bStartupDone = true;
    TMainWindow window;
    const TChessboard* board = shell::GetShownBoard();
    ASSERT_NE(board, nullptr);
    const QImage image = Paint(window);
    KeepPicture(image, "recognised_board.png");
    const int width = image.width(), height = image.height();
    const std::vector<uint8_t> pixels = ClipboardPixels(image);
    uint8_t squares[64] = {};
    ASSERT_TRUE(shell::RecognizeDiagramImage(width, height, 32, pixels.data(), squares))
        << prompt.m_Texts.size();
    for (int square = 0; square < 64; ++square)
        EXPECT_EQ(int(squares[square]), int(board->m_aBoard[square])) << "square " << square;

    // Through the clipboard: a 32-bit picture is read; the same picture with
    // 24 bits a pixel is refused with the format box, the squares unchanged.
    window::TQtUiServices services;
    for (const auto& [format, bits] :
         {std::pair{QImage::Format_RGB32, 32}, std::pair{QImage::Format_RGB888, 24}}) {
        QGuiApplication::clipboard()->setImage(image.convertToFormat(format));
        int w = 0, h = 0, depth = 0;
        std::vector<uint8_t> copied;
        ASSERT_TRUE(services.GetClipboardPicture(w, h, depth, copied));
        EXPECT_EQ(depth, bits);
        uint8_t read[64] = {};
        prompt.m_Texts.clear();
        EXPECT_EQ(shell::RecognizeDiagramImage(w, h, shell::PictureBitsPerPixel(depth), copied.data(), read),
                  bits == 32);
        if (bits == 32) EXPECT_EQ(std::memcmp(read, squares, 64), 0);
        if (bits == 24)
            EXPECT_EQ(prompt.m_Texts, std::vector<std::string>{"Program is unable handle this format"});
    }
    QGuiApplication::clipboard()->clear();

    // Pasted as a picture into a new problem, the position comes across.
    PicturePrompt picture(pixels, width, height);
    const std::vector<uint8_t> expected(board->m_aBoard, board->m_aBoard + 64);
    shell::NewProblem();
    TChessProblem* fresh = shell::CurrentProblem();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh->m_nId, 1u);
    shell::PasteFromClipboard(*fresh, false);
    EXPECT_EQ(std::vector<uint8_t>(fresh->GetStartBoard()->m_aBoard, fresh->GetStartBoard()->m_aBoard + 64),
              expected);
}

// A picture pasted into another problem asks the online tablebase about the
// recognised position only, and not while the number box is open.
TEST_F(WindowTest, APastedPictureLooksUpTheRecognisedPosition) {
    const std::string path = dir.File("small.cp");
    WriteWholeFile(path, "UTF-8\n1 #2\n{\n\tDesc: picture\n\tWhite: Kg1, Qd1\n\tBlack: Kg8\n}\n"
                         "2 #2\n{\n\tDesc: target\n\tWhite: Ka1, Rh1\n\tBlack: Kc8\n}\n");
    shell::LoadFirstCollection(path);
    shell::bSetupMode = false;
    shell::g_bStartupDone = true;
    TMainWindow window;
    const QImage image = Paint(window);
    const std::vector<uint8_t> pixels = ClipboardPixels(image);
    TStandaloneBoard pictured;
    SetUpFen(pictured, "6k1/8/8/8/8/8/8/3Q2K1 w - - 0 1");
    TStandaloneBoard old;
    SetUpFen(old, "2k5/8/8/8/8/8/8/K6R w - - 0 1");
    PicturePrompt picture(pixels, image.width(), image.height());

    TempDir cache;
    const int16_t savedLevels = LichessLevels.load();
    LichessLevels = 1;
    SetLiChessCacheFolder(cache.Path());
    SetTablebaseServer(TServerSetting{}); // no server: a lookup leaves its placeholder
    TLiChessResult answer;
    for (const bool numberBoxOpen : {true, false}) {
        shell::GoToProblem(2, true, false, true);
        TChessProblem* target = shell::CurrentProblem();
        ASSERT_EQ(target->m_nId, 2u);
        std::memcpy(target->GetStartBoard()->m_aBoard, old.m_aBoard, 64); // the squares before each paste
        ASSERT_TRUE(RecountPosition(*target->GetStartBoard(), true));
        // A move played: the paste goes back to the start board first.
        shell::RedoMoveLists[2] = {shell::TRedoEntry{TMove{0, 1, 0, 0}, "Ka1-b1"}};
        shell::RedoMove(true);
        ASSERT_NE(shell::GetShownBoard(), target->GetStartBoard());
        JoinLiChessLookupThreads();
        ClearLiChessCache();
        shell::bNumberComboOpen = numberBoxOpen;
        shell::PasteFromClipboard(*target, false);
        shell::bNumberComboOpen = false;
        JoinLiChessLookupThreads();
        ASSERT_EQ(std::memcmp(target->GetStartBoard()->m_aBoard, pictured.m_aBoard, 64), 0);
        EXPECT_EQ(FindKnownPositionByFen(pictured, answer), !numberBoxOpen);
        EXPECT_FALSE(FindKnownPositionByFen(old, answer)) << "the squares before the paste";
    }
    ClearLiChessCache();
    SetLiChessCacheFolder("./SavedTmpSyzygyData/");
    LichessLevels = savedLevels;
}

// The editors are widgets over the view: the tag box lists the tags that can
// be added, Enter commits what was typed, a typed comment box is closed by Escape.
TEST_F(WindowTest, EditorBoxesAreWidgetsThatCommitAndCancel) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::bSetupMode = false;
    shell::g_bStartupDone = true;
    TMainWindow window;
    shell::CollectionTagSet = {L"miniature", L"study"};
    TChessProblem* problem = shell::CurrentProblem();
    ASSERT_NE(problem, nullptr);
    problem->m_mapTags = {L"study"};
    shell::DispatchCommand(161);
    auto* combo = window.View()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), QString("miniature"));
    EXPECT_EQ(combo->currentText(), QString("Select or enter tag/label"));
    combo->setEditText("miniature");
    EXPECT_TRUE(shell::CommitOpenBoxes());
    EXPECT_EQ(problem->m_mapTags, (std::set<std::wstring>{L"miniature", L"study"}));
    EXPECT_FALSE(shell::IsBoxOpen(shell::TEditBox::TagCombo));

    shell::DispatchCommand(325);
    QLineEdit* edit = nullptr;
    for (QLineEdit* e : window.View()->findChildren<QLineEdit*>())
        if (!e->isHidden() && !qobject_cast<QComboBox*>(e->parentWidget())) edit = e;
    ASSERT_NE(edit, nullptr);
    const std::wstring before = problem->m_sDescription;
    edit->setFocus();
    for (char c : std::string("abc")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
        QCoreApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(problem->m_sDescription, before + L"abc");
    EXPECT_TRUE(shell::CancelOpenBoxes());
    EXPECT_EQ(problem->m_sDescription, before);
    shell::ResetVariantEditors();
    shell::ResetOpenBoxes();
}

// The lists of the number box (Ctrl+G), the problem list (Ctrl+Shift+G) and
// the tag box (Ctrl+T) open as windows of their own: opening one keeps its
// box open, and the problem list is wide enough for the descriptions.
TEST_F(WindowTest, TheSmallBoxesOpenTheirLists) {
    const std::string file = dir.File("three.cp");
    std::string text = "UTF-8\n";
    for (int id = 1; id <= 3; ++id)
        text += std::to_string(id) + " #2\n{\n\tDesc: a description long enough to need more room than the box has " +
                std::to_string(id) + "\n\tWhite: Ke1, Qd1\n\tBlack: Ke8\n}\n";
    {
        std::FILE* out = std::fopen(file.c_str(), "w");
        ASSERT_NE(out, nullptr);
        std::fputs(text.c_str(), out);
        std::fclose(out);
    }
    shell::LoadFirstCollection(file);
    shell::bSetupMode = false;
    shell::g_bStartupDone = true;
    shell::CollectionTagSet = {L"miniature"};
    TMainWindow window;
    window.show();
    window.activateWindow();
    QCoreApplication::processEvents();
    const std::pair<int, shell::TEditBox> boxes[] = {{634, shell::TEditBox::NumberCombo},
                                                     {640, shell::TEditBox::NumberCombo},
                                                     {161, shell::TEditBox::TagCombo}};
    for (const auto& [command, box] : boxes) {
        SCOPED_TRACE(command);
        shell::DispatchCommand(command);
        QCoreApplication::processEvents();
        ASSERT_TRUE(shell::IsBoxOpen(box));
        QPointer<QComboBox> combo;
        for (QComboBox* c : window.View()->findChildren<QComboBox*>())
            if (c->isVisible()) combo = c;
        ASSERT_FALSE(combo.isNull());
        combo->setFocus();
        QCoreApplication::processEvents();
        combo->showPopup();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        ASSERT_TRUE(shell::IsBoxOpen(box)) << "the list closed its box";
        ASSERT_FALSE(combo.isNull());
        EXPECT_TRUE(combo->view()->isVisible());
        if (command == 640) {
            EXPECT_GE(combo->view()->width(), combo->view()->sizeHintForColumn(0)) << "the descriptions are cut";
            EXPECT_GT(combo->view()->width(), combo->width());
        }
        combo->hidePopup();
        QCoreApplication::processEvents();
        EXPECT_TRUE(shell::IsBoxOpen(box));
        EXPECT_TRUE(shell::CancelOpenBoxes());
        QCoreApplication::processEvents();
    }
    shell::ResetVariantEditors();
    shell::ResetOpenBoxes();
}

// In the variant-name box, which opens with its prompt and no item chosen,
// the Down arrow chooses the first name, then the next.
TEST_F(WindowTest, TheDownArrowChoosesInTheVariantNameBox) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::bSetupMode = false;
    shell::g_bStartupDone = true;
    TChessProblem* problem = shell::CurrentProblem();
    ASSERT_NE(problem, nullptr);
    for (const wchar_t* name : {L"first try", L"second try"}) {
        TProblemVariant variant;
        variant.m_sName = name;
        problem->m_mapVariants[name] = variant;
    }
    TMainWindow window;
    window.show();
    window.activateWindow();
    QCoreApplication::processEvents();
    shell::DispatchCommand(276); // show a variant
    QCoreApplication::processEvents();
    ASSERT_TRUE(shell::IsBoxOpen(shell::TEditBox::VariantCombo));
    QComboBox* combo = nullptr;
    for (QComboBox* c : window.View()->findChildren<QComboBox*>())
        if (c->isVisible()) combo = c;
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), "Select/enter name");
    for (int index : {0, 1}) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(combo, &down);
        EXPECT_EQ(combo->currentIndex(), index);
        EXPECT_EQ(combo->currentText(), combo->itemText(index));
    }
    EXPECT_TRUE(shell::CancelOpenBoxes());
    QCoreApplication::processEvents();
    shell::ResetVariantEditors();
    shell::ResetOpenBoxes();
}

// A frame `width` pixels thick of the colour just inside the square at
// (x, y): the middle of each side, and the next pixel in is something else.
bool IsFramed(const QImage& image, int x, int y, QRgb colour, int width) {
    for (int d = 0; d <= width; ++d) {
        const QRgb sides[4] = {image.pixel(x + d, y + 25), image.pixel(x + 49 - d, y + 25),
                               image.pixel(x + 25, y + d), image.pixel(x + 25, y + 49 - d)};
        for (QRgb p : sides)
            if ((p == colour) != (d < width)) return false;
    }
    return true;
}

// The squares of a move that solve control plays out are framed green like
// a marked square: the from square first, then both; the pointer's marks are
// framed green, red for an illegal drop, blue in the set-up mode, and the
// promotion chooser stands on the square of a pending promotion.
TEST_F(WindowTest, HighlightAndPointerMarksFrameTheirSquares) {
    shell::LoadFirstCollection(dir.File("missing.cp")); // kings e1 and e8
    shell::bSetupMode = false;
    shell::g_bStartupDone = true;
    TMainWindow window;
    const TChessboard* board = shell::GetShownBoard();
    ASSERT_NE(board, nullptr);
    const QRgb green = qRgb(34, 204, 34), red = qRgb(255, 0, 0), blue = qRgb(128, 128, 255);
    auto at = [](int square, bool flipped) { return shell::SquareOrigin(square % 8, square / 8, flipped); };
    auto plain = [&](const QImage& image, int square, bool flipped) {
        const shell::TPoint p = at(square, flipped);
        return RegionEquals(
            image, p.x, p.y,
            *Bitmap(SquareBitmapId(board->m_aBoard[square], shell::IsLightSquare(square % 8, square / 8))));
    };
    const int e1 = 4, d2 = 11, e2 = 12, d8 = 59;

    struct {
        uint8_t from, to;
        bool flipped;
    } const highlights[] = {
        {uint8_t(e1), 255, false}, {uint8_t(e1), uint8_t(d2), false}, {uint8_t(e1), uint8_t(d2), true}};
    for (const auto& h : highlights) {
        solve::g_nHighlightFrom = h.from;
        solve::g_nHighlightTo = h.to;
        shell::g_bBoardFlipped = h.flipped;
        const QImage image = Paint(window);
        if (h.to != 255 && !h.flipped) KeepPicture(image, "highlight.png");
        EXPECT_TRUE(IsFramed(image, at(e1, h.flipped).x, at(e1, h.flipped).y, green, 3))
            << int(h.to) << h.flipped;
        if (h.to == 255) {
            EXPECT_TRUE(plain(image, d2, h.flipped));
        } else {
            EXPECT_TRUE(IsFramed(image, at(d2, h.flipped).x, at(d2, h.flipped).y, green, 3)) << h.flipped;
        }
        EXPECT_TRUE(plain(image, e2, h.flipped));
    }
    solve::g_nHighlightFrom = 255;
    solve::g_nHighlightTo = 255;
    shell::g_bBoardFlipped = false;
    {
        const QImage image = Paint(window);
        for (int square : {e1, d2, e2})
            EXPECT_TRUE(plain(image, square, false)) << square;
    }

    // The piece picked up on e1 and the square under it, e2.
    shell::g_nDragSquare = uint8_t(e1);
    shell::g_nMarkedSquare = uint8_t(e2);
    for (bool illegal : {false, true}) {
        shell::g_bIllegalDropMark = illegal;
        const QImage image = Paint(window);
        if (illegal) KeepPicture(image, "pointer_marks.png");
        EXPECT_TRUE(IsFramed(image, at(e1, false).x, at(e1, false).y, green, 3)) << illegal;
        EXPECT_TRUE(IsFramed(image, at(e2, false).x, at(e2, false).y, illegal ? red : green, 3)) << illegal;
    }
    shell::g_bIllegalDropMark = false;
    shell::bSetupMode = true;
    shell::g_nDragSquare = uint8_t(d2); // off the board's edge, where the set-up frame runs
    {
        const QImage image = Paint(window);
        EXPECT_TRUE(IsFramed(image, at(d2, false).x, at(d2, false).y, blue, 3));
        EXPECT_TRUE(IsFramed(image, at(e2, false).x, at(e2, false).y, blue, 3));
    }
    shell::bSetupMode = false;
    shell::g_nMarkedSquare = uint8_t(d8);
    shell::g_bPromotionPending = true;
    {
        const QImage image = Paint(window);
        const shell::TPoint p = at(d8, false);
        EXPECT_TRUE(IsFramed(image, p.x, p.y, green, 1));
        EXPECT_TRUE(RegionEquals(image, p.x + 1, p.y + 1, Bitmap(351)->copy(1, 1, 48, 48)));
    }
    shell::ResetPointerState();
}

// What a running solve has found so far leads the progress strip: the next
// report copies it, the pass field follows it on its line, or on the line
// below once it takes two lines.
TEST_F(WindowTest, TheFoundSoFarTextLeadsTheProgressStrip) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::bSetupMode = false;
    shell::g_bStartupDone = true;
    TMainWindow window;
    TChessProblem* problem = shell::CurrentProblem();
    ASSERT_NE(problem, nullptr);
    problem->EnsureSearchData();
    TChessboard* node = PlayMoveList(problem->GetStartBoard(), "Ke1-d1 Ke8-d8");
    ASSERT_NE(node, nullptr);
    const uint32_t id = problem->m_nId;
    solve::OnRefutationsFound(0, nullptr, id, nullptr);
    solve::OnRefutationsFound(MakeMove4(3, 11).AsU32(), "Kd1-d2", id, nullptr);
    shell::ResetEngineProgress();
    shell::OnEngineProgress(node, nullptr);
    EXPECT_EQ(shell::g_ProblemProgressText, "Solutions found so far: Kd1-d2");

    const QFontMetrics metrics(SmallFont());
    const int advance = metrics.horizontalAdvance("Solutions found so far: Kd1-d2... ");
    QImage image = Paint(window);
    KeepPicture(image, "found_so_far.png");
    EXPECT_EQ(shell::g_aPassFieldRect[0], advance + 5);
    EXPECT_EQ(shell::g_aPassFieldRect[1], 0);
    int dark = 0;
    for (int x = 55; x < 55 + advance; ++x)
        for (int y = 470; y < 470 + metrics.height(); ++y)
            if (qGray(image.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 50);

    // More moves than one line holds: the fields go below the text.
    for (int to = 16; to < 48; ++to)
        solve::OnRefutationsFound(MakeMove4(3, to).AsU32(), "Kd1-d2", id, nullptr);
    shell::ShowNextProgressReportAtOnce();
    shell::OnEngineProgress(node, nullptr);
    image = Paint(window);
    KeepPicture(image, "found_so_far_wrapped.png");
    EXPECT_EQ(shell::g_aPassFieldRect[0], 0);
    EXPECT_GT(shell::g_aPassFieldRect[1], metrics.height());

    solve::OnRefutationsFound(0, nullptr, id, nullptr);
    shell::ResetEngineProgress();
    shell::g_ProblemProgressText.clear();
}

// The strip ends with the percentage (green) and the node count, except
// while the level scheduler's own worker threads run.
TEST_F(WindowTest, TheProgressFiguresHideWhileSchedulerThreadsRun) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::bSetupMode = false;
    shell::g_bStartupDone = true;
    TMainWindow window;
    // The figures of a solve of this problem.
    TChessProblem* problem = shell::CurrentProblem();
    ASSERT_NE(problem, nullptr);
    problem->EnsureSearchData();
    TChessboard* node = PlayMoveList(problem->GetStartBoard(), "Ke1-d1");
    ASSERT_NE(node, nullptr);
    shell::ResetEngineProgress();
    shell::OnEngineProgress(node, nullptr);
    auto greenInStrip = [&] {
        const QImage image = Paint(window);
        int green = 0;
        for (int x = shell::kProgressStrip.left; x < shell::kProgressStrip.right; ++x)
            for (int y = shell::kProgressStrip.top; y < shell::kProgressStrip.bottom; ++y) {
                const QRgb c = image.pixel(x, y);
                if (qGreen(c) > 90 && qRed(c) < 60 && qBlue(c) < 60) ++green;
            }
        return green;
    };
    const uint32_t schedulerThreads = g_nSchedulerThreads.load();
    g_nSchedulerThreads = 0;
    EXPECT_GT(greenInStrip(), 5);
    g_nSchedulerThreads = 3;
    EXPECT_EQ(greenInStrip(), 0);
    g_nSchedulerThreads = schedulerThreads;
    // Over a problem that is not solved the strip has no figures.
    shell::g_nProgressProblemId = 0;
    EXPECT_EQ(greenInStrip(), 0);
    shell::ResetEngineProgress();
}

// The busy indicator's icons: the busy big icon when the first solve starts,
// the eight frames in turn on the icon timer, the paused pair while the
// solve is paused, and the normal icon when the last one ends.
TEST_F(WindowTest, TheBusyIconsFollowTheSolves) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::g_bStartupDone = true;
    TMainWindow window;
    auto icon = [&](int size) {
        return window.windowIcon().pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_RGB32);
    };
    auto same = [](const QImage& image, int id) {
        return image == Bitmap(id)->convertToFormat(QImage::Format_RGB32);
    };
    const QImage normal = icon(32);
    std::vector<QImage> shown;

    solve::UpdateBusyIndicator(1);
    EXPECT_TRUE(same(icon(32), 302));
    shown.push_back(icon(32));
    window.OnTimer(1);
    int first = -1;
    for (int k = 0; k < 8; ++k)
        if (same(icon(16), 311 + k)) first = k;
    ASSERT_GE(first, 0);
    shown.push_back(icon(16));
    window.OnTimer(1);
    EXPECT_TRUE(same(icon(16), 311 + (first + 1) % 8));
    shown.push_back(icon(16));
    EXPECT_TRUE(same(icon(32), 302));

    solve::UpdateBusyIndicator(-1); // the solve pauses
    EXPECT_TRUE(same(icon(32), 303));
    EXPECT_TRUE(same(icon(16), 312));
    shown.push_back(icon(32));
    shown.push_back(icon(16));
    solve::UpdateBusyIndicator(2); // and resumes
    EXPECT_TRUE(same(icon(32), 302));
    solve::UpdateBusyIndicator(0); // and ends
    EXPECT_EQ(icon(32), normal);
    EXPECT_EQ(solve::g_nBusyRunning.load(), 0);
    EXPECT_EQ(solve::g_nBusyPaused.load(), 0);

    QImage strip(int(shown.size()) * 40, 32, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    for (size_t i = 0; i < shown.size(); ++i)
        painter.drawImage(int(i) * 40, 0, shown[i]);
    painter.end();
    KeepPicture(strip, "busy_icons.png");
}

// The notification area's icon follows the busy state while the window is
// shown too, so that the next trip to the tray shows the state of now.
TEST_F(WindowTest, TheTrayIconFollowsTheSolvesWhileTheWindowIsShown) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::g_bStartupDone = true;
    TMainWindow window;
    window.m_pfnTrayAvailable = [] { return true; };
    window.BuildMenus();
    window.show();
    auto image = [](const QIcon& icon) {
        return icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage normal = image(window.windowIcon());
    window.HideToTray();
    window.ShowFromTray();
    auto* tray = window.findChild<QSystemTrayIcon*>();
    ASSERT_NE(tray, nullptr);
    solve::UpdateBusyIndicator(1); // a solve starts while the window is shown
    window.HideToTray();
    EXPECT_EQ(image(tray->icon()), image(window.windowIcon()));
    EXPECT_EQ(image(tray->icon()), Bitmap(302)->convertToFormat(QImage::Format_RGB32));
    window.ShowFromTray();
    solve::UpdateBusyIndicator(0); // and ends
    window.HideToTray();
    EXPECT_EQ(image(tray->icon()), normal);
    window.ShowFromTray();
}

} // namespace app_window_main_window_test
