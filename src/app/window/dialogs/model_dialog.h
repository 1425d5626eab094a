// The Qt face of a dialog model: the widgets are made from the model's
// layout, every command and text change goes to the model's handlers, and the
// model's state is shown again after each of them. Places are the layout's
// dialog units, stretched across where a text of the current language needs
// more room, so that no text is cut off.
#pragma once
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "app/dialogs/dialog_model.h"

class QButtonGroup;

namespace window {

class TModelDialog : public QDialog {
  public:
    TModelDialog(dialogs::TDialogModel& model, QWidget* parent);
    ~TModelDialog() override;

    QWidget* Control(int id) const;
    // The ids of the controls whose text (trailing blanks left out) does not fit.
    std::vector<int> CutOffControls() const;

    // Model -> widgets and widgets -> model.
    void ShowModel();
    void ReadModel();
    // Escape and the close box: the model's Cancel command.
    void reject() override;

  protected:
    // The help tips of the controls: wrapped and kept up long enough to be read.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build();
    void OnCommand(int id);

    dialogs::TDialogModel& m_Model;
    std::map<int, QWidget*> m_Widgets;
    std::vector<QButtonGroup*> m_RadioGroups;
    bool m_bSyncing = false;
};

// Help tips are at most this wide (longer lines wrap) and stay up this long.
constexpr int kHelpTipMaxWidth = 750;
constexpr int kHelpTipShowMs = 32000;
// The help text as tooltip markup: line breaks kept, wrapped at the maximum width.
QString HelpTipMarkup(const QString& help, const QFontMetrics& metrics);

// Shows the dialog modally over the main window, from any thread (a solving
// thread waits while the window thread shows it); returns its result.
int RunModelDialog(dialogs::TDialogModel& model);
// The filled dialog drawn offscreen (for pictures of the dialogs); the cut-off
// controls are returned too.
QImage GrabModelDialog(dialogs::TDialogModel& model, std::vector<int>* cutOff = nullptr);

// The about window (its own painting and links); falls back to a box.
void ShowAboutWindow();
QImage GrabAboutWindow();

// Installs the dialog runner and the about window.
void InstallModelDialogs();

} // namespace window
