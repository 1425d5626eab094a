#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "app/dialogs/options_dialog.h"
#include "app/dialogs/small_dialogs.h"
#include "app/shell/command_dispatch.h"
#include "app/shell/editing/clipboard_commands.h"
#include "app/shell/editing/position_commands.h"
#include "app/shell/editing/variant_commands.h"
#include "app/shell/menu_state.h"
#include "app/shell/menu_texts.h"
#include "app/shell/progress_state.h"
#include "app/shell/startup.h"
#include "app/shell/window_layout.h"
#include "app/shell/window_state.h"
#include "app/window/bitmaps.h"
#include "app/window/dialogs/model_dialog.h"
#include "app/window/main_window.h"
#include "app/window/painting.h"
#include "app/window/qt_services.h"
#include "app/window/window_program.h"
#include "chess/board/board.h"
#include "chess/board/fen.h"
#include "chess/board/texts.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "online/tablebase_answer.h"
#include "online/tablebase_cache.h"
#include "online/tablebase_reply.h"
#include "platform/files.h"
#include "platform/single_instance.h"
#include "problems/problem.h"
#include "services/options.h"
#include "support/offscreen_application.h"
#include "support/recording_prompt.h"
#include "support/register_store.h"
#include "support/start_folder_fixture.h"
#include "support/temp_register_fill.h"

