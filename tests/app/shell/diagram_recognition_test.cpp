#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/shell/diagram_recognition.h"
#include "support/recording_prompt.h"

namespace app_shell_diagram_recognition_test {

namespace {

constexpr int kSquare = 40, kSize = 8 * kSquare;

// A bare board filling the picture (32-bit, rows bottom-up): light squares
// 235, dark squares 150, plus black rectangles given in top-down picture
// coordinates.
struct Picture {
    std::vector<uint8_t> bgra = std::vector<uint8_t>(size_t(kSize) * kSize * 4);
    Picture() {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const int file = x / kSquare, rank = 7 - y / kSquare;
                Set(x, y, (file + rank) % 2 == 1 ? 235 : 150);
            }
    }
    void Set(int x, int y, uint8_t grey) {
        uint8_t* p = &bgra[(size_t(kSize - 1 - y) * kSize + x) * 4];
        p[0] = p[1] = p[2] = grey;
    }
    void Block(int x0, int y0, int width, int height) {
        for (int y = y0; y < y0 + height; ++y)
            for (int x = x0; x < x0 + width; ++x)
                Set(x, y, 0);
    }
};

TEST(DiagramRecognition, BareBoardAndABlackRook) {
    Picture picture;
    // A narrow block on b8 reaching the picture's top edge, and one on d5.
    picture.Block(kSquare + 14, 0, 12, 22);
    picture.Block(3 * kSquare + 14, 3 * kSquare + 10, 12, 20);
    uint8_t squares[64];
    std::fill(std::begin(squares), std::end(squares), 0xEE);
    RecordingPrompt ui;
    ASSERT_TRUE(shell::RecognizeDiagramImage(kSize, kSize, 32, picture.bgra.data(), squares));
    EXPECT_TRUE(ui.m_Texts.empty());
    for (int s = 0; s < 64; ++s)
        EXPECT_EQ(squares[s], s == 35 || s == 57 ? 0x88 : 0) << s;

    shell::CDiagramRecognizer r;
    ASSERT_TRUE(shell::CDiagramRecognizer::FromBgra32(kSize, kSize, picture.bgra.data(), r));
    ASSERT_TRUE(r.RecognizeBoard());
    EXPECT_EQ(r.BoardLeft, 0);
    EXPECT_EQ(r.BoardBottom, kSize - 1);
    EXPECT_EQ(r.LightThreshold, 176);
}

TEST(DiagramRecognition, RefusedPictures) {
    Picture picture;
    uint8_t squares[64] = {};
    RecordingPrompt ui;
    EXPECT_FALSE(shell::RecognizeDiagramImage(kSize, kSize, 24, picture.bgra.data(), squares));
    std::vector<uint8_t> white(size_t(100) * 100 * 4, 255);
    EXPECT_FALSE(shell::RecognizeDiagramImage(100, 100, 32, white.data(), squares));
    EXPECT_FALSE(shell::RecognizeDiagramImage(0, 0, 32, white.data(), squares));
    ASSERT_EQ(ui.m_Texts.size(), 3u);
    EXPECT_EQ(ui.m_Texts[0], "Program is unable handle this format");
    EXPECT_EQ(ui.m_Texts[1], "Image was not recognized properly");
    EXPECT_EQ(ui.m_Captions[1], "Information");
    shell::CDiagramRecognizer page(100, 100, std::vector<uint8_t>(10000, 250));
    page.ChooseLightThreshold();
    EXPECT_EQ(page.LightThreshold, 240);
}

// A picture's bits per pixel go up to the next format the bitmap reader
// knows; only 32 bits are read.
TEST(DiagramRecognition, PictureBitsGoUpToTheNextFormat) {
    const std::pair<int, int> cases[] = {{1, 1},   {2, 4},   {4, 4},   {5, 8},   {8, 8},   {15, 16},
                                         {16, 16}, {17, 24}, {24, 24}, {25, 32}, {32, 32}, {64, 32}};
    for (const auto& [bits, format] : cases)
        EXPECT_EQ(shell::PictureBitsPerPixel(bits), format) << bits;
}

// The middle band's measure runs from each row's left outline to the right
// edge the base rows found: a figure whose bottom row lies left of its middle
// gives a measure below 0, kept modulo 256, not 0.
TEST(DiagramRecognition, MiddleWidthKeepsAMeasureBelowTheRightEdge) {
    constexpr int side = 42; // one square, its inside 40 x 40
    std::vector<uint8_t> grey(size_t(side) * side, 235);
    auto dark = [&](int column, int row) { grey[size_t(row + 1) * side + size_t(column + 1)] = 0; };
    for (int row = 5; row <= 30; ++row)
        dark(30, row);
    dark(2, 35); // the bottom row: a mark at the left
    shell::CDiagramRecognizer r(side, side, grey);
    r.BoardWidth = r.BoardHeight = 8 * side;
    const shell::TSquareFeatures m = r.MeasureSquare(shell::TSquareRect{0, 0, side - 1, side - 1});
    EXPECT_EQ(m.BaseRows, 0);
    EXPECT_EQ(m.MiddleWidth, uint8_t(2 - 30 + 1));
}

} // namespace

}  // namespace app_shell_diagram_recognition_test
