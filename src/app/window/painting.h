// Painting the main window by hand: the waiting screen, the title strip,
// the board with its coordinates, the tools, the right panel and the
// progress strip. Every image is copied 1:1; texts are measured and wrapped.
#pragma once
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>
#include <array>
#include <utility>
#include <vector>

namespace window {

// The rectangles a paint placed where they move with what is drawn; the
// tooltips and, later, the mouse handling read them.
struct TPaintedRects {
    QRect m_ProblemNumber;
    QRect m_StipulationArrows;
    QRect m_Description;
    // Where the description may be drawn: between the stipulation arrows and
    // the next-problem arrow; its edit box covers it.
    QRect m_DescriptionRange;
    QRect m_RegisterCounter;
    QRect m_ProgressStrip;
    QRect m_WatchedThread;
    // The moves list's cells and branch markers with their tooltip texts.
    std::vector<std::pair<QRect, QString>> m_CellTips;
};

// The window's small font (12 pixels) and its normal one.
QFont SmallFont();
QFont NormalFont();

// Paints the whole client area; `rects` gets the places that move.
void PaintMainWindow(QPainter& painter, TPaintedRects& rects);
// The progress strip into its rectangle: the status message while one is
// shown, else the pass, the resources, the line being searched and the count.
void DrawProgressPanel(QPainter& painter, const QRect& strip);
// The moves of the hovered progress line's level in the right panel, from (left, top).
void DrawRootMoveList(QPainter& painter, int left, int top);
// The two-colour dashed frame around a rectangle (left, top, right, bottom).
void DrawDashedFrame(QPainter& painter, const QRect& rect);

} // namespace window
