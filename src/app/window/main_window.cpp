#include "app/window/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMenuBar>
#include <QThread>
#include <QMouseEvent>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QToolTip>

#include "app/shell/command_dispatch.h"
#include "app/shell/commands/command_table.h"
#include "app/shell/commands/file_commands.h"
#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/navigation.h"
#include "app/shell/commands/open_boxes.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/mouse/mouse_clicks.h"
#include "app/shell/mouse/pointer_hover.h"
#include "app/shell/progress_state.h"
#include "app/shell/startup.h"
#include "app/shell/window_layout.h"
#include "app/shell/window_state.h"
#include "app/solve/regression_thread.h"
#include "app/solve/result_texts.h"
#include "app/solve/solve_control.h"
#include "app/window/bitmaps.h"
#include "app/window/editor_boxes.h"
#include "app/window/qt_services.h"
#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "platform/prompt.h"
#include "problems/problem.h"
#include "services/options.h"

namespace window {

namespace {

TMainWindow* g_pMainWindowObject = nullptr;

QRect FixedRect(const shell::TRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

QPixmap IconPixmap(int id) {
    const QImage* image = Bitmap(id);
    return image ? QPixmap::fromImage(*image) : QPixmap();
}

// Solve control's busy icons reach the window on its own thread.
void ShowBusyIcon(solve::TBusyIcon icon, int frame) {
    if (TMainWindow* window = MainWindow())
        QMetaObject::invokeMethod(
            window, [window, icon, frame] { window->SetBusyIcon(icon, frame); }, Qt::AutoConnection);
}

} // namespace

TMainWindow* MainWindow() { return g_pMainWindowObject; }

// ----------------------------------------------------------------- the view

TBoardView::TBoardView(QWidget* parent) : QWidget(parent) {
    setFixedSize(shell::kClientWidth, shell::kClientHeight);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBoardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    try {
        PaintMainWindow(painter, m_Rects);
    } catch (...) {
        // A paint that fails (memory ran out) says so in the title strip and
        // ends cleanly: nothing may leave the window's event loop.
        painter.end();
        QPainter note(this);
        const QRect title(5, 5, 635, 25);
        note.fillRect(title, Qt::white);
        note.setFont(NormalFont());
        note.setPen(Qt::black);
        note.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, "Out of memory...");
        shell::g_bPaintedOnce = true;
    }
}

QRect TBoardView::TooltipRect(int tip) const {
    switch (tip) {
    case shell::kTipStipulation: return m_Rects.m_StipulationArrows;
    case shell::kTipTakeBack: return FixedRect(shell::kTakeBackArrow);
    case shell::kTipRedo: return FixedRect(shell::kRedoArrow);
    case shell::kTipSave: return FixedRect(shell::kSaveIcon);
    case shell::kTipSetup: return FixedRect(shell::kHandTool);
    case shell::kTipThreads: return FixedRect(shell::kThreadIcon);
    case shell::kTipOptions: return FixedRect(shell::kToolsIcon);
    case shell::kTipDescription: return m_Rects.m_Description;
    case shell::kTipTag: return FixedRect(shell::kTagIcon);
    case shell::kTipProgress: return m_Rects.m_ProgressStrip;
    case shell::kTipProblemNumber: return m_Rects.m_ProblemNumber;
    case shell::kTipRegisterCounter: return m_Rects.m_RegisterCounter;
    case shell::kTipStartButton: return FixedRect(shell::kStartButton);
    case shell::kTipPrevious: return QRect(0, 0, 28, 28);
    case shell::kTipNext: return QRect(599, 0, 28, 28);
    case shell::kTipNumbering: return QRect(610, 494, 9, 10);
    case shell::kTipMainVariant:
        return FixedRect(shell::g_PaintedTargets.m_MainVariantMarker);
    case shell::kTipWatchedThread: return m_Rects.m_WatchedThread;
    default: return {};
    }
}

bool TBoardView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        TMainWindow* window = MainWindow();
        if (window && window->TooltipsCreated()) {
            for (int tip = 0; tip < shell::kTipCount; ++tip) {
                if (!TooltipRect(tip).contains(help->pos())) continue;
                const QString title = QString::fromStdString(window->TooltipTitleText(tip));
                const QString body = QString::fromStdString(shell::TooltipTextByState(tip)).toHtmlEscaped();
                QToolTip::showText(help->globalPos(), title.isEmpty() ? body : "<b>" + title.toHtmlEscaped() + "</b><br>" + body,
                                   this, TooltipRect(tip));
                return true;
            }
            // The moves list's cells and branch markers, as the last paint left them.
            for (auto it = m_Rects.m_CellTips.rbegin(); it != m_Rects.m_CellTips.rend(); ++it)
                if (it->first.contains(help->pos())) {
                    QToolTip::showText(help->globalPos(), it->second, this, it->first);
                    return true;
                }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void TBoardView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    shell::HandleMouseMove(at.x(), at.y());
}

void TBoardView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) shell::BeginBoardDrag(at.x(), at.y());
    else if (event->button() == Qt::RightButton) shell::HandleRightClick(at.x(), at.y());
}

