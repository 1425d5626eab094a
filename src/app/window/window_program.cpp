#include "app/window/window_program.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

#include "app/shell/commands/command_table.h"
#include "app/shell/commands/open_boxes.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/editing/clipboard_commands.h"
#include "app/shell/menu_state.h"
#include "app/shell/problem_file.h"
#include "app/shell/progress_state.h"
#include "app/shell/startup.h"
#include "app/shell/window_state.h"
#include "app/window/bitmaps.h"
#include "app/window/dialogs/model_dialog.h"
#include "app/window/main_window.h"
#include "app/window/qt_services.h"
#include "app/window_hooks.h"
#include "chess/board/texts.h"
#include "globalreg/engine_progress.h"
#include "globalreg/store/register_list.h"
#include "online/tablebase_cache.h"
#include "platform/prompt.h"
#include "platform/single_instance.h"
#include "platform/system.h"
#include "search/threads/level_scheduler.h"
#include "services/options.h"

namespace window {

namespace {

std::atomic<bool> g_bQuitting{false};

// How long the smoke mode waits for the first complete picture.
constexpr int kSmokePictureTimeoutMs = 60000;

void SleepOneMs() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

// Waits for a mark that the window thread sets; gives up when the program ends.
void WaitForMark(const std::atomic<bool>& mark, TMainWindow* window) {
    while (!mark.load() && !g_bQuitting.load()) {
        QMetaObject::invokeMethod(window->View(), [view = window->View()] { view->update(); }, Qt::QueuedConnection);
        for (int i = 0; i < 20 && !mark.load() && !g_bQuitting.load(); ++i) SleepOneMs();
    }
}

void ReplaceShownSearchState(TSearchState* oldState, TSearchState* newState) {
    shell::RedirectPeekedSearchData(oldState, newState);
}

std::string LockFilePath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && *runtime ? runtime : "/tmp";
    return folder + "/brenvolt-" + std::to_string(::getuid()) + ".lock";
}

} // namespace

void PollOpenFileChange() {
    static bool polling = false; // a question box pumps events: one poll at a time
    if (polling) return;
    // Only between the main loop's events: a box, dialog or menu waiting for
    // the user runs its own loop inside a command, and that command still
    // holds the problems a reload would free. The change waits for the next poll.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    // An open edit or combo box holds the current problem's text or one of
    // its variants, and commits into it when it closes.
    if (shell::AnyBoxOpen()) return;
    // The start-up thread reads the first collection until it marks the start done.
    if (!shell::g_bStartupDone.load()) return;
    polling = true;
    shell::PollProblemFileChange(shell::IsOpenCollectionInUse());
    polling = false;
}

void SetOpenFileChangePosting(bool on) {
    if (!on) {
        shell::SetProblemFileChangeHook(nullptr);
        return;
    }
    // Called on the watch's thread: the poll is posted to the window thread's queue.
    shell::SetProblemFileChangeHook([] {
        QMetaObject::invokeMethod(
            qApp, [] { PollOpenFileChange(); }, Qt::QueuedConnection);
    });
}

void StartupThreadProc(TMainWindow* window, const std::string& commandLine) {
    const auto started = std::chrono::steady_clock::now();
    RunOnWindowThread([window] { window->StartTimer(10, 250); });
    shell::LoadFirstCollection(commandLine);
    RunOnWindowThread([window] {
        window->StopTimer(10);
        window->BuildMenus();
    });
    if (commandLine.empty())
        while (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(1000) && !g_bQuitting.load())
            SleepOneMs();
    shell::g_bStartupDone = true;
    shell::bSetupMode = true;
    RunOnWindowThread([window] { window->FitMainWindowToFrame(); });
    // The window's size is fixed to the frame (FitMainWindowToFrame), so it is never smaller than the board needs.
    WaitForMark(shell::g_bPaintedOnce, window);
    WaitForMark(shell::g_bFirstPaintDone, window);
    if (g_bQuitting.load()) return;
    RunOnWindowThread([window] {
        window->CreateTooltips();
        shell::ShowStartupMainVariant();
        if (!shell::g_bProgressPanelEnlarged.load()) window->ToggleProgressPanelSize(true);
    });
    shell::bSetupMode = true;
}

