// The main window: one fixed-size window painted by hand, its menus built
// from the command table (each action carries its command id), tooltips over
// painted rectangles, timers keyed by id, and the notification-area icon.
#pragma once
#include <QIcon>
#include <QMainWindow>
#include <QSystemTrayIcon>
#include <QPixmap>
#include <QWidget>
#include <map>
#include <string>
#include <utility>

#include "app/shell/menu_state.h"
#include "app/shell/menu_texts.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/solve/solve_control.h"
#include "app/window/painting.h"

class QMenu;
class QAction;
class QTimer;
class QSystemTrayIcon;

namespace window {

// The client area: everything is painted here.
class TBoardView : public QWidget {
  public:
    explicit TBoardView(QWidget* parent = nullptr);
    const TPaintedRects& Rects() const { return m_Rects; }
    // Where each tooltip lies now (the fixed places and those the last paint moved).
    QRect TooltipRect(int tip) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    TPaintedRects m_Rects;
};

class TMainWindow : public QMainWindow, public shell::IMenuView {
  public:
    TMainWindow();
    ~TMainWindow() override;

    TBoardView* View() { return m_pView; }

    // The menus of the command table, attached to the window (start-up).
    void BuildMenus();
    // Check box 502 (created once, shown only while the current problem is solved).
    void CreateNumberingCheckbox();
    QWidget* NumberingCheckbox() const { return m_pNumberingCheckbox; }
    // The numbering check box and the tooltips (after the first complete
    // paint), then the menu refresh.
    void CreateTooltips();
    bool TooltipsCreated() const { return m_bTooltipsCreated; }
    // The tooltip's title in the current language and its body.
    std::string TooltipTitleText(int tip) const { return m_aTooltipTitles[tip]; }

    // The window at its normal size (the enlarged one when the progress area is enlarged).
    void FitMainWindowToFrame();
    // toggle: switches the enlarged progress area; else only refits when enlarged.
    bool ToggleProgressPanelSize(bool toggle);
    // Hides the window and shows the notification-area icon; ShowFromTray undoes
    // it. Without a notification area the window stays as it is, after a box.
    void HideToTray();
    // Whether the desktop has a notification area (a seam for the tests).
    bool (*m_pfnTrayAvailable)() = &QSystemTrayIcon::isSystemTrayAvailable;
    void ShowFromTray();
    // A left or right press on the icon pops the tray menu up at the pointer,
    // its bottom edge there; other presses do nothing (false).
    bool ShowTrayMenu(QSystemTrayIcon::ActivationReason reason);
    bool IsInTray() const { return m_bInTray; }

    // Window timers by id: 10 repaints the title strip while the collection loads.
    void StartTimer(int id, int intervalMs);
    void StopTimer(int id);
    bool IsTimerRunning(int id) const;
    void OnTimer(int id);

    // The action of a command in a menu (100 main, 105 tray ...; 600 the
    // accelerators that are no menu item's), null when none.
    QAction* Action(int menu, int id) const;
    QMenu* Popup(int place) const;

    // The icons of the busy state (solve control's busy indicator): the
    // window's and, while it is shown, the notification area's.
    void SetBusyIcon(solve::TBusyIcon icon, int frame);

    // IMenuView
    void SetCommandLabel(int menu, int id, const std::string& label) override;
    void SetPopupLabel(int place, const std::string& label) override;
    void CheckCommand(int id, bool checked) override;
    void SetTooltipTitle(int tip, const std::string& title) override;
    void EnableCommand(int id, bool enabled) override;
    // The numbering check box beside the progress strip, shown while the current problem is solved.
    void RefreshMenuState() override;

    // The close sequence: the save question and the running solves
    // (CanCloseProgram), then the solves and the regression test are stopped.
    // False when the user refused.
    bool PrepareToClose();

    // The pointer's menus: a context menu with the states of its items, the variant-entries menu.
    void ShowContextMenu(int menu, const QPoint& at, const std::vector<shell::TMenuItemState>& items);
    void ShowVariantMenu(const QPoint& at, const std::vector<shell::TVariantMenuEntry>& entries);
    QMenu* ContextMenu(int menu) const;
    QMenu* VariantMenu() const { return m_pVariantMenu; }

  protected:
    // While an edit box is open the keyboard is its own: accelerators are
    // swallowed, Enter commits and Escape cancels the open boxes.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QAction* AddCommand(QMenu* menu, const shell::TCommandText& entry);
    // The keys of the accelerator table, on the menu items or on actions of their own.
    void InstallAccelerators();
    // The menu bar of the fixed-size window shows every popup: its font is
    // made smaller, half a point at a time, while the labels of the
    // language are wider than the window.
    void FitMenuBar();

    TBoardView* m_pView;
    QWidget* m_pNumberingCheckbox = nullptr;
    std::map<std::pair<int, int>, QAction*> m_Actions;
    std::map<int, QMenu*> m_Popups;
    std::map<int, QMenu*> m_ContextMenus;
    std::map<int, QTimer*> m_Timers;
    QSystemTrayIcon* m_pTray = nullptr;
    QIcon m_NormalIcon;
    QPixmap m_SmallIcon, m_BigIcon; // while busy or paused
    QMenu* m_pVariantMenu = nullptr;
    bool m_bInTray = false;
    bool m_bMenusBuilt = false;
    bool m_bTooltipsCreated = false;
    bool m_bTopStripTimerStarted = false;
    bool m_bCloseApproved = false;
    std::string m_aTooltipTitles[shell::kTipCount];
};

// The window the services, repaints and timers go to; null when none.
TMainWindow* MainWindow();

} // namespace window
