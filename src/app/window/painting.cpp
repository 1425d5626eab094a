#include "app/window/painting.h"

#include <QFontMetrics>
#include <cmath>
#include <mutex>
#include <thread>

#include "app/shell/commands/command_table.h"
#include "app/shell/commands/open_boxes.h"
#include "app/shell/commands/menu_rules.h"
#include "app/shell/commands/redo_lists.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/database_links.h"
#include "app/shell/editing/clipboard_commands.h"
#include "app/shell/mouse/mouse_clicks.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/moves_panel.h"
#include "app/shell/position_details.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/startup.h"
#include "app/shell/text_fit.h"
#include "app/shell/text_utilities.h"
#include "app/shell/window_layout.h"
#include "app/shell/window_state.h"
#include "app/solve/board_checks.h"
#include "app/solve/played/move_evaluations.h"
#include "app/solve/result_texts.h"
#include "app/solve/solve_control.h"
#include "app/window/bitmaps.h"
#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/board/texts.h"
// The right panel asks the endgame tables about the shown position.
#include "globalreg/generator/register_mate_search.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_loading.h"
#include "globalreg/store/register_lookup.h"
#include "online/tablebase_cache.h"
#include "problems/problem.h"
#include "problems/window_moves.h"
#include "services/options.h"

namespace window {

namespace {

using shell::TRect;

QRect ToQRect(const TRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }
TRect FromQRect(const QRect& r) { return r.isNull() ? TRect{} : TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

void DrawBitmap(QPainter& painter, int id, int x, int y) {
    if (const QImage* image = Bitmap(id)) painter.drawImage(x, y, *image);
}

QString Utf8(const std::string& text) { return QString::fromStdString(text); }
QString WideText(const std::wstring& text) { return QString::fromStdWString(text); }

// The painted problem is the current one: being solved is its place in the
// set of problems being solved (a run on the window thread counts as well).
bool IsSolving(const TChessProblem* problem) {
    return problem && shell::IsCurrentProblemSolving();
}

// A solving thread that has left the solving set may still play its result
// on the shown board (it holds the board lock): what the panel computes from
// the board waits for it as for a solve. While solves run the lock is theirs,
// and a problem they leave alone keeps its panel.
bool IsPanelBusy(const TChessProblem* problem) {
    return IsSolving(problem) || (solve::g_bBoardLock.load() != 0 && !solve::IsAnyProblemInSolvingSet());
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

// The room kept free on each side of the description.
constexpr int kDescriptionGap = 4;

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

    // The description, shortened to fit between the stipulation arrows and
    // the next-problem arrow and centred there: no text runs over either.
    const int left = rects.m_StipulationArrows.right() + 1 + kDescriptionGap;
    const QRect range(left, 0, std::max(0, 599 - kDescriptionGap - left), 30);
    rects.m_DescriptionRange = range;
    const std::wstring description = problem.m_sDescription;
    if (description.empty()) {
        rects.m_Description = QRect(120, 0, 470, 30);
        return;
    }
    // An open edit box shows the text being typed: the strip leaves it to the box.
    if (shell::IsBoxOpen(shell::TEditBox::Description)) {
        rects.m_Description = range;
        return;
    }
    std::vector<shell::TDescriptionSegment> segments;
    // The database keys first; without any, the first web address is the link.
    bool links = shell::BuildDatabaseLink(description, segments);
    if (!links) {
        segments.clear();
        links = shell::SplitTextAtUrl(description, segments);
        if (!links) segments.clear();
    }
    auto measure = [&metrics](const std::wstring& text) { return metrics.horizontalAdvance(WideText(text)); };
    const std::wstring fitted = shell::FitTextToWidth(description, measure, range.width(), segments);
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
        auto& targets = shell::g_PaintedTargets;
        for (const auto& segment : segments) {
            const int w = measure(segment.Text);
            if (!segment.Url.empty()) {
                const QRect place(x, 0, std::min(w, 599 - x), 30);
                painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter, WideText(segment.Text));
                // The link becomes a click target (its right edge kept off the strip's end).
                if (targets.m_nLinkCount < 5 && place.width() > 0) {
                    shell::g_aLinkUrls[targets.m_nLinkCount] = segment.Url;
                    targets.m_Links[targets.m_nLinkCount++] = FromQRect(place);
                }
            }
            x += w;
        }
        painter.setFont(NormalFont());
    }
    QRect tip(textLeft - 5, (30 - metrics.height()) / 2, textWidth + 10, metrics.height());
    tip.setLeft(std::max({tip.left(), 100, rects.m_StipulationArrows.right() + 1}));
    tip.setRight(std::min(tip.right(), 540));
    rects.m_Description = tip;
}

const QColor kFrameGreen(34, 204, 34);
const QColor kFrameRed(255, 0, 0);
const QColor kFrameSetupBlue(128, 128, 255);

// The top left corner of a square's image on the board as it is turned.
QPoint SquarePlace(int square, bool flipped) {
    const shell::TPoint at = shell::SquareOrigin(square % 8, square / 8, flipped);
    return QPoint(at.x, at.y);
}

// A frame `width` pixels thick just inside the square: that many 1-pixel
// frames, each one pixel further in.
void FrameSquare(QPainter& painter, const QPoint& at, const QColor& colour, int width) {
    const int size = 50;
    painter.fillRect(QRect(at.x(), at.y(), size, width), colour);
    painter.fillRect(QRect(at.x(), at.y() + size - width, size, width), colour);
    painter.fillRect(QRect(at.x(), at.y(), width, size), colour);
    painter.fillRect(QRect(at.x() + size - width, at.y(), width, size), colour);
}

// The marks on the board: the squares of a move being played out, then the
// square of the piece picked up and the square under the dragged piece, on
// the board turned as the squares were painted.
void PaintSquareMarks(QPainter& painter, bool flipped, bool setup) {
    // Solve control's highlight gets the green frame of a marked square: the
    // from square while the move waits, both squares while it is shown.
    for (const uint8_t square : {solve::g_nHighlightFrom.load(), solve::g_nHighlightTo.load()})
        if (square < 64) FrameSquare(painter, SquarePlace(square, flipped), kFrameGreen, 3);
    const uint8_t drag = shell::g_nDragSquare, marked = shell::g_nMarkedSquare;
    const uint8_t squares[2] = {drag, marked == drag ? shell::kNoSquare : marked};
    for (const uint8_t square : squares) {
        if (square >= 64) continue;
        const QPoint at = SquarePlace(square, flipped);
        const int rank = square / 8;
        if (square == marked && shell::g_bPromotionPending && (rank == 7 || rank == 0)) {
            // The promotion chooser: the quarter the piece is dropped on picks the piece.
            DrawBitmap(painter, rank == 7 ? 351 : 350, at.x(), at.y());
            FrameSquare(painter, at, setup ? kFrameSetupBlue : kFrameGreen, 1);
            continue;
        }
        const bool illegal = square == marked && shell::g_bIllegalDropMark;
        FrameSquare(painter, at, setup ? kFrameSetupBlue : illegal ? kFrameRed : kFrameGreen, 3);
    }
}

void PaintBoard(QPainter& painter, const TChessboard& shown, bool setup) {
    const bool flipped = shell::g_bBoardFlipped.load();
    const bool hovered = shell::g_nHoveredLine >= 0;
    for (int rank = 0; rank < 8; ++rank)
        for (int file = 0; file < 8; ++file) {
            const int square = rank * 8 + file;
            const uint8_t code = hovered ? shell::g_HoveredLineBoard[square] : shown.m_aBoard[square];
            const shell::TPoint at = shell::SquareOrigin(file, rank, flipped);
            DrawBitmap(painter, SquareBitmapId(code, shell::IsLightSquare(file, rank)), at.x, at.y);
        }
    PaintSquareMarks(painter, flipped, setup);
    DrawBitmap(painter, flipped ? 347 : 346, 0, 430);
    DrawBitmap(painter, flipped ? 349 : 348, 400, 30);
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
    // A language whose help is longer than the box gets it a pixel smaller, until it fits.
    QFont font = SmallFont();
    QRect measured = QFontMetrics(font).boundingRect(inner, Qt::TextWordWrap | Qt::AlignHCenter, help);
    while (measured.height() > inner.height() && font.pixelSize() > 7) {
        font.setPixelSize(font.pixelSize() - 1);
        measured = QFontMetrics(font).boundingRect(inner, Qt::TextWordWrap | Qt::AlignHCenter, help);
    }
    painter.setFont(font);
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
        const bool presenting = shell::g_bShowMainVariantAfterSolve.load() != 0 || shell::AnimationState.load() != 0;
        if (!ownBoard && !presenting) DrawBitmap(painter, 354, 430, 95);
        if (!presenting && shell::HasRedoMoves(problem.m_nId)) DrawBitmap(painter, 372, 463, 95);
    }
    DrawBitmap(painter, shell::HasUnsavedChanges() ? 376 : 377, 590, 90);
    const bool threadsLive = !IsSolving(&problem) && ownBoard && shown.WhiteToMove();
    DrawBitmap(painter, threadsLive ? 393 : 394, 562, 93);
    DrawBitmap(painter, 391, 498, 93);
    DrawBitmap(painter, 370, 532, 95);
    if (threadsLive) PaintThreadCounts(painter);
}

