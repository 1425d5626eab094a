#include "app/window/painting.h"

#include <QFontMetrics>
#include <mutex>
#include <thread>

#include "app/shell/database_links.h"
#include "app/shell/moves_panel.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/startup.h"
#include "app/shell/text_fit.h"
#include "app/shell/text_utilities.h"
#include "app/shell/window_layout.h"
#include "app/shell/window_state.h"
#include "app/window/bitmaps.h"
#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "globalreg/store/register_loading.h"
#include "problems/problem.h"
#include "solver/options.h"

namespace window {

namespace {

using shell::TRect;

QRect ToQRect(const TRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

void DrawBitmap(QPainter& painter, int id, int x, int y) {
    if (const QImage* image = Bitmap(id)) painter.drawImage(x, y, *image);
}

QString Utf8(const std::string& text) { return QString::fromStdString(text); }
QString WideText(const std::wstring& text) { return QString::fromStdWString(text); }

bool IsSolving(const TChessProblem* problem) {
    return problem && problem->m_bIdle.load(std::memory_order_relaxed) == 0;
}

void PaintWaitingScreen(QPainter& painter, const QRect& client) {
    painter.fillRect(client, QColor(173, 216, 230));
    size_t count = 0;
    {
        std::lock_guard<std::mutex> lock(shell::OpenCollection().m_csLock);
        count = shell::OpenCollection().m_mapProblems.size();
    }
    painter.setFont(NormalFont());
    painter.setPen(Qt::black);
    painter.drawText(ToQRect(TRect{5, 5, 640, 30}), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     Utf8(PickText("Inicjalizacja... ", "Initialization... ", "Ініціалізація... ")) +
                         QString::number(count) + "...");
    DrawBitmap(painter, 399, 130, 40);
}

void PaintTitleStrip(QPainter& painter, TChessProblem& problem, TPaintedRects& rects) {
    painter.setFont(NormalFont());
    const QFontMetrics metrics(painter.font());
    const QString number = QString::number(problem.m_nId) + ".";
    QString stipulation;
    try {
        stipulation = Utf8(shell::GetStipulationText(problem));
    } catch (...) {
        stipulation = "?";
    }
    const QString title = number + " " + stipulation;
    const int numberWidth = metrics.horizontalAdvance(number);
    const int titleWidth = metrics.horizontalAdvance(title);
    painter.setPen(Qt::black);
    painter.drawText(QRect(31, 0, 609, 30), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    rects.m_ProblemNumber = QRect(31, (30 - metrics.height()) / 2, numberWidth, metrics.height());
    if (metrics.height() > 18) shell::g_bScalingDetected = true;
    const bool setup = shell::bSetupMode.load() && shell::GetShownBoard() == problem.GetStartBoard();
    DrawBitmap(painter, setup ? 396 : 397, 31 + titleWidth, 0);
    rects.m_StipulationArrows = QRect(31 + titleWidth, 0, 22, 30);

    // The description, shortened to fit beside the title and centred in the rest of the strip.
    const std::wstring description = problem.m_sDescription;
    if (description.empty()) {
        rects.m_Description = QRect(120, 0, 470, 30);
        return;
    }
    std::vector<shell::TDescriptionSegment> segments;
    const bool links = shell::BuildDatabaseLink(description, segments);
    if (!links) segments.clear();
    auto measure = [&metrics](const std::wstring& text) { return metrics.horizontalAdvance(WideText(text)); };
    const std::wstring fitted = shell::FitTextToWidth(description, measure, 558 - numberWidth - titleWidth, segments);
    const int left = (numberWidth + titleWidth + 22) / 2;
    const QRect range(left, 0, 640 - left, 30);
    painter.drawText(range, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, WideText(fitted));
    const int textWidth = measure(fitted);
    const int textLeft = range.left() + (range.width() - textWidth) / 2;
    if (links) {
        // The links drawn again over the line, in blue and underlined.
        QFont underlined = painter.font();
        underlined.setUnderline(true);
        painter.setFont(underlined);
        painter.setPen(QColor(0, 0, 255));
        int x = textLeft;
        for (const auto& segment : segments) {
            const int w = measure(segment.Text);
            if (!segment.Url.empty())
                painter.drawText(QRect(x, 0, std::min(w, 599 - x), 30), Qt::AlignLeft | Qt::AlignVCenter,
                                 WideText(segment.Text));
            x += w;
        }
        painter.setFont(NormalFont());
    }
    QRect tip(textLeft - 5, (30 - metrics.height()) / 2, textWidth + 10, metrics.height());
    tip.setLeft(std::max({tip.left(), 100, rects.m_StipulationArrows.right() + 1}));
    tip.setRight(std::min(tip.right(), 540));
    rects.m_Description = tip;
}

void PaintBoard(QPainter& painter, const TChessboard& shown) {
    const bool flipped = shell::g_bBoardFlipped.load();
    const bool hovered = shell::g_nHoveredLine >= 0;
    for (int rank = 0; rank < 8; ++rank)
        for (int file = 0; file < 8; ++file) {
            const int square = rank * 8 + file;
            const uint8_t code = hovered ? shell::g_HoveredLineBoard[square] : shown.m_aBoard[square];
            const shell::TPoint at = shell::SquareOrigin(file, rank, flipped);
            DrawBitmap(painter, SquareBitmapId(code, shell::IsLightSquare(file, rank)), at.x, at.y);
        }
    DrawBitmap(painter, flipped ? 347 : 346, 0, 430);
    DrawBitmap(painter, flipped ? 349 : 348, 400, 30);
}

int ChooseStartButton(TChessProblem& problem, const TChessboard& shown, bool setup) {
    if (IsSolving(&problem) || shell::g_bRegressionRunning.load())
        return problem.m_nControl.load() == 1 ? 389 : 387;
    if (!setup && !shown.WhiteToMove() && problem.m_nType != 4) return shown.m_nPlies == 0 ? 385 : 380;
    if (&shown == problem.GetStartBoard() && !setup) {
        if (problem.m_ResultRegister.IsAllSolutionsRecordFor(int16_t(problem.m_nPlies)) ||
            problem.m_ResultRegister.IsFirstSolutionRecordFor(int16_t(problem.m_nPlies)))
            return 383;
    }
    return 379;
}

void PaintSetupHelp(QPainter& painter) {
    const QRect area = ToQRect(TRect{435, 130, 610, 447});
    painter.fillRect(area, QColor(195, 227, 235));
    DrawDashedFrame(painter, area);
    painter.setFont(SmallFont());
    const QString title = Utf8(PickText("Tryb ustawiania pozycji", "Position setting mode", "Режим налаштування позиції"));
    const QString help = Utf8(PickText(
        "Tryb ustawiania pozycji\n(użyj narzedzia \"rączka\" - przy prawym dolnym rogu szachownicy - ażeby opuścić tryb "
        "ustawiania pozycji)\n\nTutaj przeciągnij z szachownicy bierki, które chcesz z niej usunąć (alternatywnie "
        "możesz użyć w tym celu prawego klawisza myszy)\n\nZ kolei ażeby umieścić figurę na szachownicy, przeciągnij "
        "ją na szachownicę z prostokąta powyżej (alternatywnie możesz najpierw kliknąć figurę powyżej, a następnie "
        "pole na szachownicy, na którym chcesz ją umieścić). Pamiętaj też, że możesz wkleić kod FEN pozycji do okna "
        "programu.\n\nKażdą zmianę możesz wycofać (Ctrl+Z) lub ponowić (Ctrl+Y)",
        "Position setting mode\n(use the \"hand\" tool - at the bottom right corner of the board - to exit the "
        "position setting mode)\n\nHere drag'n'drop pieces you want to remove from chessboard (alternatively, you can "
        "use the right mouse button to do this)\n\nTo place a piece on the board, drag it onto the board from the "
        "rectangle above (alternatively, you can click on the piece above and then on the square on the board where "
        "you want to place it). Also note that you can paste the FEN code of the position into the program "
        "window.\n\nEvery change can be undone (Cltr+Z) or redone (Ctrl+Y)",
        "Режим налаштування позиції\n(використовуйте інструмент \"рука\" - у нижньому правому куті шахової дошки - "
        "щоб вийти з режиму налаштування позиції)\n\nТут перетягніть фігури, які ви хочете видалити з шахівниці "
        "(крім того, для цього можна скористатися правою кнопкою миші)\n\nЩоб розмістити фігуру на шахівниці, "
        "перетягніть її на шахівницю з прямокутника вище (крім того, ви можете натиснути на фігуру вище, а потім на "
        "клітинку на шахівниці, де ви хочете її розмістити). Також зверніть увагу, що у вікно програми можна вставити "
        "FEN-код позиції.\n\nБудь-яку зміну можна скасувати (Cltr+Z) або повторити (Ctrl+Y)"));
    const QRect inner = area.adjusted(1, 1, -1, -1);
    const QRect measured = painter.fontMetrics().boundingRect(inner, Qt::TextWordWrap | Qt::AlignHCenter, help);
    const QRect centred(inner.left(), inner.top() + std::max(0, (inner.height() - measured.height()) / 2),
                        inner.width(), std::min(inner.height(), measured.height()));
    painter.setPen(QColor(50, 117, 168));
    painter.drawText(centred, Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop, help);
    painter.setPen(QColor(50, 117, 255));
    painter.drawText(centred, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, title);
}

void PaintThreadCounts(QPainter& painter) {
    const uint64_t n = EngineThreadCount.load();
    const int m = MultithreadingLevels.load();
    uint64_t t = 1;
    for (int i = 0; i < m && t < (uint64_t(1) << 32); ++i) t *= n;
    const QColor colour = t > shell::PhysicalCoreCount + shell::LogicalProcessorCount ? QColor(255, 0, 0)
                          : t > shell::PhysicalCoreCount                              ? QColor(219, 109, 34)
                                                                                      : QColor(0, 255, 0);
    QRect box = ToQRect(shell::kThreadIcon);
    const bool both = m > 1 && n > 1;
    if (both) box.translate(-3, 3);
    painter.setPen(colour);
    painter.setFont(NormalFont());
    painter.drawText(box, Qt::AlignCenter, QString::number(n));
    if (both) {
        painter.setFont(SmallFont());
        const QRect quarter(box.center().x(), box.top(), box.width() / 2, box.height() / 2);
        painter.drawText(quarter, Qt::AlignCenter, QString::number(m));
    }
}

void PaintToolRow(QPainter& painter, TChessProblem& problem, const TChessboard& shown) {
    const bool ownBoard = &shown == problem.GetStartBoard();
    if (IsSolving(&problem)) {
        painter.fillRect(QRect(430, 95, 63, 29), Qt::white);
        painter.setFont(NormalFont());
        painter.setPen(Qt::black);
        painter.drawText(QRect(432, 106, 59, 35), Qt::AlignHCenter | Qt::AlignTop, Utf8(shell::ClockText()));
    } else {
        painter.fillRect(ToQRect(TRect{427, 92, 493, 128}), Qt::white);
        if (!ownBoard) DrawBitmap(painter, 354, 430, 95);
    }
    DrawBitmap(painter, shell::HasUnsavedChanges() ? 376 : 377, 590, 90);
    const bool threadsLive = !IsSolving(&problem) && ownBoard && shown.WhiteToMove();
    DrawBitmap(painter, threadsLive ? 393 : 394, 562, 93);
    DrawBitmap(painter, 391, 498, 93);
    DrawBitmap(painter, 370, 532, 95);
    if (threadsLive) PaintThreadCounts(painter);
}

void PaintMovesPanel(QPainter& painter, TChessProblem& problem, const TChessboard& shown, bool setup) {
    const shell::TMovesPanel panel = shell::LayoutMovesPanel(problem, shown, setup, {});
    if (panel.m_Cells.empty()) return;
    const int h = panel.m_nRowHeight;
    painter.setFont(SmallFont());
    painter.setPen(Qt::black);
    for (const auto& [row, number] : panel.m_Numbers)
        painter.drawText(QRect(440, 130 + row * h, 30, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::number(number) + ".");
    for (const shell::TMoveCell& cell : panel.m_Cells) {
        const bool redo = cell.m_Kind == shell::TMoveCellKind::Redo;
        const QColor colour = cell.m_bMainVariant    ? (redo ? QColor(166, 240, 166) : QColor(0, 64, 0))
                              : cell.m_bOtherVariant ? (redo ? QColor(166, 166, 240) : QColor(0, 0, 64))
                              : redo                 ? QColor(186, 186, 186)
                                                     : Qt::black;
        painter.setPen(colour);
        painter.drawText(QRect(475 + 80 * cell.m_nColumn, 130 + cell.m_nRow * h, 75, h),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Utf8(cell.m_sText));
    }
    // The main-variant mark beside the row of the last played move.
    const bool allMain = std::all_of(panel.m_Cells.begin(), panel.m_Cells.end(),
                                     [](const shell::TMoveCell& c) { return c.m_bMainVariant; });
    DrawBitmap(painter, &shown == problem.GetStartBoard() ? 359 : allMain ? 357 : 358, 607,
               131 + std::max(0, panel.m_nLastRow) * h);
}

} // namespace

QFont SmallFont() {
    QFont font("DejaVu Sans");
    font.setPixelSize(10);
    return font;
}

QFont NormalFont() {
    QFont font("DejaVu Sans");
    font.setPixelSize(14);
    return font;
}

void DrawDashedFrame(QPainter& painter, const QRect& rect) {
    std::vector<shell::TPoint> blue, light;
    shell::DashedFramePixels(TRect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}, blue, light);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(0, 0, 242));
    for (const auto& p : blue) painter.drawPoint(p.x, p.y);
    painter.setPen(QColor(195, 227, 235));
    for (const auto& p : light) painter.drawPoint(p.x, p.y);
    painter.restore();
}

void DrawProgressPanel(QPainter& painter, const QRect& strip) {
    std::lock_guard<std::recursive_mutex> lock(shell::DisplayLock);
    painter.save();
    painter.setClipRect(strip);
    painter.setFont(SmallFont());
    painter.setPen(Qt::black);
    if (shell::g_bStatusMessageShown) {
        painter.drawText(strip, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, Utf8(shell::g_StatusMessage));
        painter.restore();
        return;
    }
    const QFontMetrics metrics(painter.font());
    const int lineHeight = metrics.boundingRect("|ILE|").height();
    int x = 0, y = 0;
    // Places a field of the given width: on this line when it fits, else on the next.
    auto place = [&](int width) -> QRect {
        if (x > 0 && x + width > strip.width()) {
            x = 0;
            y += lineHeight + 1;
        }
        QRect r(strip.left() + x, strip.top() + y, width, lineHeight);
        x += width + 5;
        return r;
    };
    auto field = [&](const QString& text, QColor colour) {
        const int w = metrics.horizontalAdvance(text);
        const QRect r = place(w);
        if (r.bottom() > strip.bottom()) return r;
        painter.setPen(colour);
        painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        return r;
    };
    if (!shell::g_ProblemProgressText.empty()) field(Utf8(shell::g_ProblemProgressText) + "... ", Qt::black);
    QString pass = "Pass " + QString::number(shell::g_nPassNumber);
    if (shell::g_nPassNumber < 2 && shell::g_nPassLetter) pass += QChar('a' + shell::g_nPassLetter);
    if (shell::g_nActiveHeuristics.load()) pass += " SH(" + Utf8(shell::FormatHexH()) + ")";
    const QRect passRect = field(pass + " ", Qt::black);
    shell::g_aPassFieldRect[0] = passRect.left() - strip.left();
    shell::g_aPassFieldRect[1] = passRect.top() - strip.top();
    shell::g_aPassFieldRect[2] = passRect.right() + 1 - strip.left();
    shell::g_aPassFieldRect[3] = passRect.bottom() - strip.top();
    QString resources = Utf8(shell::TempRegisterEstimateText(shell::g_nTempRegisterElements));
    if (const uint64_t held = GetRegisterMemoryUse()) resources += " GR=" + Utf8(shell::FormatMemorySize(held));
    field(resources, QColor(128, 128, 128));
    for (size_t i = 0; i < shell::g_ProgressLines.size(); ++i) {
        auto& line = shell::g_ProgressLines[i];
        QString text = QString::fromStdString(line.m_strText);
        if (i % 2 == 0) {
            // The move number, or, with check box 502 ticked, the plies left before the move.
            const int label = shell::g_bRemainingMovesNumbering.load() ? line.m_nPliesBefore - 1 : (line.m_nDepth + 2) / 2;
            text = QString::number(label) + ". " + text;
        }
        const int w = metrics.horizontalAdvance(text);
        const QRect r = place(w);
        if (r.bottom() > strip.bottom()) break;
        if (int(i) == shell::g_nHoveredLine) painter.fillRect(r, QColor(255, 255, 0));
        painter.setPen(Qt::black);
        painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        line.m_aRect[0] = r.left() - strip.left();
        line.m_aRect[1] = r.top() - strip.top();
        line.m_aRect[2] = r.right() + 1 - strip.left();
        line.m_aRect[3] = r.bottom() - strip.top();
    }
    field(QString::asprintf("%0.1f%%", double(shell::g_fProgressPercent)), QColor(0, 128, 0));
    field(QString::number(shell::g_nNodeCount), Qt::black);
    painter.restore();
}

void PaintMainWindow(QPainter& painter, TPaintedRects& rects) {
    const QRect client = painter.viewport();
    if (!shell::g_bStartupDone.load()) {
        PaintWaitingScreen(painter, client);
        shell::g_bPaintedOnce = true;
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(shell::DisplayLock);
    while (shell::g_bReplacingShownBoard.load()) std::this_thread::yield();
    TChessProblem* problem = shell::CurrentProblem();
    const TChessboard* shown = shell::GetShownBoard();
    painter.fillRect(client, Qt::white);
    if (problem) PaintTitleStrip(painter, *problem, rects);
    const bool setup = problem && shell::bSetupMode.load() && shown == problem->GetStartBoard();
    if (problem && shown) {
        DrawBitmap(painter, 367, 0, 0);
        DrawBitmap(painter, 364, 599, 0);
        PaintBoard(painter, *shown);
        DrawBitmap(painter, ChooseStartButton(*problem, *shown, setup), 0, 463);
        if (setup && !IsSolving(problem)) PaintSetupHelp(painter);
        DrawBitmap(painter, setup ? 352 : 353, 430, 30);
        PaintToolRow(painter, *problem, *shown);
        if (!IsSolving(problem)) PaintMovesPanel(painter, *problem, *shown, setup);
        DrawBitmap(painter, setup ? 361 : 362, 400, 430);
    }
    QRect strip = ToQRect(shell::kProgressStrip);
    if (shell::g_bProgressPanelEnlarged.load()) {
        strip.setBottom(strip.bottom() + shell::ProgressStripGrowth(shown ? shown->m_nRootPlies : 0));
        painter.setPen(QColor(195, 227, 235));
        painter.drawRect(strip);
    }
    rects.m_ProgressStrip = strip;
    DrawProgressPanel(painter, strip);
    if (problem && !IsSolving(problem)) {
        painter.setFont(SmallFont());
        painter.setPen(QColor(0, 128, 0));
        const QString count = Utf8(shell::FormatRegisterCount(problem->m_TempRegister.GetElementsIn()));
        painter.drawText(ToQRect(shell::kRegisterCounter), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, count);
        const QFontMetrics metrics(painter.font());
        rects.m_RegisterCounter =
            QRect(QPoint(1, 492), QPoint(std::max(2, metrics.horizontalAdvance(count)), std::max(492, 491 + metrics.height())));
    }
    if (problem && IsSolving(problem) && problem->m_nThreads > 1) {
        // The watched thread: "A" for any thread.
        DrawBitmap(painter, 395, 610, 480);
        rects.m_WatchedThread = ToQRect(TRect{620, 477, 645, 497});
        painter.setFont(SmallFont());
        painter.setPen(Qt::black);
        const int watched = shell::g_nWatchedThread;
        painter.drawText(rects.m_WatchedThread, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         watched < 0 ? QString("A") : QString::number(watched));
    } else {
        rects.m_WatchedThread = QRect();
    }
    if (setup && !IsSolving(problem)) DrawDashedFrame(painter, ToQRect(shell::kBoardRect));
    shell::g_bPaintedOnce = true;
    shell::g_bFirstPaintDone = true;
}

} // namespace window