void TBoardView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton)
        shell::HandleButtonUp(at.x(), at.y(), event->button() == Qt::MiddleButton);
}

// A double click is two presses and one release: the second press does nothing more.
void TBoardView::mouseDoubleClickEvent(QMouseEvent*) {}

// ----------------------------------------------------------------- the window

TMainWindow::TMainWindow() : m_pView(new TBoardView(this)) {
    g_pMainWindowObject = this;
    setWindowTitle("Brenvolt");
    setCentralWidget(m_pView);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    m_NormalIcon = QIcon(IconPixmap(337));
    setWindowIcon(m_NormalIcon);
    solve::SetBusyIconHook(&ShowBusyIcon);
    shell::SetMenuView(this);
    shell::SetRepaintHook([] {
        // Any thread may ask; the repaint itself runs on the window thread.
        if (TMainWindow* window = MainWindow())
            QMetaObject::invokeMethod(window->View(), [view = window->View()] { view->update(); }, Qt::QueuedConnection);
    });
    shell::SetRepaintNowHook([] {
        TMainWindow* window = MainWindow();
        if (!window) return;
        if (QThread::currentThread() == window->View()->thread())
            window->View()->repaint();
        else
            QMetaObject::invokeMethod(window->View(), [view = window->View()] { view->update(); }, Qt::QueuedConnection);
    });
    shell::RegisterWindowCommands();
    solve::InstallSolveControl();
    new TEditorBoxes(m_pView); // the view owns it
    shell::SetMenuRefreshPoster([] { QMetaObject::invokeMethod(qApp, [] { shell::RefreshUI(); }, Qt::QueuedConnection); });
    // The start-up thread names the first file too: the title is set on the window thread.
    shell::SetWindowTitleHook([](const std::string& path) {
        RunOnWindowThread([path] {
            if (TMainWindow* window = MainWindow())
                window->setWindowTitle(path.empty() ? QString("Brenvolt")
                                                    : "Brenvolt - " + QString::fromStdString(path));
        });
    });
    qApp->installEventFilter(this);
    shell::RegisterPointerCommands();
    shell::TPointerActions& pointer = shell::PointerActions();
    pointer.SetCursor = [this](shell::TCursorKind kind) {
        m_pView->setCursor(kind == shell::TCursorKind::Hand   ? Qt::PointingHandCursor
                           : kind == shell::TCursorKind::Drag ? Qt::ClosedHandCursor
                                                              : Qt::ArrowCursor);
    };
    pointer.ShowContextMenu = [this](int menu, int x, int y, const std::vector<shell::TMenuItemState>& items) {
        ShowContextMenu(menu, QPoint(x, y), items);
    };
    pointer.ShowVariantMenu = [this](int x, int y, const std::vector<shell::TVariantMenuEntry>& entries) {
        ShowVariantMenu(QPoint(x, y), entries);
    };
    pointer.RefitWindow = [this] { ToggleProgressPanelSize(false); };
    shell::SetCommandHandler(129, [this](int) { close(); });
    shell::SetCommandHandler(192, [this](int) { ToggleProgressPanelSize(true); });
    shell::SetCommandHandler(300, [this](int) { ShowFromTray(); });
    shell::SetCommandHandler(310, [this](int) {
        if (!PrepareToClose()) return;
        m_bCloseApproved = true;
        if (m_pTray) m_pTray->hide();
        close();
    });
}