QColor FromRgb(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The moves to redo of the problem, in the order they are replayed.
std::vector<TMove> RedoMovesInPlayOrder(uint32_t problemId) {
    std::vector<TMove> moves;
    std::lock_guard<std::recursive_mutex> lock(shell::RedoListsLock);
    auto it = shell::RedoMoveLists.find(problemId);
    if (it != shell::RedoMoveLists.end())
        for (auto entry = it->second.rbegin(); entry != it->second.rend(); ++entry) moves.push_back(entry->m_Move);
    return moves;
}

void PaintMovesPanel(QPainter& painter, TChessProblem& problem, const TChessboard& shown, bool setup,
                     TPaintedRects& rects) {
    const shell::TMovesPanel panel = shell::LayoutMovesPanel(problem, shown, setup, RedoMovesInPlayOrder(problem.m_nId));
    auto& targets = shell::g_PaintedTargets;
    shell::g_nMovesPanelRowHeight = int16_t(panel.m_nRowHeight);
    shell::g_nMovesPanelFirstRow = uint16_t(panel.m_nFirstRow);
    targets.m_nLastCellRow = panel.m_nLastRow;
    targets.m_nLastCellColumn = panel.m_nLastColumn;
    targets.m_nRedoShown = panel.m_nRedoShown;
    if (panel.m_Cells.empty()) return;
    const int h = panel.m_nRowHeight;
    painter.setFont(SmallFont());
    painter.setPen(Qt::black);
    for (const auto& [row, number] : panel.m_Numbers)
        painter.drawText(QRect(440, 130 + row * h, 30, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::number(number) + ".");
    const QString moveTip = Utf8(PickText(
        "Naciśnij prawy klawisz myszy, aby dodać komentarz do ruchu (dostępne tylko jeśli ruch jest już częścią "
        "wariantu). Naciśnij lewy przycisk myszy, aby wykonać to posunięcie na szachownicy.",
        "Press the right mouse button to add a comment to the move (available only if the move is already a part of "
        "a variant). Press the left mouse button to make this move on the chessboard.",
        "Натисніть праву кнопку миші, щоб додати коментар до ходу (доступно, лише якщо хід уже є частиною "
        "варіанта). Натисніть ліву кнопку миші, щоб зробити цей хід на шахівниці."));
    const QString branchTip = Utf8(PickText("Naciśnij prawy klawiszy myszy, aby wyświetlić menu kontekstowe z wyborem wariantów",
                                            "Right click to display context menu with variants/branches",
                                            "Клацніть правою кнопкою миші, щоб вибрати варіант"));
    for (const shell::TMoveCell& cell : panel.m_Cells) {
        const bool redo = cell.m_Kind == shell::TMoveCellKind::Redo;
        const QColor colour = cell.m_bMainVariant    ? (redo ? QColor(166, 240, 166) : QColor(0, 64, 0))
                              : cell.m_bOtherVariant ? (redo ? QColor(166, 166, 240) : QColor(0, 0, 64))
                              : redo                 ? QColor(186, 186, 186)
                                                     : Qt::black;
        const QRect place(475 + 80 * cell.m_nColumn, 130 + cell.m_nRow * h, 75, h);
        painter.setPen(colour);
        painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Utf8(cell.m_sText));
        if (!cell.m_sComment.empty()) {
            // The note just left of the cell; the cell's tooltip shows the comment.
            DrawBitmap(painter, 398, place.left() - 18, place.top() + std::max(0, (h - 15) / 2));
            rects.m_CellTips.push_back({place, WideText(cell.m_sComment)});
        } else if (!cell.m_sText.empty()) {
            rects.m_CellTips.push_back({place, moveTip});
        }
        if (cell.m_bBranch) {
            const QRect mark(place.left() - 14, place.top() + 2, 13, 13);
            DrawBitmap(painter, 356, mark.left(), mark.top());
            targets.m_BranchMarkers.push_back(
                shell::TBranchMarker{FromQRect(mark), cell.m_BranchVariants, cell.m_pBranchNode, cell.m_nPly});
            rects.m_CellTips.push_back({mark, branchTip});
        }
    }
    // The main-variant mark beside the row of the last played move.
    const int markY = panel.m_nLastPlayedRow >= 0 ? 131 + panel.m_nLastPlayedRow * h : 131;
    DrawBitmap(painter, &shown == problem.GetStartBoard() ? 359 : panel.m_bPlayedIsMainVariant ? 357 : 358, 607, markY);
    targets.m_MainVariantMarker = shell::TRect{607, markY, 623, markY + 16};
}

// The global register holds the shown position, or the online tablebase answered it.
struct TDetailsSource {
    bool m_bRegister = false;
    bool m_bTablebase = false;
    TLiChessResult m_Answer;
};

TDetailsSource FindDetailsSource(TChessboard& shown) {
    TDetailsSource source;
    const bool kings = shown.m_chWhiteKingFile >= 0 && shown.m_chBlackKingFile >= 0;
    // A record out of its ranges is never handed to the register's index.
    if (!kings || !solve::IsBoardRecordSane(shown)) return source;
    // Eight men or more: only the single-queen set-up, tested on a copy with
    // the painter's own search data (painting runs on the window thread only).
    static TSearchData probeData(nullptr);
    TChessboard copy{};
    TChessboard* probe = shell::RegisterProbeOfShownPosition(shown, copy, probeData);
    if (!probe) return source;
    // While a register loads or a generation runs the look-up would wait on
    // the list: the window leaves the register out until it is free again.
    if (!IsRegisterListBusy()) {
        try {
            if (TGlobalRegister* reg = GetGlobalRegisterForPosition(*probe)) {
                source.m_bRegister = true;
                ReleaseRegisterUse(reg);
            }
        } catch (...) {
        }
    }
    // The online tablebase knows seven men at most.
    if (!source.m_bRegister && probe == &shown) source.m_bTablebase = FindKnownPositionByFen(shown, source.m_Answer);
    return source;
}

constexpr int kTabTextMargin = 3;

void PaintTabs(QPainter& painter, TPaintedRects& rects) {
    painter.fillRect(ToQRect(TRect{429, 30, 623, 85}), Qt::white);
    const bool details = shell::g_bDetailsTabSelected.load();
    const QRect tabs[2] = {ToQRect(TRect{430, 30, 526, 84}), ToQRect(TRect{527, 30, 622, 84})};
    const char* names[2] = {PickText("Wykonane posunięcia", "Moves made so far", "Зроблені ходи"),
                            PickText("Szczegóły pozycji", "Position details", "Деталі позиції ")};
    painter.setFont(SmallFont());
    for (int i = 0; i < 2; ++i) {
        const bool selected = (i == 1) == details;
        painter.setPen(selected ? QColor(62, 176, 247) : QColor(160, 174, 184));
        const QRect& r = tabs[i];
        if (selected) {
            // The selected tab is open at the bottom.
            painter.drawLine(r.bottomLeft(), r.topLeft());
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topRight(), r.bottomRight());
        } else {
            painter.drawRect(r);
        }
        painter.setPen(selected ? QColor(247, 176, 62) : QColor(184, 174, 160));
        // The name keeps off the tab's sides: one that does not fit on a line wraps.
        painter.drawText(r.adjusted(kTabTextMargin, 9, -kTabTextMargin, -7),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, Utf8(names[i]));
        shell::g_PaintedTargets.m_Tabs[i] = FromQRect(r);
    }
    shell::g_PaintedTargets.m_bTabsShown = true;
    (void)rects;
}

