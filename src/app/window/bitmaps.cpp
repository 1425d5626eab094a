#include "app/window/bitmaps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <map>

#include "app/window/manual_picture.h"

namespace window {

namespace {

// Near-white and mid-grey squares: a picture of our board reads back as a diagram.
const QColor kLightSquare(246, 246, 246);
const QColor kDarkSquare(150, 150, 150);
const QColor kOutline(24, 24, 24);
const QColor kWhitePiece(252, 250, 242);
const QColor kBlackPiece(36, 36, 40);

enum PieceKind { King = 1, Pawn = 2, Bishop = 4, Rook = 8, Queen = 12, Knight = 16 };

std::map<int, QImage>& LoadedBitmaps() {
    static std::map<int, QImage> images;
    return images;
}

// Square images: (piece code, light image, dark image).
struct TSquareImage {
    uint8_t m_nCode;
    int m_nLight, m_nDark;
};
const TSquareImage kSquareImages[] = {
    {0x00, 333, 320}, {0x41, 337, 336}, {0x42, 343, 342}, {0x44, 335, 334}, {0x48, 345, 344},
    {0x4C, 341, 340}, {0x50, 339, 338}, {0x81, 324, 323}, {0x82, 330, 329}, {0x84, 322, 321},
    {0x88, 332, 331}, {0x8C, 328, 327}, {0x90, 326, 325},
};

QPainterPath PiecePath(int kind) {
    QPainterPath path;
    auto base = [&path] { path.addRoundedRect(QRectF(12, 37, 26, 6), 2, 2); };
    switch (kind) {
    case Pawn:
        path.addEllipse(QPointF(25, 15), 6, 6);
        path.moveTo(17, 37);
        path.lineTo(20, 27);
        path.quadTo(25, 20, 30, 27);
        path.lineTo(33, 37);
        path.closeSubpath();
        base();
        break;
    case Rook: {
        const QPointF top[] = {{14, 9},  {19, 9},  {19, 13}, {23, 13}, {23, 9},  {27, 9},
                               {27, 13}, {31, 13}, {31, 9},  {36, 9},  {36, 18}, {14, 18}};
        path.addPolygon(QPolygonF(QList<QPointF>(std::begin(top), std::end(top))));
        path.closeSubpath();
        path.addRect(QRectF(17, 18, 16, 19));
        base();
        break;
    }
    case Knight: {
        const QPointF head[] = {{15, 40}, {16, 31}, {23, 24}, {15, 27}, {11, 23}, {18, 14},
                                {21, 7},  {24, 11}, {30, 12}, {36, 20}, {37, 40}};
        path.addPolygon(QPolygonF(QList<QPointF>(std::begin(head), std::end(head))));
        path.closeSubpath();
        base();
        break;
    }
    case Bishop:
        path.addEllipse(QPointF(25, 8), 3, 3);
        path.addEllipse(QRectF(17, 11, 16, 22));
        path.addRect(QRectF(20, 31, 10, 6));
        // A base two thirds of the square wide: the diagram recognition tells a bishop by it.
        path.addRoundedRect(QRectF(6, 37, 38, 6), 2, 2);
        break;
    case Queen: {
        // Five points at one height: the crown is wide from its top row down.
        const QPointF crown[] = {{11, 37}, {7, 12},  {13, 24}, {16, 12}, {20, 24}, {25, 12},
                                 {30, 24}, {34, 12}, {37, 24}, {43, 12}, {39, 37}};
        path.addPolygon(QPolygonF(QList<QPointF>(std::begin(crown), std::end(crown))));
        path.closeSubpath();
        for (double x : {7.0, 16.0, 25.0, 34.0, 43.0})
            path.addEllipse(QPointF(x, 10), 2.5, 2.5);
        base();
        break;
    }
    case King: {
        const QPointF body[] = {{14, 37}, {11, 23}, {19, 20}, {25, 25}, {31, 20}, {39, 23}, {36, 37}};
        path.addPolygon(QPolygonF(QList<QPointF>(std::begin(body), std::end(body))));
        path.closeSubpath();
        path.addRect(QRectF(23.5, 5, 3, 16));
        path.addRect(QRectF(19.5, 9, 11, 3));
        base();
        break;
    }
    default:
        break;
    }
    path.setFillRule(Qt::WindingFill);
    return path;
}

// Draws a piece of the kind into a 50 x 50 box scaled to `size` at (x, y).
void DrawPiece(QPainter& painter, int kind, bool white, double x, double y, double size) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(x, y);
    painter.scale(size / 50.0, size / 50.0);
    painter.setPen(QPen(kOutline, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(white ? kWhitePiece : kBlackPiece);
    painter.drawPath(PiecePath(kind));
    // Inner details in the contrasting colour.
    painter.setPen(QPen(white ? kOutline : QColor(220, 220, 220), 1.2));
    if (kind == Knight) painter.drawEllipse(QPointF(22, 15), 1.2, 1.2);
    if (kind == Bishop) painter.drawLine(QPointF(27, 16), QPointF(23, 23));
    if (kind == King || kind == Queen) painter.drawLine(QPointF(15, 33), QPointF(35, 33));
    painter.restore();
}

QImage NewImage(int w, int h, QColor fill = Qt::white) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QImage SquareImage(uint8_t code, bool light) {
    QImage image = NewImage(50, 50, light ? kLightSquare : kDarkSquare);
    if (code != 0) {
        QPainter painter(&image);
        DrawPiece(painter, code & 0x1F, (code & 0x40) != 0, 0, 0, 50);
    }
    return image;
}

QImage Greyed(QImage image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int g = qGray(image.pixel(x, y));
            const int v = 128 + g / 2;
            image.setPixel(x, y, qRgb(v, v, v));
        }
    return image;
}

QFont StripFont(int pixels, bool bold = true) {
    QFont font("DejaVu Sans");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QImage Arrow(int w, int h, QColor colour, bool right) {
    QImage image = NewImage(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    const double m = h / 2.0;
    QPolygonF shape;
    if (right)
        shape << QPointF(3, m - 4) << QPointF(w / 2.0, m - 4) << QPointF(w / 2.0, 3) << QPointF(w - 3, m)
              << QPointF(w / 2.0, h - 3) << QPointF(w / 2.0, m + 4) << QPointF(3, m + 4);
    else
        shape << QPointF(w - 3, m - 4) << QPointF(w / 2.0, m - 4) << QPointF(w / 2.0, 3) << QPointF(3, m)
              << QPointF(w / 2.0, h - 3) << QPointF(w / 2.0, m + 4) << QPointF(w - 3, m + 4);
    p.drawPolygon(shape);
    return image;
}

QImage UpDownArrows(QColor colour) {
    QImage image = NewImage(22, 30);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF() << QPointF(11, 2) << QPointF(19, 12) << QPointF(3, 12));
    p.drawPolygon(QPolygonF() << QPointF(11, 28) << QPointF(19, 18) << QPointF(3, 18));
    return image;
}

void DrawBook(QPainter& p, double x, double y, QColor colour) {
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(colour);
    p.drawRect(QRectF(x, y, 9, 12));
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(QPointF(x + 2, y + 2), QPointF(x + 2, y + 10));
}

QImage StartButton(int id) {
    const bool stop = id == 387;
    const bool grey = id == 385;
    QColor face = stop ? QColor(200, 40, 40) : grey ? QColor(170, 170, 170) : QColor(46, 160, 67);
    QImage image = NewImage(51, 39);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(face.darker(160), 1));
    QLinearGradient gradient(0, 0, 0, 39);
    gradient.setColorAt(0, face.lighter(130));
    gradient.setColorAt(1, face);
    p.setBrush(gradient);
    p.drawRoundedRect(QRectF(1.5, 4.5, 48, 30), 6, 6);
    p.setPen(Qt::white);
    p.setFont(StripFont(11));
    p.drawText(QRectF(1, 4, 49, 31), Qt::AlignCenter, stop ? "STOP" : "START");
    if (id == 380 || id == 381) {
        p.setPen(QColor(255, 230, 0));
        p.setFont(StripFont(13));
        p.drawText(QRectF(38, 3, 12, 16), Qt::AlignCenter, "!");
    }
    if (id == 381 || id == 384) DrawBook(p, 3, 23, QColor(60, 90, 200));
    if (id == 383) {
        DrawBook(p, 3, 23, QColor(60, 90, 200));
        DrawBook(p, 13, 23, QColor(200, 90, 60));
    }
    return image;
}

QImage Hand(bool colour) {
    QImage image = NewImage(34, 38);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor skin = colour ? QColor(240, 196, 150) : QColor(200, 200, 200);
    p.setPen(QPen(colour ? QColor(120, 70, 30) : QColor(120, 120, 120), 1.2));
    p.setBrush(skin);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(8, 17, 18, 17), 5, 5);
    for (int i = 0; i < 4; ++i) hand.addRoundedRect(QRectF(8 + 4.5 * i, 5 + (i == 0 || i == 3 ? 3 : 0), 4, 16), 2, 2);
    hand.addRoundedRect(QRectF(24, 18, 8, 4), 2, 2);
    hand.setFillRule(Qt::WindingFill);
    p.drawPath(hand.simplified());
    return image;
}

QImage Spool(int w, int h, bool colour) {
    QImage image = NewImage(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor wood = colour ? QColor(190, 140, 80) : QColor(190, 190, 190);
    const QColor thread = colour ? QColor(60, 110, 210) : QColor(160, 160, 160);
    p.setPen(Qt::NoPen);
    p.setBrush(wood);
    p.drawRect(QRectF(1, 1, w - 2, h * 0.15));
    p.drawRect(QRectF(1, h * 0.85 - 1, w - 2, h * 0.15));
    p.setBrush(thread);
    p.drawRect(QRectF(w * 0.18, h * 0.15, w * 0.64, h * 0.7));
    p.setPen(QPen(thread.darker(140), 1));
    for (double y = h * 0.2; y < h * 0.82; y += 3) p.drawLine(QPointF(w * 0.18, y), QPointF(w * 0.82, y));
    return image;
}

QImage Picture() {
    QImage image(332, 480, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient sky(0, 0, 0, 480);
    sky.setColorAt(0, QColor(40, 70, 130));
    sky.setColorAt(1, QColor(150, 190, 230));
    p.fillRect(image.rect(), sky);
    // A board in perspective under a large king.
    for (int r = 0; r < 8; ++r)
        for (int f = 0; f < 8; ++f) {
            const double y0 = 330 + r * 18.75, y1 = y0 + 18.75;
            auto xAt = [](double y, double f) { return 166 + (f - 4) * (20 + (y - 330) * 0.12); };
            QPolygonF cell;
            cell << QPointF(xAt(y0, f), y0) << QPointF(xAt(y0, f + 1), y0) << QPointF(xAt(y1, f + 1), y1)
                 << QPointF(xAt(y1, f), y1);
            p.setPen(Qt::NoPen);
            p.setBrush(((f + r) & 1) ? kLightSquare : kDarkSquare);
            p.drawPolygon(cell);
        }
    DrawPiece(p, King, true, 66, 90, 200);
    DrawPiece(p, Queen, false, 10, 220, 110);
    p.setPen(QColor(255, 255, 255));
    p.setFont(StripFont(30));
    p.drawText(QRectF(0, 20, 332, 50), Qt::AlignCenter, "Brenvolt");
    return image;
}

QImage Mark(int w, int h, QColor colour, bool star) {
    QImage image = NewImage(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    if (star) {
        QPolygonF s;
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2 ? 0.42 : 1.0) * (w / 2.0 - 1);
            s << QPointF(w / 2.0 + r * std::cos(a), h / 2.0 + r * std::sin(a));
        }
        p.drawPolygon(s);
    } else {
        p.drawEllipse(QRectF(1, 1, w - 2, h - 2));
    }
    return image;
}

// Busy frame k (16 x 16): eight dots round the centre, dot k dark and the
// two before it fading, so that the frames in turn go round.
QImage BusyFrame(int k) {
    QImage image = NewImage(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 4;
        const int age = (k - i + 8) % 8;
        const QColor colour = age == 0   ? QColor(200, 90, 10)
                              : age == 1 ? QColor(230, 150, 80)
                              : age == 2 ? QColor(245, 200, 160)
                                         : QColor(210, 210, 210);
        p.setBrush(colour);
        p.drawEllipse(QPointF(8 + 5.5 * std::cos(a), 8 + 5.5 * std::sin(a)), 1.8, 1.8);
    }
    return image;
}

// The big icon of a running (302) or paused (303) solve: the white king
// with an orange badge of dots, or a grey one with the two bars of a pause.
QImage BusyBigIcon(bool paused) {
    QImage image = NewImage(32, 32);
    QPainter p(&image);
    DrawPiece(p, King, true, 0, 0, 32);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(paused ? QColor(150, 150, 150) : QColor(240, 140, 30));
    p.drawEllipse(QRectF(17.5, 17.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    if (paused) {
        p.drawRect(QRectF(21, 20.5, 2, 7));
        p.drawRect(QRectF(25, 20.5, 2, 7));
    } else {
        for (double x : {20.5, 24.0, 27.5})
            p.drawEllipse(QPointF(x, 24), 1.2, 1.2);
    }
    return image;
}

// A menu item's picture: 16 x 16, the drawing scaled into it on white.
QImage MenuPicture(const QImage& drawing) {
    QImage image = NewImage(16, 16);
    const QImage scaled = drawing.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&image);
    p.drawImage((16 - scaled.width()) / 2, (16 - scaled.height()) / 2, scaled);
    return image;
}

// A triangle pointing right, the sign of a solve that starts or goes on.
QImage PlaySign(QColor colour, bool withBar) {
    QImage image = NewImage(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    const double left = withBar ? 6 : 3;
    if (withBar) p.drawRect(QRectF(2, 3, 2, 10));
    p.drawPolygon(QPolygonF() << QPointF(left, 2) << QPointF(14, 8) << QPointF(left, 14));
    return image;
}

} // namespace

const std::vector<int>& BitmapIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> v;
        for (int id = 320; id <= 354; ++id)
            if (id != 355) v.push_back(id);
        for (int id : {356, 357, 358, 359, 360, 361, 362, 364, 365, 367, 368, 370, 371, 372, 374, 376, 377, 379, 380,
                       381, 383, 384, 385, 387, 389, 391, 393, 394, 395, 396, 397, 398, 399})
            v.push_back(id);
        // The menu items' pictures.
        for (int id : {355, 363, 366, 369, 373, 375, 378, 382, 386, 388, 390, 392})
            v.push_back(id);
        // The busy icons: the big ones of a running and a paused solve, the eight frames.
        for (int id : {302, 303, 311, 312, 313, 314, 315, 316, 317, 318})
            v.push_back(id);
        return v;
    }();
    return ids;
}

QSize BitmapSize(int id) {
    if (id >= 320 && id <= 345) return {50, 50};
    if (id >= 311 && id <= 318) return {16, 16};
    switch (id) {
    case 355:
    case 363:
    case 366:
    case 369:
    case 373:
    case 375:
    case 378:
    case 382:
    case 386:
    case 388:
    case 390:
    case 392:
        return {16, 16};
    case 302:
    case 303:
        return {32, 32};
    case 346: case 347: return {397, 38};
    case 348: case 349: return {28, 395};
    case 350: case 351: return {50, 50};
    case 352: case 353: return {193, 55};
    case 354: case 364: case 365: case 367: case 368: return {29, 29};
    case 356: return {13, 13};
    case 357: case 358: case 359: return {16, 16};
    case 360: return {10, 10};
    case 371: return {11, 11};
    case 361: case 362: return {34, 38};
    case 370: return {26, 26};
    case 372: return {31, 31};
    case 374: return {40, 33};
    case 376: case 377: return {33, 33};
    case 379: case 380: case 381: case 383: case 384: case 385: case 387: return {51, 39};
    case 389: return {34, 34};
    case 391: return {31, 33};
    case 393: case 394: return {28, 33};
    case 395: return {10, 11};
    case 396: case 397: return {22, 30};
    case 398: return {18, 15};
    case 399: return {332, 480};
    default: return {};
    }
}

QImage RenderBitmap(int id) {
    for (const TSquareImage& s : kSquareImages) {
        if (s.m_nLight == id) return SquareImage(s.m_nCode, true);
        if (s.m_nDark == id) return SquareImage(s.m_nCode, false);
    }
    const QSize size = BitmapSize(id);
    switch (id) {
    case 346: case 347: {
        QImage image = NewImage(397, 38);
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setPen(QColor(40, 40, 40));
        p.setFont(StripFont(16));
        for (int i = 0; i < 8; ++i)
            p.drawText(QRectF(50 * i, 0, 50, 30), Qt::AlignCenter, QString(QChar(id == 346 ? 'a' + i : 'h' - i)));
        return image;
    }
    case 348: case 349: {
        QImage image = NewImage(28, 395);
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setPen(QColor(40, 40, 40));
        p.setFont(StripFont(16));
        for (int i = 0; i < 8; ++i)
            p.drawText(QRectF(0, 50 * i, 24, 50), Qt::AlignCenter, QString::number(id == 348 ? 8 - i : 1 + i));
        return image;
    }
    case 350: case 351: {
        QImage image = NewImage(50, 50, QColor(230, 230, 250));
        QPainter p(&image);
        const int kinds[] = {Queen, Rook, Bishop, Knight};
        for (int i = 0; i < 4; ++i) DrawPiece(p, kinds[i], id == 351, 25 * (i % 2), 25 * (i / 2), 25);
        return image;
    }
    case 352: case 353: {
        QImage image = NewImage(193, 55, QColor(245, 245, 245));
        QPainter p(&image);
        const int kinds[] = {King, Queen, Rook, Bishop, Knight, Pawn};
        for (int row = 0; row < 2; ++row)
            for (int k = 0; k < 6; ++k) DrawPiece(p, kinds[k], row == 0, 32 * k + 2, 27 * row, 28);
        p.end();
        return id == 352 ? image : Greyed(image);
    }
    case 354: return Arrow(29, 29, QColor(60, 110, 210), false);
    case 372: return Arrow(31, 31, QColor(60, 110, 210), true);
    case 364: return Arrow(29, 29, QColor(40, 170, 60), true);
    case 367: return Arrow(29, 29, QColor(40, 170, 60), false);
    case 365: return Arrow(29, 29, QColor(160, 160, 160), true);
    case 368: return Arrow(29, 29, QColor(160, 160, 160), false);
    case 356: return Mark(13, 13, QColor(230, 140, 20), false);
    case 357: return Mark(16, 16, QColor(250, 200, 0), true);
    case 358: return Mark(16, 16, QColor(200, 200, 200), true);
    case 359: return Mark(16, 16, QColor(120, 180, 250), true);
    case 360: return Mark(10, 10, QColor(60, 110, 210), false);
    case 371: return Mark(11, 11, QColor(40, 170, 60), false);
    case 361: return Hand(true);
    case 362: return Hand(false);
    case 370: {
        QImage image = NewImage(26, 26);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(110, 110, 120));
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(13, 13);
            p.rotate(45 * i);
            p.drawRect(QRectF(-2.5, -12, 5, 6));
            p.restore();
        }
        p.drawEllipse(QPointF(13, 13), 8, 8);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(13, 13), 3.5, 3.5);
        return image;
    }
    case 374: {
        QImage image = NewImage(40, 33);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(60, 110, 210), 3));
        p.drawArc(QRectF(6, 3, 28, 27), 30 * 16, 150 * 16);
        p.drawArc(QRectF(6, 3, 28, 27), 210 * 16, 150 * 16);
        return image;
    }
    case 376: case 377: {
        QImage image = NewImage(33, 33);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QColor body = id == 376 ? QColor(50, 90, 170) : QColor(170, 170, 170);
        p.setPen(QPen(body.darker(150), 1));
        p.setBrush(body);
        p.drawRoundedRect(QRectF(3.5, 3.5, 26, 26), 3, 3);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8.5, 3.5, 16, 10));
        p.setBrush(body.lighter(160));
        p.drawRect(QRectF(9.5, 19.5, 14, 10));
        return image;
    }
    case 379: case 380: case 381: case 383: case 384: case 385: case 387: return StartButton(id);
    case 389: {
        QImage image = NewImage(34, 34);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(210, 40, 40));
        p.drawPolygon(QPolygonF() << QPointF(4, 8) << QPointF(16, 8) << QPointF(16, 3) << QPointF(24, 11)
                                  << QPointF(16, 19) << QPointF(16, 14) << QPointF(4, 14));
        p.setBrush(QColor(40, 170, 60));
        p.drawPolygon(QPolygonF() << QPointF(30, 20) << QPointF(18, 20) << QPointF(18, 15) << QPointF(10, 23)
                                  << QPointF(18, 31) << QPointF(18, 26) << QPointF(30, 26));
        return image;
    }
    case 391: {
        QImage image = NewImage(31, 33);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(150, 100, 20), 1.2));
        p.setBrush(QColor(250, 200, 80));
        p.drawPolygon(QPolygonF() << QPointF(3, 12) << QPointF(14, 3) << QPointF(28, 3) << QPointF(28, 29)
                                  << QPointF(14, 29) << QPointF(3, 20));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(10, 16), 2.5, 2.5);
        return image;
    }
    case 393: return Spool(28, 33, true);
    case 394: return Spool(28, 33, false);
    case 395: return Spool(10, 11, true);
    case 396: return UpDownArrows(QColor(20, 20, 20));
    case 397: return UpDownArrows(QColor(180, 180, 180));
    case 398: {
        QImage image = NewImage(18, 15);
        QPainter p(&image);
        p.setPen(QPen(QColor(120, 100, 20), 1));
        p.setBrush(QColor(255, 240, 140));
        p.drawRect(QRectF(1.5, 1.5, 15, 12));
        for (int y = 5; y <= 11; y += 3) p.drawLine(4, y, 14, y);
        return image;
    }
    case 399: return Picture();
    case 386:
        return PlaySign(QColor(46, 160, 67), false);
    case 390:
        return PlaySign(QColor(46, 160, 67), true);
    case 388: {
        QImage image = NewImage(16, 16);
        QPainter p(&image);
        p.setPen(QPen(QColor(130, 20, 20), 1));
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
        return image;
    }
    case 382: {
        QImage image = NewImage(16, 16);
        QPainter p(&image);
        DrawPiece(p, King, false, 0, 0, 16);
        return image;
    }
    case 355:
        return Arrow(16, 16, QColor(60, 110, 210), false);
    case 373:
        return Arrow(16, 16, QColor(60, 110, 210), true);
    case 369:
        return Arrow(16, 16, QColor(40, 170, 60), false);
    case 366:
        return Arrow(16, 16, QColor(40, 170, 60), true);
    case 363:
        return MenuPicture(Hand(true));
    case 375:
        return MenuPicture(RenderBitmap(374));
    case 378:
        return MenuPicture(RenderBitmap(376));
    case 392:
        return MenuPicture(RenderBitmap(391));
    case 302:
    case 303:
        return BusyBigIcon(id == 303);
    case 311:
    case 312:
    case 313:
    case 314:
    case 315:
    case 316:
    case 317:
    case 318:
        return BusyFrame(id - 311);
    default: return size.isEmpty() ? QImage() : NewImage(size.width(), size.height());
    }
}