TMainWindow::~TMainWindow() {
    solve::SetBusyIconHook(nullptr);
    shell::bStopAnimation = true;
    shell::JoinAnimationThread();
    // The menus are let go first: without a poster a solve still ending refreshes at once.
    shell::SetMenuView(nullptr);
    shell::SetMenuRefreshPoster(nullptr);
    if (qApp) qApp->removeEventFilter(this);
    shell::SetRepaintHook(nullptr);
    shell::SetRepaintNowHook(nullptr);
    shell::SetWindowTitleHook(nullptr);
    shell::PointerActions() = shell::TPointerActions{};
    for (int id : {129, 192, 300, 310, 502}) shell::SetCommandHandler(id, nullptr);
    if (g_pMainWindowObject == this) g_pMainWindowObject = nullptr;
}

QAction* TMainWindow::AddCommand(QMenu* menu, const shell::TCommandText& entry) {
    const std::string label = shell::CommandLabel(entry, 0);
    QAction* action = menu->addAction(QString::fromStdString(label));
    action->setData(entry.m_nId);
    const int id = entry.m_nId;
    connect(action, &QAction::triggered, this, [id] { shell::DispatchCommand(id); });
    m_Actions[{entry.m_nMenu, entry.m_nId}] = action;
    return action;
}

void TMainWindow::BuildMenus() {
    if (m_bMenusBuilt) return;
    m_bMenusBuilt = true;
    // Menu 100: the popups in their order, the nested ones inside their parents.
    for (int place : {shell::kFileMenu, shell::kPositionMenu, shell::kProblemMenu, shell::kViewMenu, shell::kVariantMenu,
                      shell::kAdvancedMenu, shell::kPriorityMenu, shell::kHelpMenu, shell::kLanguageMenu}) {
        for (const auto& popup : shell::PopupTexts())
            if (popup.m_nPlace == place) m_Popups[place] = menuBar()->addMenu(QString::fromUtf8(popup.m_szPolish));
        if (place == shell::kProblemMenu)
            for (const auto& popup : shell::PopupTexts())
                if (popup.m_nPlace == shell::kProblemTypeMenu)
                    m_Popups[shell::kProblemTypeMenu] = m_Popups[place]->addMenu(QString::fromUtf8(popup.m_szPolish));
    }
    for (const shell::TCommandText& entry : shell::CommandTexts()) {
        if (entry.m_nMenu != 100) continue;
        if (entry.m_nPlace == shell::kAffinityMenu && !m_Popups.count(shell::kAffinityMenu)) {
            m_Popups[shell::kPriorityMenu]->addSeparator();
            for (const auto& popup : shell::PopupTexts())
                if (popup.m_nPlace == shell::kAffinityMenu)
                    m_Popups[shell::kAffinityMenu] =
                        m_Popups[shell::kPriorityMenu]->addMenu(QString::fromUtf8(popup.m_szPolish));
        }
        QAction* action = AddCommand(m_Popups[entry.m_nPlace], entry);
        if (entry.m_nPlace == shell::kLanguageMenu || entry.m_nPlace == shell::kPriorityMenu) action->setCheckable(true);
    }
    // The processor-affinity entries: one per logical processor beyond the first.
    const int processors = int(shell::LogicalProcessorCount);
    QAction* first = Action(100, 2000);
    if (processors <= 1 && first) {
        first->setCheckable(true);
        first->setChecked(true);
        first->setEnabled(false);
    } else if (first) {
        first->setCheckable(true);
        first->setChecked(true);
        for (int k = 1; k < std::min(processors, 64); ++k) {
            QAction* action = m_Popups[shell::kAffinityMenu]->addAction("Procesor " + QString::number(k));
            action->setCheckable(true);
            action->setChecked(true);
            const int id = 2000 + k;
            action->setData(id);
            connect(action, &QAction::triggered, this, [id] { shell::DispatchCommand(id); });
            m_Actions[{100, id}] = action;
        }
    }
    // The context and tray menus, shown later by the mouse handling and the tray icon.
    for (const shell::TCommandText& entry : shell::CommandTexts()) {
        if (entry.m_nMenu == 100) continue;
        QMenu*& menu = m_ContextMenus[entry.m_nMenu];
        if (!menu) menu = new QMenu(this);
        AddCommand(menu, entry);
    }
    for (const shell::TMenuPicture& picture : shell::MenuItemPictures()) {
        QAction* item = Action(100, picture.m_nCommand);
        const QImage* image = Bitmap(picture.m_nBitmap);
        if (item && image) item->setIcon(QIcon(QPixmap::fromImage(*image)));
    }
    InstallAccelerators();
    FitMenuBar();
    if (QAction* below = Action(100, 203)) below->setChecked(true);
    // The game against the computer, offered in customised builds to whoever
    // holds Ctrl and Shift while the program starts.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    if (CustomizedVersion.load() && (held & Qt::ControlModifier) && (held & Qt::ShiftModifier)) {
        QAction* game = m_Popups[shell::kHelpMenu]->addAction(QString::fromUtf8("&Bonus dla trzecioklasistów :)"));
        game->setData(166);
        connect(game, &QAction::triggered, this, [] { shell::DispatchCommand(166); });
        m_Actions[{100, 166}] = game;
    }
}

