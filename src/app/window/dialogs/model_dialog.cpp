#include "app/window/dialogs/model_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QHelpEvent>
#include <QToolTip>
#include <QButtonGroup>
#include <algorithm>
#include <cmath>

#include "app/dialogs/dialog_commands.h"
#include "app/dialogs/small_dialogs.h"
#include "app/shell/about_text.h"
#include "app/window/bitmaps.h"
#include "app/window/main_window.h"
#include "app/window/qt_services.h"

namespace window {

namespace {

using dialogs::TControlKind;

// Pixels per dialog unit, across and down, before any stretching.
constexpr double kUnitX = 1.5;
constexpr double kUnitY = 1.85;

QString DialogText(const std::string& text) { return QString::fromStdString(text); }

// The widget property that holds a control's help text.
constexpr const char* kHelpProperty = "brenvoltHelp";

// The text as it shows: the trailing blanks and the mnemonic marks left out.
QString ShownText(const std::string& text, TControlKind kind) {
    QString shown = QString::fromStdString(text);
    while (!shown.isEmpty() && shown.back() == ' ') shown.chop(1);
    if (kind != TControlKind::Label && kind != TControlKind::Edit) {
        QString plain;
        for (int i = 0; i < shown.size(); ++i) {
            if (shown[i] == '&' && i + 1 < shown.size()) ++i;
            plain += shown[i];
        }
        shown = plain;
    }
    return shown;
}

// The room a control needs besides its text (box, padding).
int ControlExtra(TControlKind kind) {
    switch (kind) {
    case TControlKind::CheckBox:
    case TControlKind::Radio: return 24;
    case TControlKind::Button:
    case TControlKind::DefaultButton: return 16;
    default: return 2;
    }
}

bool HasFixedText(TControlKind kind) {
    return kind == TControlKind::Label || kind == TControlKind::CheckBox || kind == TControlKind::Radio ||
           kind == TControlKind::Button || kind == TControlKind::DefaultButton || kind == TControlKind::GroupBox;
}

} // namespace

TModelDialog::TModelDialog(dialogs::TDialogModel& model, QWidget* parent) : QDialog(parent), m_Model(model) {
    setModal(true);
    m_Model.Init();
    m_Model.m_Refresh = [this] {
        ShowModel();
        QCoreApplication::processEvents();
    };
    Build();
    ShowModel();
}

TModelDialog::~TModelDialog() { m_Model.m_Refresh = nullptr; }

QString HelpTipMarkup(const QString& help, const QFontMetrics& metrics) {
    const QStringList lines = help.split('\n');
    int widest = 0;
    QStringList escaped;
    for (const QString& line : lines) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
        escaped << line.toHtmlEscaped();
    }
    const QString body = escaped.join("<br>");
    // A table of a fixed width is what makes the rich-text label wrap there.
    if (widest > kHelpTipMaxWidth)
        return QString("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(kHelpTipMaxWidth).arg(body);
    return "<p style=\"white-space:pre\">" + body + "</p>";
}

bool TModelDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const QString help = watched->property(kHelpProperty).toString();
        if (widget && !help.isEmpty()) {
            const auto* helpEvent = static_cast<QHelpEvent*>(event);
            QToolTip::showText(helpEvent->globalPos(), HelpTipMarkup(help, QFontMetrics(QToolTip::font())), widget,
                               QRect(), kHelpTipShowMs);
            return true;
        }
    }
    // A field losing focus needs no new tip: the tip is shown from the control's own events, which focus does not disturb.
    return QDialog::eventFilter(watched, event);
}

QWidget* TModelDialog::Control(int id) const {
    auto it = m_Widgets.find(id);
    return it == m_Widgets.end() ? nullptr : it->second;
}