bool LoadBoardBitmaps(const QString& folder) {
    auto& images = LoadedBitmaps();
    images.clear();
    bool all = true;
    for (int id : BitmapIds()) {
        QImage image(QDir(folder).filePath(QString::number(id) + ".png"));
        if (image.isNull()) {
            all = false;
            continue;
        }
        images[id] = image.convertToFormat(QImage::Format_RGB32);
    }
    return all;
}

QString DefaultAssetsFolder() {
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("assets");
    if (QFileInfo(beside).isDir()) return beside;
#ifdef BRENVOLT_ASSETS_DIR
    return QString::fromUtf8(BRENVOLT_ASSETS_DIR);
#else
    return beside;
#endif
}

const QImage* Bitmap(int id) {
    auto& images = LoadedBitmaps();
    auto it = images.find(id);
    return it == images.end() ? nullptr : &it->second;
}

bool WriteBitmaps(const QString& folder) {
    QDir().mkpath(folder);
    bool all = true;
    for (int id : BitmapIds()) all = RenderBitmap(id).save(QDir(folder).filePath(QString::number(id) + ".png")) && all;
    // The quick-start manual of the Help menu is drawn with them.
    return RenderManualPicture().save(QDir(folder).filePath("help.png")) && all;
}

int SquareBitmapId(uint8_t code, bool light) {
    if (code == 0xA2) code = 0x82;
    else if (code & 0x20) code = 0;
    for (const TSquareImage& s : kSquareImages)
        if (s.m_nCode == code) return light ? s.m_nLight : s.m_nDark;
    return light ? 333 : 320;
}

} // namespace window