void TMainWindow::InstallAccelerators() {
    std::map<int, QList<QKeySequence>> keys;
    for (const shell::TAccelerator& accelerator : shell::Accelerators())
        keys[accelerator.m_nId].append(
            QKeySequence::fromString(accelerator.m_szKeys, QKeySequence::PortableText));
    for (const auto& [id, sequences] : keys) {
        // A menu item's own id: its key follows the item's enabled state.
        if (QAction* item = Action(100, id)) {
            item->setShortcuts(sequences);
            continue;
        }
        auto* action = new QAction(this);
        action->setData(id);
        action->setShortcuts(sequences);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        const int command = id;
        connect(action, &QAction::triggered, this, [command] { shell::DispatchCommand(command); });
        m_Actions[{600, id}] = action;
    }
}

QAction* TMainWindow::Action(int menu, int id) const {
    auto it = m_Actions.find({menu, id});
    return it == m_Actions.end() ? nullptr : it->second;
}

QMenu* TMainWindow::Popup(int place) const {
    auto it = m_Popups.find(place);
    return it == m_Popups.end() ? nullptr : it->second;
}

void TMainWindow::SetCommandLabel(int menu, int id, const std::string& label) {
    if (QAction* action = Action(menu, id)) action->setText(QString::fromStdString(label));
}

void TMainWindow::SetPopupLabel(int place, const std::string& label) {
    if (QMenu* popup = Popup(place)) popup->setTitle(QString::fromStdString(label));
    FitMenuBar();
}

void TMainWindow::FitMenuBar() {
    QMenuBar* bar = menuBar();
    QFont font = QApplication::font(bar);
    bar->setFont(font);
    const int room = m_pView->width();
    const bool points = font.pointSizeF() > 0;
    for (;;) {
        if (bar->sizeHint().width() <= room) break;
        if (points ? font.pointSizeF() <= 6 : font.pixelSize() <= 8) break;
        if (points)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        else
            font.setPixelSize(font.pixelSize() - 1);
        bar->setFont(font);
    }
}

