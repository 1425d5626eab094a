#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>

#include "app/dialogs/find_problems.h"
#include "app/dialogs/heuristics_dialog.h"
#include "app/dialogs/options_dialog.h"
#include "app/dialogs/small_dialogs.h"
#include "app/window/dialogs/model_dialog.h"
#include "chess/board/board.h"
#include "chess/board/fen.h"
#include "chess/board/texts.h"
#include "problems/problem.h"
#include "support/offscreen_application.h"
#include "support/problem_test_helpers.h"

namespace app_window_dialogs_dialog_pictures_test {

// Every dialog in each language, drawn offscreen and kept as a picture
// beside the build; no text may be cut off (trailing blanks aside).
TEST(DialogPictures, EveryDialogInThreeLanguagesShowsItsWholeTexts) {
    OffscreenApplication();
    ThreadSettingsScope threads{1, 1};
    TChessProblem problem;
    problem.m_ResultRegister.m_bNoFiles = 1;
    bool castling = false, enPassant = false;
    ASSERT_TRUE(SetFromFEN(*problem.m_pBoard, "4k3/8/8/8/8/8/8/4K2R w - - 0 1", castling, enPassant));
    problem.m_pBoard->m_nPlies = problem.m_pBoard->m_nRootPlies = 9;
    problem.m_pBoard->m_pProblem = &problem;
    dialogs::THeuristicsRequest request;
    request.m_pNode = problem.m_pBoard;
    QDir().mkpath("window_artefacts");
    const char* const languages[] = {"pl", "en", "uk"};
    std::map<std::string, std::vector<std::string>> captions;
    for (int language = 0; language < 3; ++language) {
        SetLanguageId(language);
        const std::pair<const char*, dialogs::TDialogModel> models[] = {
            {"options", dialogs::MakeOptionsDialog(uint64_t(16384) << 20)},
            {"find", dialogs::MakeFindDialog()},
            {"sort_indications", dialogs::MakeSortIndicationsDialog(problem.m_pBoard)},
            {"save_register", dialogs::MakeSaveTmpRegisterDialog()},
            {"heuristics", dialogs::MakeHeuristicsDialog(request)},
        };
        for (auto [name, model] : models) {
            SCOPED_TRACE(std::string(name) + " " + languages[language]);
            std::vector<int> cut;
            const QImage image = window::GrabModelDialog(model, &cut);
            EXPECT_FALSE(image.isNull());
            EXPECT_TRUE(cut.empty()) << "cut off: " << ::testing::PrintToString(cut);
            image.save(QString("window_artefacts/dialog_%1_%2.png").arg(name, languages[language]));
            captions[name].push_back(model.m_sCaption);
            // The heuristics and sort-indications dialogs keep English labels.
            if (std::string(name) == "heuristics")
                EXPECT_EQ(model.Text(1020), "Don't let bl.king out of the edge");
            if (std::string(name) == "sort_indications") EXPECT_EQ(model.m_sCaption, "Sort indications");
        }
        const QImage about = window::GrabAboutWindow();
        EXPECT_EQ(about.width(), 660);
        // The credit under the picture is white on a dark band: readable over the light board.
        EXPECT_LT(qGray(about.pixel(148, 450)), 100);
        int white = 0;
        for (int y = 450; y < 466; ++y)
            for (int x = 150; x < 320; ++x)
                if (qGray(about.pixel(x, y)) > 230) ++white;
        EXPECT_GT(white, 30);
        about.save(QString("window_artefacts/dialog_about_%1.png").arg(languages[language]));
    }
    SetLanguageId(1);
    // Only the caption of the heuristics dialog follows the language.
    EXPECT_EQ(captions["heuristics"],
              (std::vector<std::string>{"Wybór heurystyk", "Selection of heuristics", "Вибір евристики "}));
    EXPECT_EQ(captions["options"][2], "Параметри");
}

// The widgets follow the model both ways: a typed text reaches its handler,
// a button ends the dialog as the model says, Escape is the Cancel command.
TEST(ModelDialogBinding, TypedTextsButtonsAndEscape) {
    OffscreenApplication();
    SetLanguageId(1);
    dialogs::TDialogModel options = dialogs::MakeOptionsDialog(uint64_t(16384) << 20);
    {
        window::TModelDialog dialog(options, nullptr);
        auto* ratio = qobject_cast<QLineEdit*>(dialog.Control(951));
        ASSERT_NE(ratio, nullptr);
        ratio->setText("5");
        emit ratio->textEdited("5");
        EXPECT_EQ(qobject_cast<QLabel*>(dialog.Control(952))->text(), "819 MB");
        // Radio buttons of a group exclude each other on the widgets too.
        auto* no = qobject_cast<QRadioButton*>(dialog.Control(982));
        auto* yes = qobject_cast<QRadioButton*>(dialog.Control(983));
        no->click();
        EXPECT_TRUE(no->isChecked());
        EXPECT_FALSE(yes->isChecked());
        dialog.reject(); // Escape
        EXPECT_TRUE(options.Ended());
        EXPECT_EQ(options.Result(), dialogs::kDialogCancel);
    }
    dialogs::TDialogModel save = dialogs::MakeSaveTmpRegisterDialog();
    window::TModelDialog dialog(save, nullptr);
    qobject_cast<QLineEdit*>(dialog.Control(dialogs::kSaveSizeEdit))->setText("48");
    qobject_cast<QPushButton*>(dialog.Control(1))->click();
    EXPECT_EQ(dialog.result(), dialogs::kDialogOk);
    EXPECT_EQ(dialogs::LastSaveRegisterSettings().m_nSizeMiB, 48);
}

// A control's help shows as a tip that wraps at the maximum width: the
// scheduler field's help has a line of some 500 characters.
TEST(ModelDialogHelpTips, LongHelpWrapsAtTheMaximumWidth) {
    OffscreenApplication();
    SetLanguageId(1);
    dialogs::TDialogModel options = dialogs::MakeOptionsDialog(uint64_t(16384) << 20);
    window::TModelDialog dialog(options, nullptr);
    dialog.show();
    QWidget* field = dialog.Control(925);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->toolTip().isEmpty()) << "the plain tooltip would neither wrap nor stay up";
    const QPoint at = field->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, field->mapToGlobal(at));
    QApplication::sendEvent(field, &help);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains("scheduler"));
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "qtooltip_label" && w->isVisible()) tip = w;
    ASSERT_NE(tip, nullptr);
    const int lineHeight = QFontMetrics(QToolTip::font()).height();
    EXPECT_LE(tip->width(), window::kHelpTipMaxWidth + 2 * lineHeight);
    EXPECT_GT(tip->height(), 3 * lineHeight) << "the long line wraps";
    QToolTip::hideText();
    // A short text keeps its own width and its line breaks.
    const QString shortTip = window::HelpTipMarkup("one\ntwo", QFontMetrics(QToolTip::font()));
    EXPECT_FALSE(shortTip.contains("<table"));
    EXPECT_TRUE(shortTip.contains("one<br>two"));
}

} // namespace app_window_dialogs_dialog_pictures_test