namespace app_window_window_fit_test {

using namespace window;

// The pictures of these tests are kept beside the build for a person to look at.
void KeepPicture(const QImage& image, const char* name) {
    QDir().mkpath("window_artefacts");
    image.save(QString("window_artefacts/") + name);
}

struct FitTest : StartFolderTest {
    RecordingPrompt prompt;
    void SetUp() override {
        OffscreenApplication();
        ASSERT_TRUE(LoadBoardBitmaps(QString::fromUtf8(BRENVOLT_SOURCE_DIR "/assets")));
        StartFolderTest::SetUp();
    }
    void TearDown() override {
        StartFolderTest::TearDown();
        shell::ResetAppliedLanguage();
        SetLanguageId(1);
    }
    static QImage Paint(TMainWindow& window) {
        return window.View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// Every popup of the menu bar, the Language menu last, lies inside the
// fixed-size window in each language: none hides behind the extension button.
TEST_F(FitTest, TheWholeMenuBarFitsTheWindowInEachLanguage) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::g_bStartupDone = true;
    TMainWindow window;
    window.BuildMenus();
    window.show();
    const char* names[] = {"pl", "en", "uk"};
    for (int language : {2, 0, 1}) {
        SCOPED_TRACE(names[language]);
        SetLanguageId(language);
        shell::RefreshUI();
        QApplication::processEvents();
        QMenuBar* bar = window.menuBar();
        ASSERT_EQ(bar->actions().size(), 9);
        for (QAction* popup : bar->actions()) {
            const QRect place = bar->actionGeometry(popup);
            EXPECT_TRUE(place.isValid()) << popup->text().toStdString();
            EXPECT_LE(place.right(), bar->width() - 1) << popup->text().toStdString();
        }
        if (auto* extension = bar->findChild<QToolButton*>("qt_menubar_ext_button"))
            EXPECT_FALSE(extension->isVisible());
        KeepPicture(window.grab().toImage(), (std::string("menu_bar_") + names[language] + ".png").c_str());
    }
}

// The label of the online-tablebase levels names the service in the dialog's
// language when no service host is set.
TEST_F(FitTest, TheOptionsDialogNamesTheTablebaseInItsLanguage) {
    const std::pair<int, const char*> expected[] = {
        {0, "z internetowej bazy końcówek (default=1"},
        {1, "from the online tablebase (default=1"},
        {2, "з онлайн-бази ендшпілів (default=1"},
    };
    for (const auto& [language, text] : expected) {
        SetLanguageId(language);
        dialogs::TDialogModel model = dialogs::MakeOptionsDialog(uint64_t(16384) << 20);
        model.m_OnInit(model);
        EXPECT_NE(model.Text(988).find(text), std::string::npos) << model.Text(988);
        if (language != 1) EXPECT_EQ(model.Text(988).find("online tablebase"), std::string::npos);
    }
}

// The key a menu item shows, read as a key sequence: the part before a mouse
// alternative, the arrow words of the three languages as key names; empty
// when the hint names no key.
QKeySequence HintedKey(const std::string& label) {
    const size_t tab = label.find('\t');
    if (tab == std::string::npos) return {};
    QString hint = QString::fromStdString(label.substr(tab + 1));
    for (const char* alternative : {" or ", " lub ", " або "}) {
        const int at = hint.indexOf(QString::fromUtf8(alternative));
        if (at >= 0) hint = hint.left(at);
    }
    const std::pair<const char*, const char*> words[] = {
        {"Strzałka w prawo", "Right"}, {"Strzałka w lewo", "Left"}, {"стрілка вправо", "Right"},
        {"стрілка вліво", "Left"},     {"Стрілка вліво", "Left"},   {"Right arrow", "Right"},
        {"Left arrow", "Left"},        {"Ctrl Minus", "Ctrl+-"},    {"Ctrl Plus", "Ctrl++"},
    };
    for (const auto& [word, key] : words) hint.replace(QString::fromUtf8(word), QString::fromUtf8(key));
    hint.replace(" + ", "+");
    for (const char* mouse : {"lick", "mouse", "myszy", "миші", "лацн", "strzałk", "стрілк", "arrow"})
        if (hint.contains(QString::fromUtf8(mouse))) return {};
    return QKeySequence::fromString(hint, QKeySequence::PortableText);
}

// Every key that a menu item shows, in each language, is a key of the window
// that sends the item's command (or the accelerator id that stands for it).
TEST_F(FitTest, EveryKeyAMenuShowsSendsItsCommand) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::g_bStartupDone = true;
    TMainWindow window;
    window.BuildMenus();
    std::map<QKeySequence, int> owners;
    for (QAction* action : window.findChildren<QAction*>())
        for (const QKeySequence& key : action->shortcuts()) owners[key] = action->data().toInt();
    // The accelerator ids that stand for menu commands.
    const std::map<int, std::set<int>> aliases = {
        {132, {610}}, {133, {620}}, {156, {630}}, {154, {634}}, {155, {640}}, {147, {636}},
        {122, {637}}, {123, {638}}, {158, {653}}, {157, {673}}, {140, {655}}, {152, {655}},
        {141, {675}}, {164, {680}}, {159, {685}}, {160, {686}},
    };
    int keys = 0;
    for (int language = 0; language < 3; ++language)
        for (const shell::TCommandText& entry : shell::CommandTexts()) {
            if (entry.m_nMenu != 100) continue;
            const std::string label = shell::CommandLabel(entry, language);
            const QKeySequence key = HintedKey(label);
            if (key.isEmpty()) continue;
            ++keys;
            auto owner = owners.find(key);
            ASSERT_NE(owner, owners.end()) << label << " (language " << language << ")";
            const auto alias = aliases.find(entry.m_nId);
            EXPECT_TRUE(owner->second == entry.m_nId || (alias != aliases.end() && alias->second.count(owner->second)))
                << label << " (language " << language << ") sends " << owner->second;
        }
    EXPECT_GT(keys, 3 * 30);
    // The two that the report found dead, with the keys that work named.
    for (int language = 0; language < 3; ++language) {
        SetLanguageId(language);
        for (const shell::TCommandText& entry : shell::CommandTexts())
            if (entry.m_nMenu == 100 && (entry.m_nId == 145 || entry.m_nId == 146))
                EXPECT_EQ(HintedKey(shell::CommandLabel(entry, language)),
                          QKeySequence(Qt::CTRL | Qt::SHIFT | (entry.m_nId == 145 ? Qt::Key_Right : Qt::Key_Left)));
    }
}

// Help's commands open the manual and the readme of the start folder, else
// those the program ships among its own files; a file in neither place is
// named with both places.
TEST_F(FitTest, HelpCommandsNameTheFileTheyMiss) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::g_bStartupDone = true;
    TMainWindow window;
    window.BuildMenus();
    const std::string own = dir.File("own");
    std::filesystem::create_directories(own);
    shell::SetProgramDataFolder(own);
    for (const auto& [id, name] : {std::pair<int, const char*>{198, "help.png"}, {187, "readme.txt"}}) {
        prompt.m_Texts.clear();
        prompt.m_Captions.clear();
        window.Action(100, id)->trigger();
        ASSERT_EQ(prompt.m_Texts.size(), 1u) << name;
        EXPECT_EQ(prompt.m_Captions[0], "Error");
        EXPECT_EQ(prompt.m_Texts[0], "File not found:\n" + dir.File(name) + "\n" + own + "/" + name);
    }
    // The program's own files hold both; one in the start folder comes first.
    shell::SetProgramDataFolder(DefaultAssetsFolder().toStdString());
    for (const char* name : {"help.png", "readme.txt"})
        EXPECT_EQ(shell::FindHelpFile(name), DefaultAssetsFolder().toStdString() + "/" + name);
    WriteWholeFile(dir.File("readme.txt"), "mine");
    EXPECT_EQ(shell::FindHelpFile("readme.txt"), dir.File("readme.txt"));
    EXPECT_EQ(QImage(QString::fromStdString(shell::FindHelpFile("help.png"))).isNull(), false);
    shell::SetProgramDataFolder("");
}

