#include "app/window/editor_boxes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>

#include "app/shell/window_state.h"
#include "app/window/main_window.h"

namespace window {

namespace {

QString ToQt(const std::wstring& text) { return QString::fromStdWString(text); }

} // namespace

TEditorBoxes::TEditorBoxes(TBoardView* view) : QObject(view), m_pView(view) { shell::SetEditorWidgets(this); }

// The widgets are the view's children and go with it.
TEditorBoxes::~TEditorBoxes() { shell::SetEditorWidgets(nullptr); }

QRect TEditorBoxes::PlaceOf(shell::TEditBox box) const {
    const TPaintedRects& rects = m_pView->Rects();
    switch (box) {
    case shell::TEditBox::Description: {
        // The whole room of the description: none of the painted line shows
        // beside the box, and a longer text still has room while it is typed.
        QRect r = rects.m_DescriptionRange.isValid() ? rects.m_DescriptionRange : QRect(60, 2, 490, 20);
        r.setTop(r.center().y() - 10);
        r.setHeight(21);
        return r;
    }
    case shell::TEditBox::Comment: return QRect(50, 470, 570, 23);
    case shell::TEditBox::NumberCombo: {
        const QRect number = rects.m_ProblemNumber.isValid() ? rects.m_ProblemNumber : QRect(2, 2, 40, 18);
        if (m_bLongNumberBox) return QRect(400, number.top() + 27, 234, 20);
        const int digits = int(QString::number(shell::OpenCollection().m_mapProblems.empty()
                                                   ? 1
                                                   : shell::OpenCollection().m_mapProblems.rbegin()->first)
                                   .size());
        return QRect(number.left(), number.top() + 2, std::max(number.width(), (digits + 2) * 10), 20);
    }
    default:
        // The variant-name and tag boxes lie over the tool row of the right panel.
        return QRect(427, box == shell::TEditBox::TagCombo ? 155 : 130, 200, 20);
    }
}

void TEditorBoxes::OpenComboBox(shell::TEditBox box, const std::vector<std::wstring>& items,
                                const std::wstring& editText, int selected) {
    if (m_aWidgets[size_t(box)]) return;
    m_bLongNumberBox = box == shell::TEditBox::NumberCombo && !items.empty() &&
                       items.front().find(L". #") != std::wstring::npos;
    auto* combo = new QComboBox(m_pView);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    for (const std::wstring& item : items)
        combo->addItem(ToQt(item));
    if (selected >= 0 && selected < combo->count()) {
        combo->setCurrentIndex(selected);
    } else {
        // No item is chosen yet (the first one added became current): the
        // Down arrow then chooses the first item, not the second.
        combo->setCurrentIndex(-1);
        combo->setEditText(ToQt(editText));
    }
    combo->setGeometry(PlaceOf(box));
    // The list may be wider than its box: the problem list shows the
    // descriptions whole as far as the screen has room.
    combo->view()->setTextElideMode(Qt::ElideRight);
    const int listWidth = combo->view()->sizeHintForColumn(0) + 2 * combo->view()->frameWidth() + 24;
    const int screenWidth = combo->screen() ? combo->screen()->availableGeometry().width() : 1024;
    combo->view()->setMinimumWidth(std::min(std::max(listWidth, combo->width()), screenWidth));
    if (box == shell::TEditBox::NumberCombo) {
        // Moving through the list shows each problem; a final choice closes the box.
        connect(combo, &QComboBox::textHighlighted, this,
                [](const QString& text) { shell::GoToSelectedProblemNumber(1, text.toStdWString()); });
        connect(combo, &QComboBox::activated, this, [combo](int index) {
            shell::GoToSelectedProblemNumber(9, combo->itemText(index).toStdWString());
        });
    }
    combo->installEventFilter(this);
    if (combo->lineEdit()) {
        combo->lineEdit()->installEventFilter(this);
        combo->lineEdit()->selectAll();
    }
    m_aWidgets[size_t(box)] = combo;
    combo->show();
    combo->setFocus();
}

void TEditorBoxes::OpenEditBox(shell::TEditBox box, const std::wstring& text) {
    if (m_aWidgets[size_t(box)]) return;
    auto* edit = new QLineEdit(ToQt(text), m_pView);
    edit->setAutoFillBackground(true); // the view is painted by hand: the box hides what lies under it
    edit->setGeometry(PlaceOf(box));
    if (box == shell::TEditBox::Description)
        connect(edit, &QLineEdit::textEdited, this,
                [](const QString& typed) { shell::UpdateDescriptionFromEdit(typed.toStdWString()); });
    else
        connect(edit, &QLineEdit::textEdited, this,
                [](const QString& typed) { shell::UpdateCommentFromEdit(typed.toStdWString()); });
    edit->installEventFilter(this);
    m_aWidgets[size_t(box)] = edit;
    edit->show();
    edit->setFocus();
}

std::wstring TEditorBoxes::BoxText(shell::TEditBox box) {
    QWidget* widget = m_aWidgets[size_t(box)];
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText().toStdWString();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text().toStdWString();
    return std::wstring();
}

void TEditorBoxes::CloseBox(shell::TEditBox box) {
    QPointer<QWidget> widget = m_aWidgets[size_t(box)];
    m_aWidgets[size_t(box)] = nullptr;
    if (!widget) return;
    widget->removeEventFilter(this);
    if (auto* combo = qobject_cast<QComboBox*>(widget.data()); combo && combo->lineEdit())
        combo->lineEdit()->removeEventFilter(this);
    widget->hide();
    widget->deleteLater();
}

bool TEditorBoxes::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        for (size_t i = 0; i < m_aWidgets.size(); ++i) {
            QWidget* widget = m_aWidgets[i];
            if (!widget) continue;
            auto* combo = qobject_cast<QComboBox*>(widget);
            const bool mine = watched == widget || (combo && watched == combo->lineEdit());
            if (!mine) continue;
            // The focus may only move inside the box: its own line edit, or
            // its list, which opens as a window of its own.
            QWidget* focus = QApplication::focusWidget();
            if (focus && (focus == widget || widget->isAncestorOf(focus))) break;
            if (combo && combo->view() &&
                (combo->view()->isVisible() || (focus && focus->window() == combo->view()->window())))
                break;
            switch (shell::TEditBox(i)) {
            case shell::TEditBox::Description: shell::CloseDescriptionEdit(false); break;
            case shell::TEditBox::Comment: shell::CloseCommentEdit(false); break;
            case shell::TEditBox::NumberCombo: shell::CloseProblemNumberCombo(); break;
            case shell::TEditBox::TagCombo: shell::CloseTagCombo(); break;
            default: break; // the variant-name box closes only through Enter, Escape or its commit
            }
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace window
