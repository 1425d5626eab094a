// Reading a chess diagram from a picture: a grey conversion, a light
// threshold from a brightness histogram, the board's edges found by runs of
// light and dark pixels, and a rule-based classifier of the 64 squares.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace shell {

struct TSquareRect {
    int x0, y0, x1, y1; // inclusive; only the inside is examined
};

struct TSquareFeatures {
    int RowCount = 0;
    int FigureHeight = 0;
    int MaxWidth = 0, AverageWidth = 0, MinWidth = 0;
    int InnerWidth = 0;
    uint8_t WideTop = 0;
    int TransitionRows = 0;
    uint8_t NarrowTopRows = 0, TinyTopRows = 0, BaseRows = 0;
    uint8_t MiddleWidth = 0;
    uint32_t InteriorPixels = 0, LightPixels = 0, GreyPixels = 0;
    uint8_t AsymmetricRows = 0;
};

class CDiagramRecognizer {
  public:
    // Rows run from the top; one grey byte per pixel.
    CDiagramRecognizer(int width, int height, std::vector<uint8_t> grey);
    // From 32-bit pixels (blue, green, red, unused), rows bottom-up.
    static bool FromBgra32(int width, int height, const uint8_t* pixels, CDiagramRecognizer& out);
    CDiagramRecognizer() = default;

    // Threshold, edges and all 64 squares; false when an edge is missing.
    bool RecognizeBoard();
    void ChooseLightThreshold();
    bool IsBoardEdgeColumn(int x) const;
    bool IsBoardEdgeRow(int y) const;
    TSquareRect SquareRect(int file, int rank) const;
    uint8_t ClassifySquare(const TSquareRect& rect, int file, int rank) const;
    TSquareFeatures MeasureSquare(const TSquareRect& rect) const;

    int PictureWidth = 0, PictureHeight = 0;
    std::vector<uint8_t> GreyImage;
    uint8_t LightThreshold = 210;
    uint8_t DarkThreshold = 96;
    int BoardLeft = -1, BoardTop = -1, BoardRight = -1, BoardBottom = -1;
    int BoardWidth = 0, BoardHeight = 0;
    uint8_t SquareCodes[64] = {};

  private:
    struct TRowScan {
        bool hit = false;
        int rawLeft = 0, f = 0; // left scan
        int n = -1, K = 0;      // right scan
    };
    TRowScan ScanRow(const TSquareRect& rect, int y) const;
    int Pixel(int x, int y) const { return GreyImage[size_t(y) * size_t(PictureWidth) + size_t(x)]; }
    bool IsLineEdge(bool column, int index) const;
};

// A picture's bits per pixel taken up to the next of 1, 4, 8, 16, 24 and 32
// (24 up to 24, else 32 above 16).
int PictureBitsPerPixel(int bits);

// Recognises a 32-bit picture (rows bottom-up) and writes the 64 piece codes
// (a1 = 0) to `squares`. Other formats, and pictures without a board, are
// refused with a box through the window services; `squares` is then unchanged.
bool RecognizeDiagramImage(int width, int height, int bitsPerPixel, const uint8_t* pixels, uint8_t* squares);

} // namespace shell