// The buttons of the message boxes speak the user's language, as the texts
// of their questions do ("select 'No' to reject them" names them in each).
TEST_F(FitTest, MessageBoxButtonsSpeakTheUsersLanguage) {
    TQtUiServices services; // replaces the recording services while it lives
    platform::SetUiServices(&services);
    const std::pair<int, std::vector<QString>> cases[] = {
        {0, {"&Tak", "&Nie", "Anuluj"}},
        {1, {"&Yes", "&No", "Cancel"}},
        {2, {"&Так", "&Ні", "Скасувати"}},
    };
    for (const auto& [language, labels] : cases) {
        SetLanguageId(language);
        std::vector<QString> seen;
        QTimer::singleShot(0, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                    for (auto which : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                        seen.push_back(box->button(which) ? box->button(which)->text() : QString());
                    box->button(QMessageBox::No)->click();
                }
        });
        EXPECT_EQ(services.AskYesNoCancel("Question", "Save?"), platform::Answer::No) << language;
        EXPECT_EQ(seen, labels) << language;
    }
    platform::SetUiServices(&prompt);
}

// The smoke mode, started while another window holds the single-instance
// lock: the second-instance note goes to standard error and the picture is
// written; no box waits for anyone.
TEST_F(FitTest, TheSmokeModeOfASecondInstanceWritesItsPicture) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string runtime = dir.File("runtime");
    std::filesystem::create_directories(runtime);
    const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = oldRuntime ? oldRuntime : "";
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    platform::SingleInstanceLock first;
    first.Acquire(runtime + "/brenvolt-" + std::to_string(::getuid()) + ".lock");
    WriteWholeFile(dir.File("one.cp"), "UTF-8\n\n\n1 #2\n{\n\tFEN: k7/8/8/8/8/8/8/KR6\n}\n");
    const std::string picture = dir.File("smoke.png");
    const std::string folder = dir.Path();
    auto child = [&] {
        alarm(60); // a box that waits ends the child with a signal
        if (chdir(folder.c_str()) != 0) _exit(4);
        std::string program = "brenvolt-window", flag = "--smoke-png", file = picture, collection = "one.cp";
        char* argv[] = {program.data(), flag.data(), file.data(), collection.data(), nullptr};
        const int code = RunWindowProgram(4, argv);
        const bool written = QFileInfo(QString::fromStdString(picture)).size() > 0;
        std::fflush(nullptr);
        // The child's own folder goes with it: _exit runs no destructors.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        _exit(code == 0 && written ? 0 : 3);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "lichess");
    first.Release();
    if (oldRuntime)
        setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

// The set-up help fits its box in each language: no line is cut at the bottom.
TEST_F(FitTest, TheSetUpHelpFitsItsBoxInEachLanguage) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::g_bStartupDone = true;
    ASSERT_TRUE(shell::bSetupMode.load());
    TMainWindow window;
    const char* names[] = {"pl", "en", "uk"};
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(names[language]);
        SetLanguageId(language);
        const QImage image = Paint(window);
        KeepPicture(image, (std::string("setup_help_") + names[language] + ".png").c_str());
        // The rows just above the box's lower frame hold nothing but the box's colour.
        const QRgb box = qRgb(195, 227, 235);
        int ink = 0;
        for (int y = 442; y <= 444; ++y)
            for (int x = 440; x < 605; ++x)
                if (image.pixel(x, y) != box) ++ink;
        EXPECT_EQ(ink, 0);
    }
}