void TMainWindow::CheckCommand(int id, bool checked) {
    if (QAction* action = Action(100, id)) {
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

void TMainWindow::EnableCommand(int id, bool enabled) {
    for (auto& [key, action] : m_Actions)
        if (key.second == id) action->setEnabled(enabled);
}

QMenu* TMainWindow::ContextMenu(int menu) const {
    auto it = m_ContextMenus.find(menu);
    return it == m_ContextMenus.end() ? nullptr : it->second;
}

void TMainWindow::ShowContextMenu(int menu, const QPoint& at, const std::vector<shell::TMenuItemState>& items) {
    QMenu* popup = ContextMenu(menu);
    if (!popup) return;
    for (const shell::TMenuItemState& item : items)
        if (QAction* action = Action(menu, item.m_nId)) {
            // Qt greys every disabled item; "disabled without greying" stays disabled.
            action->setEnabled(item.m_bEnabled);
        }
    if (QGuiApplication::platformName() == "offscreen") return; // no screen to show it on
    popup->popup(m_pView->mapToGlobal(at));
}

void TMainWindow::ShowVariantMenu(const QPoint& at, const std::vector<shell::TVariantMenuEntry>& entries) {
    if (!m_pVariantMenu) m_pVariantMenu = new QMenu(this);
    m_pVariantMenu->clear();
    for (const shell::TVariantMenuEntry& entry : entries) {
        if (entry.m_bSeparator) {
            m_pVariantMenu->addSeparator();
            continue;
        }
        QAction* action = m_pVariantMenu->addAction(QString::fromStdWString(entry.m_sLabel));
        const int id = entry.m_nId;
        action->setData(id);
        connect(action, &QAction::triggered, this, [id] { shell::DispatchCommand(id); });
    }
    if (QGuiApplication::platformName() == "offscreen") return;
    m_pVariantMenu->popup(m_pView->mapToGlobal(at));
}

bool TMainWindow::PrepareToClose() {
    if (!shell::CanCloseProgram()) return false;
    // The solves stopped now end without result boxes: nobody is left to read them.
    solve::g_bProgramClosing = 1;
    shell::g_bRegressionRunning = false;
    shell::StopAllSolves();
    while (shell::g_bRegressionThreadActive.load()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    solve::WaitForRegressionThread();
    solve::WaitForSolveThreads();
    return true;
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Shortcut && !shell::AcceleratorsAllowed()) return true;
    if (event->type() == QEvent::KeyPress && shell::AnyBoxOpen()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return shell::CommitOpenBoxes();
        if (key == Qt::Key_Escape) return shell::CancelOpenBoxes();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainWindow::SetTooltipTitle(int tip, const std::string& title) {
    if (tip >= 0 && tip < shell::kTipCount && m_bTooltipsCreated) m_aTooltipTitles[tip] = title;
}

void TMainWindow::RefreshMenuState() {
    // A refresh may come from a solving thread as its solve starts or ends;
    // the widgets change on the window thread.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this] { RefreshMenuState(); }, Qt::QueuedConnection);
        return;
    }
    // The numbering check box is there only while the current problem is solved.
    if (m_pNumberingCheckbox) m_pNumberingCheckbox->setVisible(shell::CurrentMenuTerms().m_bRunning);
}

void TMainWindow::CreateNumberingCheckbox() {
    if (m_pNumberingCheckbox) return;
    auto* box = new QCheckBox(m_pView);
    box->setGeometry(610, 494, 9, 10);
    box->setChecked(shell::g_bRemainingMovesNumbering.load());
    box->hide();
    connect(box, &QCheckBox::toggled, this, [](bool) { shell::DispatchCommand(502); });
    m_pNumberingCheckbox = box;
    shell::SetCommandHandler(502, [box](int) {
        shell::g_bRemainingMovesNumbering = box->isChecked();
        shell::RequestRepaint();
    });
}

void TMainWindow::CreateTooltips() {
    CreateNumberingCheckbox();
    m_bTooltipsCreated = true;
    shell::RefreshUI();
}

void TMainWindow::FitMainWindowToFrame() {
    const int rootPlies = shell::GetShownBoard() ? shell::GetShownBoard()->m_nRootPlies : 0;
    const int growth = shell::g_bProgressPanelEnlarged.load() ? shell::ProgressStripGrowth(rootPlies) : 0;
    m_pView->setFixedSize(shell::kClientWidth, shell::kClientHeight + growth);
    adjustSize();
    m_pView->update();
}

bool TMainWindow::ToggleProgressPanelSize(bool toggle) {
    if (toggle)
        shell::g_bProgressPanelEnlarged = !shell::g_bProgressPanelEnlarged.load();
    else if (!shell::g_bProgressPanelEnlarged.load())
        return false;
    FitMainWindowToFrame();
    return true;
}

void TMainWindow::HideToTray() {
    auto menu = m_ContextMenus.find(105);
    if (menu == m_ContextMenus.end()) platform::ShowMessageBox("", "Unable to Load menu", platform::MessageKind::Information);
    if (!m_pTray || !m_pTray->isVisible()) {
        if (!m_pfnTrayAvailable()) {
            platform::ShowMessageBox("", "Unable to Set Tray Icon", platform::MessageKind::Information);
            return;
        }
    }
    if (!m_pTray) {
        m_pTray = new QSystemTrayIcon(windowIcon(), this);
        m_pTray->setToolTip("Brenvolt");
        // The menu is popped up by hand for both buttons, so it is not the icon's context menu too.
        connect(m_pTray, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) { ShowTrayMenu(reason); });
    }
    m_pTray->show();
    m_bInTray = true;
    hide();
}

bool TMainWindow::ShowTrayMenu(QSystemTrayIcon::ActivationReason reason) {
    if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::Context) return false;
    QMenu* menu = ContextMenu(105);
    if (!menu) return false;
    const QPoint at = QCursor::pos();
    menu->popup(QPoint(at.x(), at.y() - menu->sizeHint().height()));
    return true;
}

void TMainWindow::ShowFromTray() {
    m_bInTray = false;
    showNormal();
    raise();
    activateWindow();
    if (m_pTray) m_pTray->hide();
}

void TMainWindow::SetBusyIcon(solve::TBusyIcon icon, int frame) {
    switch (icon) {
    case solve::TBusyIcon::Normal:
        m_SmallIcon = m_BigIcon = QPixmap();
        break;
    case solve::TBusyIcon::Paused:
        m_SmallIcon = IconPixmap(312); // the paused small icon is the second busy frame
        m_BigIcon = IconPixmap(303);
        break;
    case solve::TBusyIcon::Busy:
        m_BigIcon = IconPixmap(302);
        break;
    case solve::TBusyIcon::Frame:
        m_SmallIcon = IconPixmap(311 + (frame & 7));
        break;
    }
    // The small icon stays the normal one until the first frame replaces it.
    QIcon shown = m_SmallIcon.isNull() ? m_NormalIcon : QIcon(m_SmallIcon);
    if (!m_BigIcon.isNull()) shown.addPixmap(m_BigIcon);
    setWindowIcon(shown);
    // A hidden tray icon keeps up too: it shows again on the next trip to the tray.
    if (m_pTray) m_pTray->setIcon(shown);
}

void TMainWindow::StartTimer(int id, int intervalMs) {
    QTimer*& timer = m_Timers[id];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    timer->start(intervalMs);
}

void TMainWindow::StopTimer(int id) {
    auto it = m_Timers.find(id);
    if (it != m_Timers.end() && it->second) it->second->stop();
}

bool TMainWindow::IsTimerRunning(int id) const {
    auto it = m_Timers.find(id);
    return it != m_Timers.end() && it->second && it->second->isActive();
}

void TMainWindow::OnTimer(int id) {
    if (id == 1) {
        solve::BusyIconTimerProc();
    } else if (id == 10) {
        // While the collection loads: the title strip, and the whole window once.
        if (!m_bTopStripTimerStarted) {
            m_bTopStripTimerStarted = true;
            m_pView->update();
        } else {
            m_pView->update(QRect(5, 5, 635, 25));
        }
    } else if (id >= shell::kClockTimerBase) {
        shell::ProblemClockTimerProc(uint32_t(id - shell::kClockTimerBase));
    }
}

bool TMainWindow::event(QEvent* event) {
    // The scaling warning comes before the event that found it, which is then handled as usual.
    if (event->type() != QEvent::Paint && event->type() != QEvent::UpdateRequest) shell::CheckScalingWarning();
    return QMainWindow::event(event);
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    if (!m_bCloseApproved && !PrepareToClose()) {
        event->ignore();
        return;
    }
    m_bCloseApproved = false;
    event->accept();
}

void TMainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        const int setting = MinimizeToTray.load();
        const bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
        if (setting == 1 || (setting != 0 && ctrl))
            QTimer::singleShot(0, this, [this] { HideToTray(); });
    }
    QMainWindow::changeEvent(event);
}

} // namespace window
