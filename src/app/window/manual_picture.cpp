#include "app/window/manual_picture.h"

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

namespace window {

namespace {

// One numbered part of the window: where the sketch draws it and what it
// does, in English, Polish and Ukrainian.
struct TManualPart {
    QRect m_Place;
    const char* m_aText[3];
};

// The sketch follows the window's layout (board 400 x 400 under the title
// line, the tools to its right, the progress strip below), at full scale.
const TManualPart kParts[] = {
    {QRect(0, 0, 100, 30),
     {"Problem number and stipulation: Ctrl+G chooses a number, Ctrl+Shift+G a problem from the list",
      "Numer problemu i warunek: Ctrl+G wybiera numer, Ctrl+Shift+G problem z listy",
      "Номер задачі та умова: Ctrl+G вибирає номер, Ctrl+Shift+G задачу зі списку"}},
    {QRect(110, 0, 480, 30),
     {"Description: a click edits it", "Opis: kliknięcie go zmienia", "Опис: клацання змінює його"}},
    {QRect(0, 30, 400, 400),
     {"Board: drag the men to play moves; Ctrl+V pastes a FEN, an entry or a diagram",
      "Szachownica: przeciągaj bierki, by grać; Ctrl+V wkleja FEN, wpis lub diagram",
      "Дошка: перетягуйте фігури, щоб ходити; Ctrl+V вставляє FEN, запис або діаграму"}},
    {QRect(405, 440, 30, 30),
     {"Hand: setting up the position (men from the palette, right click removes)",
      "Ręka: ustawianie pozycji (bierki z palety, prawy klawisz usuwa)",
      "Рука: розстановка позиції (фігури з палітри, права кнопка прибирає)"}},
    {QRect(430, 30, 195, 100),
     {"Palette and tools: tags, options, threads, Ctrl+S saves",
      "Paleta i narzędzia: tagi, opcje, wątki, Ctrl+S zapisuje",
      "Палітра й інструменти: теги, параметри, потоки, Ctrl+S зберігає"}},
    {QRect(0, 470, 50, 30),
     {"START: F5 solves, Shift+F5 finds every key, Ctrl+F5 asks for heuristics; right click pauses",
      "START: F5 rozwiązuje, Shift+F5 szuka wszystkich rozwiązań, Ctrl+F5 pyta o heurystyki; prawy klawisz: pauza",
      "START: F5 розв'язує, Shift+F5 шукає всі ключі, Ctrl+F5 питає про евристики; права кнопка: пауза"}},
    {QRect(55, 470, 560, 115),
     {"Progress: the pass, the heuristics, the threads, the clock and the line searched",
      "Postęp: przebieg, heurystyki, wątki, zegar i badany wariant",
      "Прогрес: прохід, евристики, потоки, годинник і лінія, що досліджується"}},
};

const char* const kTitle[3] = {"Brenvolt - quick start", "Brenvolt - szybki start", "Brenvolt - швидкий старт"};
const char* const kMore[3] = {"Ctrl+Z / Ctrl+Y undo and redo an edit. More: readme.txt (Help menu).",
                              "Ctrl+Z / Ctrl+Y cofa i ponawia zmianę. Więcej: readme.txt (menu Pomoc).",
                              "Ctrl+Z / Ctrl+Y скасовує і повторює зміну. Більше: readme.txt (меню Поміч)."};

QFont ManualFont(int pixels, bool bold) {
    QFont font("DejaVu Sans");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

QImage RenderManualPicture() {
    constexpr int kSketchX = 20, kSketchY = 60, kLegendX = 680, kWidth = 1500, kHeight = 760;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::black);
    painter.setFont(ManualFont(24, true));
    painter.drawText(QRect(kSketchX, 12, kWidth - 40, 36), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8(kTitle[0]) + "   /   " + QString::fromUtf8(kTitle[1]) + "   /   " +
                         QString::fromUtf8(kTitle[2]));

    // The window in outline: the board's squares light and grey, the parts framed and numbered.
    painter.setPen(QColor(120, 120, 120));
    painter.drawRect(kSketchX - 2, kSketchY - 2, 632, 592);
    for (int rank = 0; rank < 8; ++rank)
        for (int file = 0; file < 8; ++file)
            painter.fillRect(kSketchX + file * 50, kSketchY + 30 + rank * 50, 50, 50,
                             (rank + file) % 2 ? QColor(150, 150, 150) : QColor(245, 245, 245));
    int number = 1;
    for (const TManualPart& part : kParts) {
        const QRect r = part.m_Place.translated(kSketchX, kSketchY);
        painter.setPen(QPen(QColor(0, 0, 200), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        const QRect badge(r.left() + 3, r.top() + 3, 22, 22);
        painter.setBrush(QColor(255, 215, 0));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawEllipse(badge);
        painter.setFont(ManualFont(14, true));
        painter.drawText(badge, Qt::AlignCenter, QString::number(number++));
    }

    // The legend: each part in the three languages, English first.
    int y = kSketchY;
    number = 1;
    for (const TManualPart& part : kParts) {
        painter.setPen(Qt::black);
        painter.setFont(ManualFont(15, true));
        painter.drawText(QRect(kLegendX, y, 30, 20), Qt::AlignLeft | Qt::AlignTop, QString::number(number++) + ".");
        for (int language = 0; language < 3; ++language) {
            painter.setFont(ManualFont(language == 0 ? 15 : 13, language == 0));
            painter.setPen(language == 0 ? Qt::black : QColor(70, 70, 70));
            const QRect line(kLegendX + 28, y, kWidth - kLegendX - 48, 60);
            const QRect used = painter.boundingRect(line, Qt::TextWordWrap, QString::fromUtf8(part.m_aText[language]));
            painter.drawText(line, Qt::TextWordWrap, QString::fromUtf8(part.m_aText[language]));
            y += used.height() + 1;
        }
        y += 10;
    }
    painter.setFont(ManualFont(14, false));
    painter.setPen(Qt::black);
    for (const char* more : kMore) {
        painter.drawText(QRect(kSketchX, kSketchY + 600 + 0, kWidth - 40, 20), Qt::AlignLeft, QString::fromUtf8(more));
        painter.translate(0, 22);
    }
    return image;
}

} // namespace window