// The description lies between the stipulation arrows and the next-problem
// arrow, however long it is and however short the title.
TEST_F(FitTest, ALongDescriptionKeepsOffTheArrows) {
    OpenFolderFile("long.cp", "UTF-8\n\n\n4 #1\n{\n\tDescription: dawson:445 shortest=yes | Dawson, Thomas Rayner | "
                              "The Fairy Chess Review, with more words than the strip can hold\n"
                              "\tFEN: bbk5/n1r1B1P1/PPPKPPp1/pppPrp2/p2pp3/8/8/8\n}\n");
    shell::g_bStartupDone = true;
    shell::bSetupMode = false;
    TMainWindow window;
    const QImage image = Paint(window);
    KeepPicture(image, "description_beside_arrows.png");
    const QRect arrows = window.View()->Rects().m_StipulationArrows;
    ASSERT_TRUE(arrows.isValid());
    // The arrows and the next-problem arrow are drawn as they are: nothing over them.
    const QImage up = Bitmap(397)->convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < up.height(); ++y)
        for (int x = 0; x < up.width(); ++x)
            ASSERT_EQ(image.pixel(arrows.left() + x, y), up.pixel(x, y)) << x << "," << y;
    const QImage next = Bitmap(364)->convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < next.height(); ++y)
        for (int x = 0; x < next.width(); ++x)
            ASSERT_EQ(image.pixel(599 + x, y), next.pixel(x, y)) << x << "," << y;
    // Some of the description is drawn, shortened.
    int ink = 0;
    for (int x = arrows.right() + 1; x < 599; ++x)
        for (int y = 5; y < 25; ++y)
            if (qGray(image.pixel(x, y)) < 128) ++ink;
    EXPECT_GT(ink, 200);
}

// Descriptions of glyphs wider than the usual letter (separator lines, digits,
// a long text with a web address) open, paint shortened and can be edited:
// the window paints them every time instead of hanging in the fit.
TEST_F(FitTest, WideDescriptionsOpenPaintAndEdit) {
    std::string longText;
    while (longText.size() < 1200) longText += "Wide WWW letters and digits 0123456789 ";
    longText += "see https://www.example.org/problems?id=1240";
    std::string dashes;
    for (int i = 0; i < 120; ++i) dashes += "\xE2\x80\x94";
    const std::string descriptions[] = {std::string(200, '='), dashes, std::string(150, '#'),
                                        std::string(600, '7'), std::string(80, 'W'), longText};
    int n = 0;
    for (const std::string& description : descriptions) {
        SCOPED_TRACE(n);
        OpenFolderFile("wide" + std::to_string(n) + ".cp",
                       "UTF-8\n\n\n1 #2\n{\n\tDescription: " + description + "\n\tFEN: k7/8/8/8/8/8/8/KR6\n}\n");
        shell::g_bStartupDone = true;
        shell::bSetupMode = false;
        TMainWindow window;
        window.show();
        const QImage opened = Paint(window);
        if (n == 1) KeepPicture(opened, "wide_description.png");
        int ink = 0;
        for (int x = 100; x < 599; ++x)
            for (int y = 5; y < 25; ++y)
                if (qGray(opened.pixel(x, y)) < 128) ++ink;
        EXPECT_GT(ink, 50);
        // Typed into the box and committed, the next wide text paints too.
        shell::ShowDescriptionEdit();
        auto* edit = window.View()->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        const QString typed = QString::fromStdString(descriptions[(n + 1) % std::size(descriptions)]);
        edit->setText(typed);
        emit edit->textEdited(typed);
        shell::CloseDescriptionEdit(false);
        EXPECT_EQ(shell::CurrentProblem()->m_sDescription, typed.toStdWString());
        Paint(window);
        ++n;
    }
}

