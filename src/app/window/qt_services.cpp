#include "app/window/qt_services.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QFileDialog>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QThread>

#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "app/window/main_window.h"
#include "chess/board/texts.h"

namespace window {

namespace {

bool OnWindowThread() { return QThread::currentThread() == qApp->thread(); }

std::atomic<bool> g_bBoxesToStandardError{false};

QMessageBox::Icon IconOf(platform::MessageKind kind) {
    switch (kind) {
    case platform::MessageKind::Warning: return QMessageBox::Warning;
    case platform::MessageKind::Error: return QMessageBox::Critical;
    case platform::MessageKind::Question: return QMessageBox::Question;
    default: return QMessageBox::Information;
    }
}

// The buttons speak the user's language (the texts of their questions name them).
struct TButtonLabel {
    QMessageBox::StandardButton m_Button;
    const char* m_aText[3]; // Polish, English, Ukrainian
};
constexpr TButtonLabel kButtonLabels[] = {
    {QMessageBox::Yes, {"&Tak", "&Yes", "&Так"}},
    {QMessageBox::No, {"&Nie", "&No", "&Ні"}},
    {QMessageBox::Cancel, {"Anuluj", "Cancel", "Скасувати"}},
    {QMessageBox::Ok, {"OK", "OK", "OK"}},
};

void LabelButtons(QMessageBox& box) {
    for (const TButtonLabel& label : kButtonLabels)
        if (QAbstractButton* button = box.button(label.m_Button))
            button->setText(QString::fromUtf8(PickText(label.m_aText[0], label.m_aText[1], label.m_aText[2])));
}

int ShowBox(const std::string& caption, const std::string& text, QMessageBox::Icon icon,
            QMessageBox::StandardButtons buttons) {
    if (g_bBoxesToStandardError.load()) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return buttons & QMessageBox::Cancel ? QMessageBox::Cancel
               : buttons & QMessageBox::No   ? QMessageBox::No
                                             : QMessageBox::Ok;
    }
    int result = QMessageBox::NoButton;
    RunOnWindowThread([&] {
        QMessageBox box(icon, QString::fromStdString(caption), QString::fromStdString(text), buttons, MainWindow());
        LabelButtons(box);
        result = RunModal([&] { return box.exec(); });
    });
    return result;
}

} // namespace

void SetBoxesToStandardError(bool on) { g_bBoxesToStandardError = on; }

int RunModal(const std::function<int()>& exec) {
    QPointer<QWidget> before = QApplication::activeWindow();
    if (!before) before = MainWindow();
    const int result = exec();
    if (before && before->isVisible()) before->activateWindow();
    return result;
}

void RunOnWindowThread(const std::function<void()>& function) {
    if (!qApp || OnWindowThread()) {
        function();
        return;
    }
    QMetaObject::invokeMethod(qApp, function, Qt::BlockingQueuedConnection);
}

void TQtUiServices::ShowMessage(const std::string& caption, const std::string& text, platform::MessageKind kind) {
    ShowBox(caption, text, IconOf(kind), QMessageBox::Ok);
}

bool TQtUiServices::AskYesNo(const std::string& caption, const std::string& text) {
    return ShowBox(caption, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TQtUiServices::PostMessage(const std::string& caption, const std::string& text, platform::MessageKind kind) {
    QMetaObject::invokeMethod(
        qApp, [this, caption, text, kind] { ShowMessage(caption, text, kind); }, Qt::QueuedConnection);
}

platform::Answer TQtUiServices::AskYesNoCancel(const std::string& caption, const std::string& text) {
    const int result =
        ShowBox(caption, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return result == QMessageBox::Yes ? platform::Answer::Yes
           : result == QMessageBox::No ? platform::Answer::No
                                       : platform::Answer::Cancel;
}

bool TQtUiServices::AskOkCancel(const std::string& caption, const std::string& text) {
    return ShowBox(caption, text, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

namespace {
// "CP Files (*.cp)" for "cp"; every file for "*".
QString FileFilter(const std::string& extension) {
    const QString ext = QString::fromStdString(extension);
    return ext == "*" ? QString("* Files (*)") : ext.toUpper() + " Files (*." + ext + ")";
}
} // namespace

std::string TQtUiServices::AskOpenFileName(const std::string& extension) {
    if (g_bBoxesToStandardError.load()) return {};
    QString path;
    RunOnWindowThread([&] {
        RunModal([&] {
            path = QFileDialog::getOpenFileName(MainWindow(), QString(), QString(), FileFilter(extension));
            return 0;
        });
    });
    return path.toStdString();
}

std::string TQtUiServices::AskSaveFileName(const std::string& extension) {
    if (g_bBoxesToStandardError.load()) return {};
    QString path;
    RunOnWindowThread([&] {
        QFileDialog dialog(MainWindow(), QString(), QString(), FileFilter(extension));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (extension != "*") dialog.setDefaultSuffix(QString::fromStdString(extension));
        if (RunModal([&] { return dialog.exec(); }) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().first();
    });
    return path.toStdString();
}

void TQtUiServices::SetStatusText(int, const std::string& text) {
    shell::SetStatusText(text);
    shell::RequestRepaint();
}

void TQtUiServices::PumpMessages() {
    if (OnWindowThread()) QCoreApplication::processEvents();
}

void TQtUiServices::PumpMessagesExceptInput() {
    if (OnWindowThread()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TQtUiServices::IsKeyDown(int key) {
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    if (key == platform::KeyShift) return held & Qt::ShiftModifier;
    if (key == platform::KeyControl) return held & Qt::ControlModifier;
    return false;
}

void TQtUiServices::StartTimer(int id, uint32_t intervalMs) {
    RunOnWindowThread([&] {
        if (TMainWindow* window = MainWindow()) window->StartTimer(id, int(intervalMs));
    });
}

void TQtUiServices::StopTimer(int id) {
    RunOnWindowThread([&] {
        if (TMainWindow* window = MainWindow()) window->StopTimer(id);
    });
}

bool TQtUiServices::SetClipboardText(const std::string& text) {
    bool taken = false;
    // The clipboard holds the text afterwards unless the system refused it.
    RunOnWindowThread([&] {
        const QString wanted = QString::fromStdString(text);
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(wanted);
        taken = clipboard->text() == wanted;
    });
    return taken;
}

std::string TQtUiServices::GetClipboardText() {
    std::string text;
    RunOnWindowThread([&] { text = QGuiApplication::clipboard()->text().toStdString(); });
    return text;
}

bool TQtUiServices::GetClipboardPicture(int& width, int& height, int& bitsPerPixel,
                                        std::vector<uint8_t>& pixels) {
    QImage image;
    RunOnWindowThread([&] { image = QGuiApplication::clipboard()->image(); });
    if (image.isNull()) return false;
    bitsPerPixel = image.depth(); // as it came: the recognition reads 32-bit pictures only
    // RGB32 lies in memory as blue, green, red, unused; the recognition reads the rows bottom-up.
    image = image.convertToFormat(QImage::Format_RGB32);
    width = image.width();
    height = image.height();
    const size_t row = size_t(width) * 4;
    pixels.resize(row * size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + size_t(height - 1 - y) * row, image.constScanLine(y), row);
    return true;
}

} // namespace window