void TModelDialog::Build() {
    const QFontMetrics metrics(font());
    // Across, the whole dialog is stretched as much as its widest text needs.
    double unitX = kUnitX;
    for (const dialogs::TControlPlace& place : m_Model.m_Layout) {
        if (!HasFixedText(place.m_Kind) || place.m_bMultiLine || place.m_nWidth <= 0) continue;
        const QString text = ShownText(m_Model.Text(place.m_nId), place.m_Kind);
        if (text.isEmpty()) continue;
        const int needed = metrics.horizontalAdvance(text) + ControlExtra(place.m_Kind);
        unitX = std::max(unitX, double(needed) / place.m_nWidth);
    }
    unitX = std::ceil(unitX * 20.0) / 20.0;
    std::map<int, QButtonGroup*> groups;
    for (const dialogs::TControlPlace& place : m_Model.m_Layout) {
        QWidget* widget = nullptr;
        switch (place.m_Kind) {
        case TControlKind::Label: {
            auto* label = new QLabel(this);
            label->setWordWrap(place.m_bMultiLine);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
        case TControlKind::Edit: widget = new QLineEdit(this); break;
        case TControlKind::CheckBox: widget = new QCheckBox(this); break;
        case TControlKind::Radio: {
            auto* radio = new QRadioButton(this);
            QButtonGroup*& group = groups[place.m_nGroup];
            if (!group) {
                group = new QButtonGroup(this);
                m_RadioGroups.push_back(group);
            }
            group->addButton(radio);
            widget = radio;
            break;
        }
        case TControlKind::Button:
        case TControlKind::DefaultButton: {
            auto* button = new QPushButton(this);
            button->setAutoDefault(false);
            button->setDefault(place.m_Kind == TControlKind::DefaultButton);
            const int id = place.m_nId;
            connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
            widget = button;
            break;
        }
        case TControlKind::Combo: {
            auto* combo = new QComboBox(this);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            widget = combo;
            break;
        }
        case TControlKind::GroupBox: widget = new QGroupBox(this); break;
        }
        const int x = int(std::lround(place.m_nX * unitX)), y = int(std::lround(place.m_nY * kUnitY));
        const int w = int(std::lround(place.m_nWidth * unitX)), h = int(std::lround(place.m_nHeight * kUnitY));
        widget->setGeometry(x, y, w, h);
        if (place.m_Kind == TControlKind::GroupBox) widget->lower();
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            const int id = place.m_nId;
            connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
                if (m_bSyncing) return;
                ReadModel();
                m_Model.TextChanged(id, text.toStdString());
                ShowModel();
            });
        }
        m_Widgets[place.m_nId] = widget;
    }
    setFixedSize(int(std::lround(m_Model.m_nWidth * unitX)), int(std::lround(m_Model.m_nHeight * kUnitY)));
}

void TModelDialog::ShowModel() {
    m_bSyncing = true;
    // The model may leave a whole group unchecked, which an exclusive group refuses.
    for (QButtonGroup* group : m_RadioGroups) group->setExclusive(false);
    setWindowTitle(DialogText(m_Model.m_sCaption));
    for (const dialogs::TControlPlace& place : m_Model.m_Layout) {
        QWidget* widget = Control(place.m_nId);
        if (!widget) continue;
        const dialogs::TControlState& state = m_Model[place.m_nId];
        const QString text = DialogText(state.m_sText);
        widget->setEnabled(m_Model.Enabled(place.m_nId));
        if (!state.m_sHelp.empty() && widget->property(kHelpProperty).toString() != DialogText(state.m_sHelp)) {
            // A plain tooltip neither wraps nor stays up long enough for these texts: the filter shows them.
            widget->setProperty(kHelpProperty, DialogText(state.m_sHelp));
            widget->installEventFilter(this);
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(text);
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (edit->text() != text) edit->setText(text);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setText(text);
            if (button->isCheckable()) button->setChecked(state.m_bChecked);
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            QStringList items;
            for (const std::string& item : state.m_Items) items << DialogText(item);
            QStringList current;
            for (int i = 0; i < combo->count(); ++i) current << combo->itemText(i);
            if (items != current) {
                combo->clear();
                combo->addItems(items);
            }
            if (state.m_nSelected >= 0 && state.m_nSelected < combo->count())
                combo->setCurrentIndex(state.m_nSelected);
            else {
                combo->setCurrentIndex(-1);
                combo->setEditText(text);
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            group->setTitle(text);
        }
    }
    for (QButtonGroup* group : m_RadioGroups) group->setExclusive(true);
    m_bSyncing = false;
}

void TModelDialog::ReadModel() {
    for (const dialogs::TControlPlace& place : m_Model.m_Layout) {
        QWidget* widget = Control(place.m_nId);
        dialogs::TControlState& state = m_Model[place.m_nId];
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            state.m_sText = edit->text().toStdString();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (button->isCheckable()) state.m_bChecked = button->isChecked();
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            state.m_sText = combo->currentText().toStdString();
            const int index = combo->currentIndex();
            state.m_nSelected = index >= 0 && combo->itemText(index) == combo->currentText() ? index : -1;
        }
    }
}