// The About window opens over the program's window, wherever that is.
TEST_F(FitTest, TheAboutWindowOpensOverTheProgramsWindow) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::g_bStartupDone = true;
    TMainWindow window;
    window.move(400, 300);
    window.show();
    QCoreApplication::processEvents();
    ShowAboutWindow();
    QCoreApplication::processEvents();
    QWidget* about = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != &window && top->isVisible() && top->windowTitle().toStdString() == dialogs::AboutCaption())
            about = top;
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(window.frameGeometry().contains(about->frameGeometry().center()))
        << about->x() << "," << about->y() << " over " << window.x() << "," << window.y();
    about->close();
    QCoreApplication::processEvents();
}

// The register counter ("1.0k") is drawn whole, below the start button and
// inside the window.
TEST_F(FitTest, TheRegisterCounterIsDrawnWholeBelowTheStartButton) {
    shell::LoadFirstCollection(dir.File("missing.cp"));
    shell::g_bStartupDone = true;
    shell::bSetupMode = false;
    TChessProblem* problem = shell::CurrentProblem();
    ASSERT_NE(problem, nullptr);
    problem->m_TempRegister.SetCapacity(1 << 12, false);
    ASSERT_GE(FillRookAndKnightPositions(problem->m_TempRegister, 1000, 5), 950u);
    TMainWindow window;
    const QImage image = Paint(window);
    KeepPicture(image, "register_counter.png");
    // The counter's place lies below the button and inside the window, and its green ink is there.
    const QRect tip = window.View()->Rects().m_RegisterCounter;
    EXPECT_FALSE(tip.intersects(QRect(0, 463, 51, 39)));
    int ink = 0;
    for (int y = 502; y < image.height(); ++y)
        for (int x = 0; x < 100; ++x) {
            const QRgb p = image.pixel(x, y);
            if (qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 40) ++ink;
        }
    EXPECT_GT(ink, 15);
    EXPECT_GE(tip.top(), 502);
    EXPECT_LE(tip.bottom(), image.height() - 1);
}

// Undo of a paste puts the men count of the position information line back.
TEST_F(FitTest, UndoBringsThePositionInformationUpToDate) {
    shell::LoadFirstCollection(dir.File("missing.cp")); // kings e1 and e8
    shell::g_bStartupDone = true;
    TMainWindow window;
    window.BuildMenus();
    platform::Ui().SetClipboardText("k7/8/8/8/8/8/8/KR6 w - - 0 1");
    shell::PasteFromClipboard(*shell::CurrentProblem(), false);
    EXPECT_EQ(shell::GetStatusText(), "2+1");
    shell::DispatchCommand(208); // Ctrl+Z
    EXPECT_EQ(shell::CurrentProblem()->GetStartBoard()->m_aBoard[4], WHITE | KING);
    EXPECT_EQ(shell::GetStatusText(), "1+1");
    shell::DispatchCommand(209); // Ctrl+Y
    EXPECT_EQ(shell::GetStatusText(), "2+1");
    KeepPicture(Paint(window), "position_count_after_redo.png");
}