void PaintPositionDetails(QPainter& painter, TChessboard& shown, const TDetailsSource& source) {
    shell::TMoveValues values;
    bool found = false;
    if (source.m_bRegister) found = solve::played::EvaluateMovesByGlobalRegister(shown, nullptr, values);
    else GroupTablebaseMoves(&source.m_Answer, values, shown);
    const auto entries = shell::LayoutPositionDetails(values, source.m_bRegister, found, shown);
    painter.setFont(SmallFont());
    for (const auto& entry : entries) {
        painter.setPen(FromRgb(entry.m_nColour));
        painter.drawText(ToQRect(entry.m_Rect), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         Utf8(entry.m_sText));
        shell::g_PaintedTargets.m_ListedMoves.push_back(shell::TListedMove{entry.m_Rect, entry.m_Move});
    }
    if (entries.empty() && shown.m_nPlies < 2) {
        painter.setPen(Qt::black);
        painter.drawText(ToQRect(TRect{440, 130, 632, 162}), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         Utf8(PickText("Ostatni ruch - szczegóły niedostępne", "Last move - details unavailable",
                                       "Останній хід – деталі недоступні")));
    }
}

// The palette or the two tabs, then the moves list or the position details.
void PaintRightPanel(QPainter& painter, TChessProblem& problem, TChessboard& shown, bool setup, TPaintedRects& rects) {
    TDetailsSource source;
    if (!setup) source = FindDetailsSource(shown);
    const bool tabs = !setup && (source.m_bRegister || source.m_bTablebase);
    if (tabs) {
        PaintTabs(painter, rects);
    } else {
        shell::g_bDetailsTabSelected = false;
        DrawBitmap(painter, setup ? 352 : 353, 430, 30);
        if (setup && shell::g_nPalettePiece) {
            // The chosen palette piece framed twice.
            try {
                const int k = shell::PieceToColumn(shell::g_nPalettePiece);
                const bool white = (shell::g_nPalettePiece & WHITE) != 0;
                painter.setPen(kFrameGreen);
                const QRect frame(430 + 32 * k, white ? 30 : 57, 32, 28);
                painter.drawRect(frame.adjusted(0, 0, -1, -1));
                painter.drawRect(frame.adjusted(1, 1, -2, -2));
            } catch (...) {
            }
        }
    }
    PaintToolRow(painter, problem, shown);
    if (IsPanelBusy(&problem)) return;
    if (tabs && shell::g_bDetailsTabSelected.load()) {
        // The moves are tried on the board's node stack, which an analysis
        // of the shown board plays its own moves on while it holds the lock.
        if (solve::g_bBoardLock.load() != 0) return;
        problem.EnsureSearchData();
        PaintPositionDetails(painter, shown, source);
    }
    else PaintMovesPanel(painter, problem, shown, setup, rects);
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
    // Nothing solved yet, or another problem's solve in the background: no figures.
    if (!shell::ProgressOfCurrentProblem()) {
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
    auto field = [&](const QString& text, QColor colour, QColor background = QColor()) {
        const int w = metrics.horizontalAdvance(text);
        const QRect r = place(w);
        if (r.bottom() > strip.bottom()) return r;
        if (background.isValid()) painter.fillRect(r, background);
        painter.setPen(colour);
        painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        return r;
    };
    if (!shell::g_ProblemProgressText.empty()) {
        // The problem's progress text, wrapped from the top left: the fields
        // follow on its line, or below it when it takes two lines or more.
        const QString text = Utf8(shell::g_ProblemProgressText) + "... ";
        const int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
        const QRect wrapped = metrics.boundingRect(strip, flags, text);
        const int lines = int(std::lround(double(wrapped.height()) / lineHeight));
        painter.setPen(Qt::black);
        painter.drawText(strip, flags, text);
        if (lines >= 2) {
            y = wrapped.height() + 1;
        } else {
            x = metrics.horizontalAdvance(text) + 5;
        }
    }
    const TChessProblem* problem = shell::CurrentProblem();
    // The pass field lights up while its heuristic names are shown.
    const QRect passRect = field(Utf8(shell::PassFieldText(problem)), Qt::black,
                                 shell::g_bShowHeuristicNames ? QColor(255, 255, 0) : QColor());
    shell::g_aPassFieldRect[0] = passRect.left() - strip.left();
    shell::g_aPassFieldRect[1] = passRect.top() - strip.top();
    shell::g_aPassFieldRect[2] = passRect.right() + 1 - strip.left();
    shell::g_aPassFieldRect[3] = passRect.bottom() - strip.top();
    field(Utf8(shell::ResourcesFieldText(problem)), QColor(128, 128, 128));
    if (shell::g_bShowHeuristicNames)
        for (const shell::THeuristicNameField& name : shell::g_HeuristicNames)
            field(Utf8(name.m_sText), FromRgb(name.m_nColour));
    for (size_t i = 0; i < shell::g_ProgressLines.size(); ++i) {
        auto& line = shell::g_ProgressLines[i];
        QString text = QString::fromStdString(line.m_strText);
        if (i % 2 == 0) {
            const int label = shell::ProgressLineLabel(line, shell::g_bRemainingMovesNumbering.load());
            text = QString::number(label) + ". " + text;
        }
        const int w = metrics.horizontalAdvance(text);
        const QRect r = place(w);
        if (r.bottom() > strip.bottom()) break;
        if (int(i) == shell::g_nHoveredLine) {
            painter.fillRect(r, QColor(255, 255, 0));
            DrawRootMoveList(painter, 435, 130);
            painter.setFont(SmallFont());
        }
        painter.setPen(Qt::black);
        painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        line.m_aRect[0] = r.left() - strip.left();
        line.m_aRect[1] = r.top() - strip.top();
        line.m_aRect[2] = r.right() + 1 - strip.left();
        line.m_aRect[3] = r.bottom() - strip.top();
    }
    if (shell::ProgressFiguresShown()) {
        field(QString::asprintf("%0.1f%%", double(shell::g_fProgressPercent)), QColor(0, 128, 0));
        field(QString::number(shell::g_nNodeCount), Qt::black);
    }
    painter.restore();
}

void DrawRootMoveList(QPainter& painter, int left, int top) {
    std::lock_guard<std::recursive_mutex> lock(shell::DisplayLock);
    painter.save();
    painter.setClipping(false);
    painter.fillRect(QRect(QPoint(left - 15, top), QPoint(left + 169, top + 332)), Qt::white);
    painter.setFont(SmallFont());
    const auto& moves = shell::g_RootMoves;
    int slot = 0;
    for (size_t i = 0; i < moves.m_Moves.size() && i < 248; ++i) {
        const std::string text = shell::RootMoveText(moves.m_Moves[i]);
        if (text.empty()) continue;
        painter.setPen(FromRgb(shell::RootMoveColour(int(i), slot, moves)));
        painter.drawText(QRect(left + 50 * (slot / 20), top + 15 * (slot % 20), 49, 14),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Utf8(text));
        ++slot;
    }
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
    // The click targets are laid out again by this paint.
    shell::g_PaintedTargets = shell::TPaintedTargets{};
    rects = TPaintedRects{};
    TChessProblem* problem = shell::CurrentProblem();
    TChessboard* shown = shell::GetShownBoard();
    painter.fillRect(client, Qt::white);
    if (problem) PaintTitleStrip(painter, *problem, rects);
    const bool setup = problem && shell::bSetupMode.load() && shown == problem->GetStartBoard();
    if (problem && shown) {
        DrawBitmap(painter, 367, 0, 0);
        DrawBitmap(painter, 364, 599, 0);
        PaintBoard(painter, *shown, setup);
        DrawBitmap(painter, shell::StartButtonBitmap(*problem, *shown, setup, IsSolving(problem)), 0, 463);
        if (setup && !IsSolving(problem)) PaintSetupHelp(painter);
        PaintRightPanel(painter, *problem, *shown, setup, rects);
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
    // The count would read a register that the start of a solve is emptying.
    if (problem && !IsSolving(problem) && solve::g_bClearingRegister.load() == 0) {
        painter.setFont(SmallFont());
        painter.setPen(QColor(0, 128, 0));
        const QString count = Utf8(shell::FormatRegisterCount(problem->m_TempRegister.GetElementsIn()));
        const QRect place = ToQRect(shell::kRegisterCounter);
        painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, count);
        const QFontMetrics metrics(painter.font());
        rects.m_RegisterCounter =
            QRect(place.topLeft(), QPoint(std::max(place.left() + 1, metrics.horizontalAdvance(count)),
                                          std::max(place.top(), place.top() - 1 + metrics.height())));
    }
    if (problem && IsSolving(problem) && problem->m_nThreads > 1) {
        // The watched thread: "A" for any thread.
        DrawBitmap(painter, 395, 610, 480);
        rects.m_WatchedThread = ToQRect(TRect{620, 477, 645, 497});
        const int watched = shell::g_nWatchedThread;
        // Two digits need the small font to fit the place.
        painter.setFont(watched >= 10 ? SmallFont() : NormalFont());
        painter.setPen(Qt::black);
        painter.drawText(rects.m_WatchedThread, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         watched < 0 ? QString("A") : QString::number(watched));
    } else {
        rects.m_WatchedThread = QRect();
    }
    if (setup && !IsSolving(problem)) DrawDashedFrame(painter, ToQRect(shell::kBoardRect));
    auto& targets = shell::g_PaintedTargets;
    targets.m_ProblemNumber = FromQRect(rects.m_ProblemNumber);
    targets.m_StipulationArrows = FromQRect(rects.m_StipulationArrows);
    targets.m_Description = FromQRect(rects.m_Description);
    targets.m_ProgressStrip = FromQRect(rects.m_ProgressStrip);
    targets.m_WatchedThread = FromQRect(rects.m_WatchedThread);
    shell::g_bPaintedOnce = true;
    shell::g_bFirstPaintDone = true;
}

} // namespace window
