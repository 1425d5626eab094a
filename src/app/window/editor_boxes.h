// The editors over the main window as Qt widgets: the variant-name, tag and
// problem-number combo boxes and the description and comment edit boxes.
// Each is made when the shell opens it, placed over the line it edits, and
// hands its typing and its losing the focus back to the shell.
#pragma once
#include <QPointer>
#include <QWidget>
#include <array>

#include "app/shell/editing/variant_commands.h"

namespace window {

class TBoardView;

class TEditorBoxes : public QObject, public shell::IEditorWidgets {
  public:
    explicit TEditorBoxes(TBoardView* view);
    ~TEditorBoxes() override;

    void OpenComboBox(shell::TEditBox box, const std::vector<std::wstring>& items, const std::wstring& editText,
                      int selected) override;
    void OpenEditBox(shell::TEditBox box, const std::wstring& text) override;
    std::wstring BoxText(shell::TEditBox box) override;
    void CloseBox(shell::TEditBox box) override;

    // The widget of an open box, null when closed.
    QWidget* Widget(shell::TEditBox box) const { return m_aWidgets[size_t(box)]; }

  protected:
    // A box that loses the focus closes (the variant-name box excepted).
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QRect PlaceOf(shell::TEditBox box) const;

    TBoardView* m_pView;
    std::array<QPointer<QWidget>, size_t(shell::TEditBox::Count)> m_aWidgets{};
    bool m_bLongNumberBox = false;
};

} // namespace window