// The description's edit box covers the description's whole room and the
// strip leaves that room to it: no older text shows beside or behind it.
TEST_F(FitTest, TheDescriptionEditorShowsOnlyTheTextBeingTyped) {
    OpenFolderFile("one.cp", "UTF-8\n\n\n1 #2\n{\n\tDescription: An old description of some length\n"
                             "\tFEN: k7/8/8/8/8/8/8/KR6\n}\n");
    shell::g_bStartupDone = true;
    shell::bSetupMode = false;
    TMainWindow window;
    window.show();
    Paint(window);
    shell::ShowDescriptionEdit();
    auto* edit = window.View()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setText("New");
    emit edit->textEdited("New");
    EXPECT_EQ(shell::CurrentProblem()->m_sDescription, L"New");
    const QImage withBox = Paint(window);
    KeepPicture(withBox, "description_editor.png");
    const QRect range = window.View()->Rects().m_DescriptionRange;
    ASSERT_TRUE(range.isValid());
    EXPECT_LE(edit->geometry().left(), range.left());
    EXPECT_GE(edit->geometry().right(), range.right());
    // The view's own paint, without the box: nothing in the description's room.
    QImage bare(window.View()->size(), QImage::Format_RGB32);
    window.View()->render(&bare, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    for (int x = range.left(); x <= range.right(); ++x)
        for (int y = 0; y < 30; ++y)
            ASSERT_EQ(bare.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    shell::CloseDescriptionEdit(false);
    EXPECT_EQ(shell::CurrentProblem()->m_sDescription, L"New");
}

// No ink of a tab's name on or beside the tab's sides: only the frame's colour and white.
bool TabSidesAreClear(const QImage& image, const QRect& tab) {
    const QRgb frames[] = {qRgb(62, 176, 247), qRgb(160, 174, 184), qRgb(255, 255, 255)};
    for (int x : {tab.left(), tab.left() + 1, tab.right() - 1, tab.right()})
        for (int y = tab.top() + 1; y < tab.bottom(); ++y)
            if (std::find(std::begin(frames), std::end(frames), image.pixel(x, y)) == std::end(frames)) return false;
    return true;
}

// With a tablebase answer for the shown position the palette gives way to the
// two tabs; their names are drawn whole inside them.
TEST_F(FitTest, TheTabsOfAnAnsweredPositionShowTheirWholeNames) {
    OpenFolderFile("one.cp", "UTF-8\n\n\n1 #2\n{\n\tFEN: k7/8/8/8/8/8/8/KR6\n}\n");
    shell::g_bStartupDone = true;
    shell::bSetupMode = false;
    std::string fen = GetFENString(*shell::GetShownBoard(), false);
    for (char& c : fen)
        if (c == ' ') c = '_';
    TLiChessResult answer;
    ParseTablebaseReply("{\"wdl\":1,\"dtm\":3,\"moves\":[{\"uci\":\"b1b8\",\"wdl\":-1,\"dtm\":-2},"
                        "{\"uci\":\"b1b2\",\"wdl\":-1,\"dtm\":-20}]}",
                        answer);
    ASSERT_EQ(answer.m_nMoveCount, 2);
    platform::WriteFileAtomically(dir.File("c.lichess"), EncodeLiChessCacheRecord(fen, answer));
    ClearLiChessCache();
    ASSERT_TRUE(ReadLiChessCacheFile(dir.File("c.lichess"), true));
    TMainWindow window;
    const char* names[] = {"pl", "en", "uk"};
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(names[language]);
        SetLanguageId(language);
        for (bool details : {false, true}) {
            shell::g_bDetailsTabSelected = details;
            const QImage image = Paint(window);
            EXPECT_TRUE(shell::g_PaintedTargets.m_bTabsShown);
            KeepPicture(image, (std::string("tabs_") + names[language] + (details ? "_details" : "") + ".png").c_str());
            for (const QRect& tab : {QRect(430, 30, 96, 54), QRect(527, 30, 95, 54)})
                EXPECT_TRUE(TabSidesAreClear(image, tab)) << tab.left();
        }
    }
    shell::g_bDetailsTabSelected = false;
    ClearLiChessCache();
}

// A position the global register holds gets the two tabs; while the register
// list is busy (a load or a generation) the window does not ask it.
TEST_F(FitTest, TheRegisterIsNotAskedWhileTheListIsBusy) {
    TRegisterFolder folder;
    // No online look-up: its answer would give the tabs as well.
    const int16_t levels = LichessLevels.load();
    LichessLevels = -1;
    TGlobalRegister queen(2); // king and queen against king
    WriteBytes(queen.GetRegisterFileName(0, false, false),
               PlainRegisterData(queen.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, 5));
    OpenFolderFile("one.cp", "UTF-8\n\n\n1 #2\n{\n\tFEN: 8/8/8/4k3/8/8/8/3Q3K\n}\n");
    shell::g_bStartupDone = true;
    shell::bSetupMode = false;
    ClearLiChessCache();
    TMainWindow window;
    Paint(window);
    EXPECT_TRUE(shell::g_PaintedTargets.m_bTabsShown);
    SetGenerationInProgress(true, "KQk");
    ASSERT_TRUE(IsRegisterListBusy());
    Paint(window);
    EXPECT_FALSE(shell::g_PaintedTargets.m_bTabsShown);
    SetGenerationInProgress(false, "KQk");
    Paint(window);
    EXPECT_TRUE(shell::g_PaintedTargets.m_bTabsShown);
    LichessLevels = levels;
}

} // namespace app_window_window_fit_test