void TModelDialog::OnCommand(int id) {
    ReadModel();
    m_Model.Command(id);
    ShowModel();
    if (m_Model.Ended()) done(m_Model.Result());
}

void TModelDialog::reject() { OnCommand(dialogs::kDialogCancel); }

std::vector<int> TModelDialog::CutOffControls() const {
    std::vector<int> cut;
    for (const dialogs::TControlPlace& place : m_Model.m_Layout) {
        QWidget* widget = Control(place.m_nId);
        if (!widget || !HasFixedText(place.m_Kind) || place.m_Kind == TControlKind::GroupBox) continue;
        const QString text = ShownText(m_Model.Text(place.m_nId), place.m_Kind);
        if (text.isEmpty()) continue;
        const QFontMetrics metrics(widget->font());
        bool fits;
        if (place.m_bMultiLine) {
            const QRect needed = metrics.boundingRect(QRect(0, 0, widget->width(), 100000),
                                                      Qt::TextWordWrap | Qt::AlignLeft, text);
            fits = needed.height() <= widget->height() && needed.width() <= widget->width();
        } else {
            int widest = 0;
            for (const QString& line : text.split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
            const int lines = int(text.count('\n')) + 1;
            fits = widest + ControlExtra(place.m_Kind) <= widget->width() + 1 &&
                   (lines == 1 || lines * metrics.lineSpacing() <= widget->height());
        }
        const QRect inside = rect();
        if (!fits || !inside.contains(widget->geometry())) cut.push_back(place.m_nId);
    }
    return cut;
}

int RunModelDialog(dialogs::TDialogModel& model) {
    int result = dialogs::kDialogCancel;
    RunOnWindowThread([&] {
        TModelDialog dialog(model, MainWindow());
        result = RunModal([&] { return dialog.exec(); });
        if (result != dialogs::kDialogOk && !model.Ended()) result = dialogs::kDialogCancel;
    });
    return result;
}

QImage GrabModelDialog(dialogs::TDialogModel& model, std::vector<int>* cutOff) {
    TModelDialog dialog(model, nullptr);
    dialog.setAttribute(Qt::WA_DontShowOnScreen);
    dialog.show();
    QCoreApplication::processEvents();
    if (cutOff) *cutOff = dialog.CutOffControls();
    QImage image = dialog.grab().toImage();
    dialog.hide();
    return image;
}

// ------------------------------------------------------------ about window

namespace {

const QRect kAboutTextBox(QPoint(340, 10), QPoint(645, 519));

class TAboutWindow : public QWidget {
  public:
    explicit TAboutWindow(QWidget* owner) : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QString::fromStdString(dialogs::AboutCaption()));
        setFixedSize(660, 520);
        setMouseTracking(true);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor fill(173, 216, 230);
        painter.fillRect(rect(), fill);
        const std::string text = shell::GetAboutText();
        const std::vector<std::string> segments = dialogs::SplitAboutText(text);
        const QFontMetrics metrics(font());
        const dialogs::TAboutRect box{kAboutTextBox.left(), kAboutTextBox.top(), kAboutTextBox.right() + 1,
                                      kAboutTextBox.bottom() + 1};
        const auto measure = [&metrics](const std::string& segment, int wrapWidth, int& width, int& height) {
            const QRect r = metrics.boundingRect(QRect(0, 0, wrapWidth, 100000), Qt::TextWordWrap,
                                                 QString::fromStdString(segment));
            width = r.width();
            height = r.height();
        };
        const std::vector<dialogs::TAboutRect> rects =
            dialogs::LayoutAboutSegments(measure, metrics.boundingRect("I").height(), box, segments);
        painter.setPen(QColor(96, 96, 255));
        painter.drawText(kAboutTextBox, Qt::TextWordWrap, QString::fromStdString(text));
        std::vector<dialogs::TAboutLink> links;
        for (size_t i = 0; i < segments.size(); ++i) {
            if (!dialogs::IsAboutLink(segments[i])) continue;
            const dialogs::TAboutRect& r = rects[i];
            const QRect area(QPoint(r.m_nLeft, r.m_nTop), QPoint(r.m_nRight - 1, r.m_nBottom - 1));
            painter.fillRect(area, fill);
            painter.setPen(QColor(0, 0, 255));
            painter.drawText(area, Qt::TextWordWrap, QString::fromStdString(segments[i]));
            painter.drawLine(r.m_nLeft, r.m_nBottom, r.m_nRight, r.m_nBottom);
            links.push_back({r, segments[i]});
        }
        if (const QImage* picture = Bitmap(399))
            painter.drawImage(QPoint(0, 0), *picture);
        else
            painter.fillRect(QRect(0, 0, 332, 480), QColor(40, 60, 90));
        const QString prefix = "Image by ";
        const QString name = QString::fromUtf8(dialogs::kAboutCreditName);
        const int baseline = 450 + metrics.ascent();
        // The credit lies over the picture's light board: on a band of the picture's dark
        // blue, white stays readable.
        painter.fillRect(QRect(146, 448, metrics.horizontalAdvance(prefix + name) + 8, metrics.height() + 5),
                         QColor(40, 60, 90));
        painter.setPen(Qt::white);
        painter.drawText(150, baseline, prefix + name);
        const int nameLeft = 150 + metrics.horizontalAdvance(prefix);
        const int nameRight = 150 + metrics.horizontalAdvance(prefix + name);
        painter.drawLine(nameLeft, 450 + metrics.height(), nameRight, 450 + metrics.height());
        dialogs::AboutLinks().Set(std::move(links),
                                  dialogs::TAboutRect{nameLeft, 450, nameRight, 450 + metrics.height() + 1});
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const bool over = dialogs::AboutLinks().IsOverLink(int(event->position().x()), int(event->position().y()));
        if (over != m_bHover) {
            m_bHover = over;
            setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton)
            dialogs::AboutLinks().OpenLinkAt(int(event->position().x()), int(event->position().y()));
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape)
            close();
        else
            QWidget::keyPressEvent(event);
    }

  private:
    bool m_bHover = false;
};

} // namespace

void ShowAboutWindow() {
    RunOnWindowThread([] {
        QWidget* owner = MainWindow();
        auto* about = new TAboutWindow(owner);
        // A window of its own is placed where the system likes (a corner, without a window
        // manager): it opens centred over the program's window, as its boxes do.
        if (owner && owner->isVisible())
            about->move(owner->frameGeometry().center() - QPoint(about->width() / 2, about->height() / 2));
        about->show();
    });
}

QImage GrabAboutWindow() {
    TAboutWindow about(nullptr);
    about.setAttribute(Qt::WA_DeleteOnClose, false);
    about.setAttribute(Qt::WA_DontShowOnScreen);
    about.show();
    QCoreApplication::processEvents();
    QImage image = about.grab().toImage();
    about.hide();
    return image;
}

void InstallModelDialogs() {
    dialogs::SetDialogRunner([](dialogs::TDialogModel& model) { return RunModelDialog(model); });
    dialogs::SetAboutWindowOpener(&ShowAboutWindow);
}

} // namespace window