bool ParseWindowCommandLine(const std::vector<std::string>& args, TWindowOptions& options, std::string& error) {
    bool optionsEnd = false;
    bool fileWords = false; // an empty name counts as given too
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool option = !optionsEnd && !arg.empty() && arg[0] == '-';
        if (option && arg == "--") {
            optionsEnd = true;
        } else if (option && (arg == "--help" || arg == "-h")) {
            options.m_bHelp = true;
        } else if (option && (arg == "--smoke-png" || arg == "--write-assets")) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = "The option " + arg + (arg == "--smoke-png" ? " needs a file name." : " needs a folder name.");
                return false;
            }
            (arg == "--smoke-png" ? options.m_sSmokePng : options.m_sWriteAssets) =
                QString::fromLocal8Bit(args[++i].c_str());
        } else if (option) {
            error = "Unknown option " + arg + ".";
            return false;
        } else if (fileWords) {
            // The window opens one collection: two names glued into one would
            // name a file that is neither.
            error = "Only one collection file can be given, not \"" + options.m_sCommandLine + "\" and \"" +
                    arg + "\" (put a name with blanks in quotes).";
            return false;
        } else {
            options.m_sCommandLine = arg;
            fileWords = true;
        }
    }
    return true;
}

std::vector<std::string> WithoutQtOptions(const std::vector<std::string>& args) {
    // The options QApplication and its platform plugins take, and whether a value follows.
    static const std::pair<const char*, bool> kQtOptions[] = {
        {"platform", true},  {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
        {"qwindowgeometry", true}, {"qwindowicon", true}, {"qwindowtitle", true},  {"session", true},
        {"display", true},   {"geometry", true},  {"style", true},     {"stylesheet", true},
        {"name", true},      {"title", true},     {"icon", true},      {"visual", true},
        {"ncols", true},     {"reverse", false},  {"widgetcount", false}, {"nograb", false},
        {"dograb", false},   {"sync", false},     {"cmap", false},     {"testability", false},
    };
    std::vector<std::string> kept;
    bool optionsEnd = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnd || arg.size() < 2 || arg[0] != '-' || arg == "--") {
            optionsEnd = optionsEnd || arg == "--";
            kept.push_back(arg);
            continue;
        }
        std::string name = arg.substr(arg.compare(0, 2, "--") == 0 ? 2 : 1);
        const size_t equals = name.find('=');
        const bool valueGiven = equals != std::string::npos;
        if (valueGiven) name.resize(equals);
        bool qt = name == "qmljsdebugger" && valueGiven;
        bool takesValue = false;
        for (const auto& [option, value] : kQtOptions)
            if (name == option) qt = true, takesValue = value;
        if (!qt) {
            kept.push_back(arg);
            continue;
        }
        if (takesValue && !valueGiven && i + 1 < args.size()) ++i;
    }
    return kept;
}

namespace {

// A display named by the environment or by Qt's own options.
bool DisplayGiven(const std::vector<std::string>& args) {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    for (const std::string& arg : args) {
        if (arg == "--") break;
        for (const char* option : {"-platform", "--platform", "-display", "--display"})
            if (arg == option || arg.rfind(std::string(option) + "=", 0) == 0) return true;
    }
    return false;
}

std::string NoDisplayText() {
    return "brenvolt-window: there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY\n"
           "are not set). Start it in a desktop session; the console program brenvolt solves a\n"
           "collection without a display.\n";
}

void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (type != QtFatalMsg) return;
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "brenvolt-window: the window cannot be opened on the display %s (is DISPLAY right?).\n",
                 display && *display ? display : "named");
    std::_Exit(1);
}

} // namespace

std::string WindowUsage() {
    return "Usage: brenvolt-window [options] [collection.cp]\n"
           "Opens the collection file in the window. Without a file it opens myChessProblems.cp in the\n"
           "current folder, created from the new-file template when it is missing.\n"
           "  --help, -h           print this text and end\n"
           "  --smoke-png FILE     save the first complete picture of the window to FILE and end\n"
           "  --write-assets DIR   write the board pictures into DIR and end\n"
           "  --                   the word after it is the file name, even when it begins with '-'\n"
           "Qt's own options (-platform, -style and the like) are taken as Qt takes them.\n"
           "The window needs a display (DISPLAY or WAYLAND_DISPLAY); the console program brenvolt\n"
           "solves a collection without one.\n"
           "Exit status 2: a wrong command line; 1: no display to open the window on.\n";
}

