#include "app/shell/diagram_recognition.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "chess/board/texts.h"
#include "platform/prompt.h"

namespace shell {

namespace {

constexpr uint8_t kWhite = 0x40, kBlack = 0x80;
constexpr uint8_t kKing = 1, kPawn = 2, kBishop = 4, kRook = 8, kQueen = 12, kKnight = 16;

void ShowRecognitionBox(const char* polish, const char* english, const char* ukrainian) {
    platform::ShowMessageBox(
        PickText("Informacja", "Information", "\u0406\u043d\u0444\u043e\u0440\u043c\u0430\u0446\u0456\u044f"),
        PickText(polish, english, ukrainian), platform::MessageKind::Information);
}

} // namespace

CDiagramRecognizer::CDiagramRecognizer(int width, int height, std::vector<uint8_t> grey)
    : PictureWidth(width), PictureHeight(height), GreyImage(std::move(grey)) {}

bool CDiagramRecognizer::FromBgra32(int width, int height, const uint8_t* pixels, CDiagramRecognizer& out) {
    if (width <= 0 || height <= 0 || !pixels) return false;
    std::vector<uint8_t> grey;
    try {
        grey.resize(size_t(width) * size_t(height));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + size_t(y) * size_t(width) * 4;
        uint8_t* target = grey.data() + size_t(height - 1 - y) * size_t(width);
        for (int x = 0; x < width; ++x)
            target[x] = uint8_t((row[4 * x] + row[4 * x + 1] + row[4 * x + 2]) / 3);
    }
    out = CDiagramRecognizer(width, height, std::move(grey));
    return true;
}

void CDiagramRecognizer::ChooseLightThreshold() {
    long long bins[16] = {};
    for (size_t i = 0; i < GreyImage.size(); i += 4)
        ++bins[GreyImage[i] / 16];
    const long long pixels = (long long)PictureWidth * PictureHeight;
    const long long samples = pixels > 0 ? (pixels - 1) / 4 + 1 : 0;
    const long long quarter = samples / 4;
    if (bins[15] > quarter) {
        LightThreshold = 240;
        return;
    }
    long long lighter = 0;
    for (int b = 15; b >= 0; --b) {
        if (b < 15 && lighter > quarter && bins[b] > bins[b + 1] && bins[b] - bins[b + 1] > samples / 100) {
            int threshold = (b + 1) * 16;
            if (threshold < 180 && bins[b] > quarter) threshold += 16;
            LightThreshold = uint8_t(std::min(threshold, 255));
            return;
        }
        lighter += bins[b];
    }
}

bool CDiagramRecognizer::IsLineEdge(bool column, int index) const {
    const int length = column ? PictureHeight : PictureWidth;
    const int minimumRun = std::max(std::min(length / 8, 12), length / 16);
    int runs = 0, lightRuns = 0, darkRuns = 0, run = 0;
    bool light = false;
    auto judge = [&](bool runLight) {
        if (run >= minimumRun && run > 0) {
            ++runs;
            ++(runLight ? lightRuns : darkRuns);
        }
    };
    for (int i = 0; i < length; ++i) {
        const bool now = (column ? Pixel(index, i) : Pixel(i, index)) > LightThreshold;
        if (i > 0 && now != light) {
            judge(light);
            run = 0;
        }
        light = now;
        ++run;
    }
    if (length > 0) judge(light);
    return runs >= 8 && lightRuns >= 4 && darkRuns >= 4;
}

bool CDiagramRecognizer::IsBoardEdgeColumn(int x) const {
    return IsLineEdge(true, x);
}
bool CDiagramRecognizer::IsBoardEdgeRow(int y) const {
    return IsLineEdge(false, y);
}

TSquareRect CDiagramRecognizer::SquareRect(int k, int l) const {
    auto part = [](int size, int eighths) { return int(double(size) * eighths / 8.0); };
    return TSquareRect{BoardLeft + part(BoardWidth, k), BoardTop + part(BoardHeight, 7 - l),
                       BoardLeft + part(BoardWidth, k + 1) - 1, BoardTop + part(BoardHeight, 8 - l) - 1};
}

bool CDiagramRecognizer::RecognizeBoard() {
    if (PictureWidth <= 0 || PictureHeight <= 0 ||
        GreyImage.size() != size_t(PictureWidth) * size_t(PictureHeight))
        return false;
    ChooseLightThreshold();
    BoardLeft = BoardRight = BoardTop = BoardBottom = -1;
    for (int x = 0; x < PictureWidth && BoardLeft < 0; ++x)
        if (IsBoardEdgeColumn(x)) BoardLeft = x;
    for (int x = PictureWidth - 1; x >= 0 && BoardRight < 0; --x)
        if (IsBoardEdgeColumn(x)) BoardRight = x;
    for (int y = 0; y < PictureHeight && BoardTop < 0; ++y)
        if (IsBoardEdgeRow(y)) BoardTop = y;
    for (int y = PictureHeight - 1; y >= 0 && BoardBottom < 0; --y)
        if (IsBoardEdgeRow(y)) BoardBottom = y;
    BoardWidth = BoardRight - BoardLeft + 1;
    BoardHeight = BoardBottom - BoardTop + 1;
    if (BoardLeft < 0 || BoardRight < 0 || BoardTop < 0 || BoardBottom < 0) return false;
    for (int k = 0; k < 8; ++k)
        for (int l = 0; l < 8; ++l)
            SquareCodes[l * 8 + k] = ClassifySquare(SquareRect(k, l), k, l);
    return true;
}

CDiagramRecognizer::TRowScan CDiagramRecognizer::ScanRow(const TSquareRect& r, int y) const {
    TRowScan s;
    const int w = r.x1 - r.x0 - 1;
    // Rows and columns outside the picture are never read: such a row has no hit.
    if (y < 0 || y >= PictureHeight || w <= 0 || r.x0 + 1 < 0 || r.x1 - 1 >= PictureWidth) return s;
    auto p = [&](int j) { return Pixel(r.x0 + 1 + j, y); };
    const int light = LightThreshold, dark = DarkThreshold;
    bool previousLight = true;
    for (int j = 0; j < w; ++j) {
        const int v = p(j);
        if (v < dark) {
            s.hit = true;
            s.rawLeft = j;
            s.f = (j < w - 2 && p(j + 1) < light && p(j + 2) >= light) ? j + 2 : j + 1;
            break;
        }
        const bool isLight = v >= light;
        if (isLight && !previousLight) {
            s.hit = true;
            s.rawLeft = j;
            s.f = j;
            break;
        }
        previousLight = isLight;
    }
    previousLight = true;
    s.n = -1;
    s.K = 0;
    for (int j = w - 1; j >= 0; --j) {
        const int v = p(j);
        if (v < dark) {
            s.K = j;
            s.n = (j > 1 && p(j - 1) < light && p(j - 2) >= light) ? j - 2 : j - 1;
            break;
        }
        const bool isLight = v >= light;
        if (isLight && !previousLight) {
            s.K = j;
            s.n = j;
            break;
        }
        previousLight = isLight;
    }
    return s;
}

TSquareFeatures CDiagramRecognizer::MeasureSquare(const TSquareRect& r) const {
    TSquareFeatures m;
    const int w = r.x1 - r.x0 - 1, n = r.y1 - r.y0 - 1;
    m.InnerWidth = w;
    if (w <= 0 || n <= 0) return m;
    auto rowY = [&](int i) { return r.y0 + 1 + i; };
    int t = -1, b = -1;
    for (int i = 0; i < n; ++i)
        if (ScanRow(r, rowY(i)).hit) {
            if (t < 0) t = i;
            b = i;
        }
    if (t < 0) return m;
    m.FigureHeight = b - t + 1;
    // Base rows, from the bottom while the figure is wide.
    int kRef = 0;
    for (int i = b; i >= t; --i) {
        const TRowScan s = ScanRow(r, rowY(i));
        kRef = s.K;
        if (!s.hit || s.n - s.f + 1 < (2 * w) / 3) break;
        ++m.BaseRows;
    }
    if (t < b) {
        const int middle = (t + b) / 2, band = n / 12;
        // The largest measure of the band, below 0 too when the reference
        // edge lies left of every row (0 only with no row hit).
        std::optional<int> widest;
        for (int i = middle - band; i <= middle + band; ++i) {
            const TRowScan s = ScanRow(r, rowY(i));
            if (s.hit) widest = std::max(widest.value_or(INT_MIN), kRef - s.rawLeft + 1);
        }
        m.MiddleWidth = uint8_t(widest.value_or(0) & 0xFF);
        const int topEnd = std::min(b, t + ((BoardHeight / 8) * 16) / 100);
        for (int i = t; i <= topEnd; ++i) {
            const TRowScan s = ScanRow(r, rowY(i));
            if (s.hit && kRef - s.rawLeft + 1 >= (3 * (BoardWidth / 8)) / 4) m.WideTop = 1;
        }
    }
    for (int i = t; i <= b; ++i) {
        const TRowScan s = ScanRow(r, rowY(i));
        if (!s.hit) continue;
        if (std::abs(s.f + s.n - w) > 5)
            ++m.AsymmetricRows;
        else if (s.n >= s.f && s.rawLeft < s.K)
            break;
    }
    int count = 0, sum = 0, maxWidth = 0, minWidth = w + 1;
    for (int i = t; i <= b; ++i) {
        const int y = rowY(i);
        const TRowScan s = ScanRow(r, y);
        if (!s.hit) continue;
        const int before = count;
        if (s.n <= s.f) {
            if (m.TinyTopRows == before) ++m.TinyTopRows;
            if (m.NarrowTopRows == before) ++m.NarrowTopRows;
            maxWidth = std::max(maxWidth, 1);
            minWidth = std::min(minWidth, 1);
            sum += 1;
        } else {
            const int v = s.K - s.rawLeft + 1;
            if (m.TinyTopRows == before && w >= 35 && v <= 4) ++m.TinyTopRows;
            if (m.NarrowTopRows == before && v <= w / 4) ++m.NarrowTopRows;
            maxWidth = std::max(maxWidth, v);
            minWidth = std::min(minWidth, v);
            sum += v;
            if (i > t + 1 && i < b - 1) {
                int changes = 0, last = 0; // -1 dark, 1 light, 0 grey or none
                for (int j = s.f; j <= s.n && j < w; ++j) {
                    const int v2 = Pixel(r.x0 + 1 + j, y);
                    const int kind = v2 < DarkThreshold ? -1 : v2 >= LightThreshold ? 1 : 0;
                    ++m.InteriorPixels;
                    if (kind == 1) ++m.LightPixels;
                    if (kind == 0) ++m.GreyPixels;
                    if (j > s.f && j < s.n && kind != 0 && last != 0 && kind != last) ++changes;
                    last = kind;
                }
                if (changes >= 2) ++m.TransitionRows;
            }
        }
        ++count;
    }
    m.RowCount = count;
    m.MaxWidth = maxWidth;
    m.MinWidth = minWidth;
    m.AverageWidth = count ? sum / count : 0;
    return m;
}

uint8_t CDiagramRecognizer::ClassifySquare(const TSquareRect& rect, int file, int rank) const {
    const TSquareFeatures m = MeasureSquare(rect);
    if (m.RowCount <= 2) return 0;
    const int w = m.InnerWidth;
    const uint16_t dark = uint16_t(m.InteriorPixels - m.GreyPixels - m.LightPixels);
    const uint8_t colour = m.LightPixels < dark ? kBlack : kWhite;
    const uint32_t foreign = colour == kWhite ? uint32_t(dark) + m.GreyPixels : m.LightPixels + m.GreyPixels;
    const uint32_t height = uint32_t(std::max(m.FigureHeight, 1));
    const bool busy = (m.TransitionRows & 0xFF) > 2 || foreign > m.InteriorPixels / (2 * height);
    if (m.AsymmetricRows >= 2 && m.MiddleWidth > w / 2) return colour | kKnight;
    if (m.NarrowTopRows >= 3 && busy && m.BaseRows >= 2) return colour | kBishop;
    if (m.NarrowTopRows >= 3 && !busy && rank != 0 && rank != 7) return colour | kPawn;
    if (busy && m.MiddleWidth > w / 2 &&
        (m.TinyTopRows >= 3 || (m.NarrowTopRows >= 3 && m.MiddleWidth >= (3 * w) / 4)))
        return colour | kKing;
    if (m.MiddleWidth > w / 2 && (m.WideTop || m.AverageWidth >= (6 * w) / 10)) {
        if ((file + rank) % 2 == 1) return colour | kQueen;
        const bool white = (10 * m.LightPixels) / 6 > dark || m.LightPixels + m.GreyPixels > dark;
        return (white ? kWhite : kBlack) | kQueen;
    }
    if (m.NarrowTopRows < 3 && m.MiddleWidth <= w / 2) return colour | kRook;
    return colour | ((rank == 0 || rank == 7) ? kBishop : kPawn);
}

int PictureBitsPerPixel(int bits) {
    if (bits <= 1) return 1;
    if (bits <= 4) return 4;
    if (bits <= 8) return 8;
    if (bits <= 16) return 16;
    return bits <= 24 ? 24 : 32;
}

bool RecognizeDiagramImage(int width, int height, int bitsPerPixel, const uint8_t* pixels, uint8_t* squares) {
    if (bitsPerPixel != 32) {
        ShowRecognitionBox(
            "Program nie obs\u0142uguje tego formatu", "Program is unable handle this format",
            "\u041f\u0440\u043e\u0433\u0440\u0430\u043c\u0430 \u043d\u0435 \u043f\u0456\u0434\u0442"
            "\u0440\u0438\u043c\u0443\u0454 \u0446\u0435\u0439 \u0444\u043e\u0440\u043c\u0430\u0442");
        return false;
    }
    CDiagramRecognizer recognizer;
    if (!CDiagramRecognizer::FromBgra32(width, height, pixels, recognizer) || !recognizer.RecognizeBoard()) {
        ShowRecognitionBox(
            "Nie uda\u0142o si\u0119 rozpoznanie bitmapy", "Image was not recognized properly",
            "\u0417\u043e\u0431\u0440\u0430\u0436\u0435\u043d\u043d\u044f \u043d\u0435 \u0431\u0443"
            "\u043b\u043e \u0440\u043e\u0437\u043f\u0456\u0437\u043d\u0430\u043d\u043e \u043d\u0430"
            "\u043b\u0435\u0436\u043d\u0438\u043c \u0447\u0438\u043d\u043e\u043c");
        return false;
    }
    std::memcpy(squares, recognizer.SquareCodes, 64);
    return true;
}

} // namespace shell