int RunWindowProgram(int argc, char** argv) {
    // Help and a wrong command line need no display: both are told before Qt
    // starts (without a display Qt would end the program first), Qt's own
    // options left to Qt.
    {
        TWindowOptions early;
        std::string error;
        const bool ok = ParseWindowCommandLine(WithoutQtOptions(std::vector<std::string>(argv + 1, argv + argc)),
                                               early, error);
        if (early.m_bHelp) {
            std::fputs(WindowUsage().c_str(), stdout);
            return 0;
        }
        if (!ok) {
            std::fprintf(stderr, "brenvolt-window: %s\n%s", error.c_str(), WindowUsage().c_str());
            return 2;
        }
    }
    // Without a display Qt would end the program with SIGABRT: the window is
    // not started, and the user is told why. The pictures need none.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!DisplayGiven(args)) {
        TWindowOptions early;
        std::string unused;
        ParseWindowCommandLine(WithoutQtOptions(args), early, unused);
        if (early.m_sWriteAssets.isEmpty()) {
            std::fputs(NoDisplayText().c_str(), stderr);
            return 1;
        }
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // A display that is named but cannot be reached is Qt's to find: its
    // fatal message while it starts ends the program with our words.
    qInstallMessageHandler(&StartupMessageHandler);
    // The program starts below normal priority (the Priority menu raises it),
    // so that a long solve leaves the desktop responsive; set before any
    // thread starts, so that every thread inherits it.
    shell::SetPriorityCommand(203);
    QApplication app(argc, argv);
    qInstallMessageHandler(nullptr);
    TWindowOptions options;
    std::string error;
    if (!ParseWindowCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "brenvolt-window: %s\n%s", error.c_str(), WindowUsage().c_str());
        return 2;
    }
    if (!options.m_sWriteAssets.isEmpty()) return WriteBitmaps(options.m_sWriteAssets) ? 0 : 1;

    TQtUiServices services;
    platform::SetUiServices(&services);
    const bool smoke = !options.m_sSmokePng.isEmpty();
    SetBoxesToStandardError(smoke);
    const std::string startDirectory = QDir::currentPath().toStdString();
    SetStartDirectory(startDirectory);

    platform::SingleInstanceLock instance;
    shell::NoteSecondInstance(!instance.Acquire(LockFilePath()));

    shell::PrepareStartup(startDirectory, QCoreApplication::applicationFilePath().toStdString());
    shell::SetProgramDataFolder(DefaultAssetsFolder().toStdString());
    InstallWindowHooks();
    InstallModelDialogs();
    shell::InstallProblemFileWatchHooks();
    SetEngineProgressCallback(&shell::OnEngineProgress);
    g_pfnReplaceDisplayedState.store(&ReplaceShownSearchState);
    std::srand(unsigned(platform::TickCount64()));

    if (!LoadBoardBitmaps(DefaultAssetsFolder()))
        platform::ShowMessageBox("An error occurred", "Error loading bitmaps.", platform::MessageKind::Warning);

    int exitCode = 0;
    {
        TMainWindow window;
        platform::SetMainWindowRepaint([] { shell::RequestRepaint(); });
        window.show();
        window.FitMainWindowToFrame();

        // The open file's watch reports a change from its own thread; the
        // window looks at it at once, and again between events for a change
        // that came while something was reading the collection.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [] { PollOpenFileChange(); });
        poll.start(300);
        SetOpenFileChangePosting(true);

        std::atomic<bool> startupEnded{false};
        std::thread startup([&window, &options, &startupEnded] {
            StartupThreadProc(&window, options.m_sCommandLine);
            startupEnded = true;
        });
        if (smoke) {
            // The picture is written or the program ends with an error: a
            // start that never paints completely is an error too.
            QTimer* check = new QTimer(&window);
            QObject::connect(check, &QTimer::timeout, [&window, &options, &startupEnded, check] {
                if (!startupEnded.load() || !window.TooltipsCreated()) return;
                check->stop();
                if (!window.View()->grab().save(options.m_sSmokePng)) {
                    std::fprintf(stderr, "brenvolt-window: cannot write %s\n",
                                 options.m_sSmokePng.toLocal8Bit().constData());
                    QCoreApplication::exit(1);
                    return;
                }
                // Nothing was edited: the program ends without the close's questions.
                QCoreApplication::exit(0);
            });
            check->start(50);
            QTimer::singleShot(kSmokePictureTimeoutMs, &window, [] {
                std::fprintf(stderr, "brenvolt-window: no complete picture within %d s\n",
                             kSmokePictureTimeoutMs / 1000);
                QCoreApplication::exit(2);
            });
        }
        exitCode = app.exec();
        g_bQuitting = true;
        // The start-up thread may wait for the window thread, which no longer runs.
        while (!startupEnded.load()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            SleepOneMs();
        }
        startup.join();
        SetOpenFileChangePosting(false);
        platform::SetMainWindowRepaint(nullptr);
    }
    // Lookup threads must not outlive the objects they report to.
    ShutdownLiChessLookups();
    // The loaded tables are given back before the program's statics go.
    UnloadRegisterParts(false);
    shell::LogProgramClose(QCoreApplication::applicationFilePath().toStdString());
    SetEngineProgressCallback(nullptr);
    g_pfnReplaceDisplayedState.store(nullptr);
    platform::SetUiServices(nullptr);
    return exitCode;
}

} // namespace window
