#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "app/shell/mouse/mouse_clicks.h"
#include "app/shell/mouse/mouse_state.h"
#include "app/shell/moves_panel.h"
#include "app/shell/problem_view.h"
#include "app/shell/text_fit.h"
#include "app/shell/window_layout.h"
#include "app/shell/window_state.h"
#include "chess/board/texts.h"
#include "problems/problem.h"

namespace app_shell_window_layout_test {

using namespace shell;

TEST(WindowLayout, TheEnlargedStripGrowsByThePliesAtTheRoot) {
    const std::pair<int, int> cases[] = {{1, 82}, {60, 82}, {61, 152}, {128, 152}, {129, 402}, {600, 402}};
    for (const auto& [plies, growth] : cases) EXPECT_EQ(ProgressStripGrowth(plies), growth) << plies;
}

TEST(WindowLayout, DashLengthFitsThePerimeter) {
    struct Case {
        int width, height, dash;
    } cases[] = {{100, 100, 16}, {101, 100, 16}, {95, 100, 15}, {104, 100, 17}};
    for (const Case& c : cases) EXPECT_EQ(DashLength(TRect{0, 0, c.width, c.height}), c.dash) << c.width;
}

TEST(WindowLayout, DashedFrameColoursAlternateWithoutGapsOrOverlaps) {
    for (TRect rect : {TRect{0, 30, 400, 430}, TRect{435, 130, 610, 447}, TRect{10, 10, 105, 110}}) {
        std::vector<TPoint> blue, light;
        DashedFramePixels(rect, blue, light);
        const int ring = 2 * ((rect.right - rect.left - 1) + (rect.bottom - rect.top - 1));
        EXPECT_EQ(blue.size() + light.size(), size_t(2 * ring - 4)); // both lines, the inner one short of the corners
        // Every pixel of the outer ring is drawn in exactly one colour.
        std::set<std::pair<int, int>> blueSet, lightSet;
        for (auto p : blue) blueSet.insert({p.x, p.y});
        for (auto p : light) lightSet.insert({p.x, p.y});
        for (int x = rect.left; x < rect.right; ++x)
            for (int y : {rect.top, rect.bottom - 1}) {
                const bool b = blueSet.count({x, y}) != 0, l = lightSet.count({x, y}) != 0;
                EXPECT_TRUE(b != l) << x << "," << y;
            }
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x : {rect.left, rect.right - 1}) EXPECT_TRUE(blueSet.count({x, y}) || lightSet.count({x, y}));
        // The first half dash from the corner is light, the next dash blue.
        const int d = DashLength(rect);
        EXPECT_TRUE(lightSet.count({rect.left, rect.top}));
        EXPECT_TRUE(blueSet.count({rect.left + d / 2, rect.top}));
        EXPECT_TRUE(lightSet.count({rect.left + d / 2 + d, rect.top}));
    }
}

TEST(WindowLayout, CompactNumberTexts) {
    struct Case {
        uint32_t count;
        const char* text;
    } cases[] = {{0, ""},          {949, "949"},      {950, "1.0k"},        {1000, "1.0k"},      {12000, "11k"},
                 {972799, "949k"}, {2000000, "2.0M"}, {20000000, "19M"},    {996147199, "949M"}, {2000000000, "1.9G"}};
    for (const Case& c : cases) EXPECT_EQ(FormatRegisterCount(c.count), c.text) << c.count;
    EXPECT_EQ(FormatMemorySize(999ull << 20), "999MB");
    EXPECT_EQ(FormatMemorySize(1536ull << 20), "1.5GB");
    EXPECT_EQ(FormatElapsedTime(59), "0:59");
    EXPECT_EQ(FormatElapsedTime(3600), "1:00:00");
    EXPECT_EQ(FormatElapsedTime(3661), "1:01:01");
    EXPECT_EQ(FormatElapsedTime(-1), "");
}

TEST(WindowLayout, SquaresAndTheirPlacesBothWays) {
    EXPECT_EQ(SquareOrigin(0, 0, false), (TPoint{0, 380}));
    EXPECT_EQ(SquareOrigin(7, 7, false), (TPoint{350, 30}));
    EXPECT_EQ(SquareOrigin(0, 0, true), (TPoint{350, 30}));
    EXPECT_EQ(SquareOrigin(7, 7, true), (TPoint{0, 380}));
    EXPECT_FALSE(IsLightSquare(0, 0)); // a1 is dark
    EXPECT_TRUE(IsLightSquare(7, 0));  // h1 is light
    // The pointer finds the square drawn under it (its top row of pixels belongs to the square above).
    for (bool flipped : {false, true}) {
        g_bBoardFlipped = flipped;
        for (int square = 0; square < 64; ++square) {
            const TPoint at = SquareOrigin(square % 8, square / 8, flipped);
            EXPECT_EQ(BoardSquareAtPoint(at.x + 1, at.y + 1), square);
            EXPECT_EQ(BoardSquareAtPoint(at.x + 48, at.y + 49), square);
        }
    }
    g_bBoardFlipped = false;
    EXPECT_EQ(BoardSquareAtPoint(401, 100), kNoSquare);
    EXPECT_EQ(BoardSquareAtPoint(10, 30), kNoSquare);
    EXPECT_EQ(BoardSquareAtPoint(400, 431), kNoSquare);
}

TEST(WindowLayout, RectangleHelpers) {
    TRect r;
    SetRectBySize(r, 10, 20, 5, 0);
    EXPECT_EQ(r, (TRect{10, 20, 14, 20}));
    EXPECT_TRUE(IsPointInRect(TRect{0, 0, 10, 10}, 0, 10));   // bottom edge inside
    EXPECT_FALSE(IsPointInRect(TRect{0, 0, 10, 10}, 10, 0));  // right edge outside
}

TEST(WindowLayout, TextUtilities) {
    EXPECT_EQ(ParseIntSkippingSpaces(L"  42  ", 7), 42);
    EXPECT_EQ(ParseIntSkippingSpaces(L"4 2", 7), 4);
    EXPECT_EQ(ParseIntSkippingSpaces(L"   ", 7), 7);
    EXPECT_EQ(ParseIntSkippingSpaces(L"x1", 7), 0);
    EXPECT_EQ(ParseIntSkippingSpaces(L"-13", 7), -13);
    EXPECT_EQ(AbbreviateName(L"Jan Maria Kowalski"), L"J. M. Kowalski");
    EXPECT_EQ(AbbreviateName(L"Jo Smith"), L"Jo Smith");
    EXPECT_EQ(AbbreviateName(L"van der Berg"), L"van der Berg");
    EXPECT_EQ(AbbreviateName(L"Jean-Pierre Dupont"), L"Jean-Pierre Dupont");
    EXPECT_EQ(AbbreviateName(L"John Smith Jr."), L"J. Smith Jr.");
    EXPECT_EQ(AbbreviateNameList(L"Jan Kowalski, Adam Nowak, 1994"), L"J. Kowalski, A. Nowak, 1994");
    EXPECT_EQ(LimitThreadCount(4, 1, 16), 4u);
    EXPECT_EQ(LimitThreadCount(4, 2, 16), 16u);
    EXPECT_EQ(LimitThreadCount(4, 3, 16), 16u);
    EXPECT_EQ(LimitThreadCount(3, 2, 16), 9u);
    EXPECT_EQ(LimitThreadCount(20, 2, 16), 20u);
    EXPECT_EQ(LimitThreadCount(2, 2, 8), 4u);
    EXPECT_EQ(LimitThreadCount(3, 2, 8), 8u);
    EXPECT_EQ(LimitThreadCount(12, 2, 8), 12u);
}

TEST(WindowLayout, FileHintsByCountAndLanguage) {
    SetLanguageId(1);
    EXPECT_NE(GetFileHintText(9).find("sample_problems.cp"), std::string::npos);
    EXPECT_NE(GetFileHintText(10).find("Ctrl+F"), std::string::npos);
    EXPECT_EQ(GetOpenedFileSummary(3).rfind("The opened file contains 3 chess problem(s)\n", 0), 0u);
    SetLanguageId(0);
    EXPECT_EQ(GetOpenedFileSummary(3).rfind("Otwarty plik zawiera 3", 0), 0u);
    SetLanguageId(1);
}

TEST(WindowLayout, StipulationTextByKind) {
    TChessProblem problem;
    problem.m_nType = 1;
    problem.m_nPlies = 5;
    EXPECT_EQ(GetStipulationText(problem), "#3");
    problem.m_nType = 2;
    problem.m_nPlies = 7;
    EXPECT_EQ(GetStipulationText(problem), "s#3");
    problem.m_nType = 4;
    EXPECT_EQ(GetStipulationText(problem), "");
    problem.m_nType = 3;
    EXPECT_THROW(GetStipulationText(problem), std::string);
}

TEST(WindowLayout, DescriptionFitsItsWidth) {
    const TTextMeasure sevenPixels = [](const std::wstring& t) { return int(t.size()) * 7; };
    std::vector<TDescriptionSegment> none;
    EXPECT_EQ(FitTextToWidth(L"short", sevenPixels, 100, none), L"short");
    const std::wstring fitted = FitTextToWidth(std::wstring(60, L'x'), sevenPixels, 140, none);
    EXPECT_LE(sevenPixels(fitted), 140);
    EXPECT_EQ(fitted.substr(fitted.size() - 3), L"...");
    // With segments the author names are abbreviated before anything is cut.
    std::vector<TDescriptionSegment> segments{{L"Jan Maria Kowalski", "", L""}};
    EXPECT_EQ(FitTextToWidth(L"Jan Maria Kowalski", sevenPixels, 100, segments), L"J. M. Kowalski");
    EXPECT_EQ(segments[0].FullText, L"Jan Maria Kowalski");
}

// Glyphs far wider than the cut's estimate of 7 px, over widths down to one
// pixel, with and without a link: every fit returns after a bounded number of
// measurements and never grows the text.
TEST(WindowLayout, WideGlyphsFitInBoundedSteps) {
    const std::wstring url = L"https://www.example.org/problems/some/long/path?id=12345";
    const std::wstring texts[] = {std::wstring(200, L'='), std::wstring(120, L'\x2014'), std::wstring(150, L'#'),
                                  std::wstring(600, L'7'),  std::wstring(80, L'W'),       std::wstring(7, L'W'),
                                  std::wstring(1200, L'W') + L" " + url + L" tail",
                                  L"Dawson, Thomas Rayner " + url + L" " + std::wstring(300, L'\x2014')};
    for (const int glyph : {1, 7, 8, 12, 30, 200})
        for (const int width : {1, 2, 6, 7, 20, 100, 369, 1000, 100000})
            for (const std::wstring& text : texts) {
                int calls = 0;
                const TTextMeasure measure = [&](const std::wstring& t) {
                    if (++calls > 4000) throw std::runtime_error("the fit does not end");
                    return int(t.size()) * glyph;
                };
                std::vector<TDescriptionSegment> segments;
                if (!SplitTextAtUrl(text, segments)) segments.clear();
                std::wstring fitted;
                ASSERT_NO_THROW(fitted = FitTextToWidth(text, measure, width, segments))
                    << glyph << " px, width " << width << ", " << text.size() << " chars";
                EXPECT_LE(fitted.size(), text.size() + 3);
                // Whatever can fit does: at most six characters and "..." are left over.
                if (int(text.size()) * glyph <= width) EXPECT_EQ(fitted, text);
                else if (9 * glyph <= width) EXPECT_LE(measure(fitted), width) << glyph << " " << width;
            }
}

// A line of knight moves played from a problem's start board, kept alive by the fixture.
struct PlayedLine : ::testing::Test {
    TChessProblem problem;
    std::vector<TChessboard> nodes;
    void Play(int plies, uint16_t startPlies = 99) {
        TChessboard* start = problem.GetStartBoard();
        start->m_nPlies = start->m_nRootPlies = startPlies;
        start->m_aBoard[6] = 0x50;  // white knight g1
        start->m_aBoard[62] = 0x90; // black knight g8
        nodes.reserve(size_t(plies));
        const TChessboard* prev = start;
        for (int i = 0; i < plies; ++i) {
            TChessboard node = *prev;
            node.m_pPrev = const_cast<TChessboard*>(prev);
            node.m_nPlies = uint16_t(prev->m_nPlies - 1);
            const bool white = prev->WhiteToMove();
            const int from = white ? ((i / 2) % 2 ? 21 : 6) : ((i / 2) % 2 ? 45 : 62);
            const int to = white ? ((i / 2) % 2 ? 6 : 21) : ((i / 2) % 2 ? 62 : 45);
            node.m_aBoard[to] = node.m_aBoard[from];
            node.m_aBoard[from] = 0;
            node.m_LastMove = MakeMove4(uint8_t(from), uint8_t(to));
            node.m_chWhiteCheck = node.m_chBlackCheck = -1;
            nodes.push_back(node);
            prev = &nodes.back();
        }
    }
    const TChessboard& Shown() { return nodes.empty() ? *problem.GetStartBoard() : nodes.back(); }
};

TEST_F(PlayedLine, SixtyPliesShowTheLastFortyTwo) {
    Play(60);
    const TMovesPanel panel = LayoutMovesPanel(problem, Shown(), false, {});
    ASSERT_EQ(panel.m_Cells.size(), 42u); // plies 19 to 60
    EXPECT_EQ(panel.m_nFirstRow, 9);
    EXPECT_EQ(panel.m_nRowHeight, 16);
    EXPECT_EQ(panel.m_Cells.front().m_nRow, 0);
    EXPECT_EQ(panel.m_Cells.front().m_nColumn, 0);
    EXPECT_EQ(panel.m_Numbers.front(), (std::pair<int, int>{0, 10}));
    EXPECT_EQ(panel.m_Cells.front().m_sText, "Nf3-g1"); // ply 19, a move back
    EXPECT_EQ(panel.m_Cells.back().m_nRow, 20);
    EXPECT_EQ(panel.m_Cells.back().m_nColumn, 1);
}

TEST_F(PlayedLine, ShortLinesAndRedoMoves) {
    Play(3);
    TMovesPanel panel = LayoutMovesPanel(problem, Shown(), false, {});
    ASSERT_EQ(panel.m_Cells.size(), 3u);
    EXPECT_EQ(panel.m_nRowHeight, 25);
    EXPECT_EQ(panel.m_Cells[1].m_sText, "Ng8-f6");
    EXPECT_TRUE(LayoutMovesPanel(problem, Shown(), true, {}).m_Cells.empty()); // set-up mode lists nothing
    EXPECT_TRUE(LayoutMovesPanel(problem, *problem.GetStartBoard(), false, {}).m_Cells.empty());
    // 10 plies played and 50 to redo: the 10 and the next 32, the last a Black move with "...".
    nodes.clear();
    Play(10);
    std::vector<TMove> redo;
    for (int i = 0; i < 50; ++i) redo.push_back(MakeMove4(uint8_t(i % 2 ? 45 : 21), uint8_t(i % 2 ? 62 : 6)));
    panel = LayoutMovesPanel(problem, Shown(), false, redo);
    ASSERT_EQ(panel.m_Cells.size(), 42u);
    EXPECT_EQ(panel.m_nRedoShown, 32);
    EXPECT_EQ(panel.m_Cells.back().m_nColumn, 1);
    EXPECT_EQ(panel.m_Cells.back().m_sText.substr(panel.m_Cells.back().m_sText.size() - 3), "...");
    EXPECT_EQ(panel.m_Cells.back().m_Kind, TMoveCellKind::Redo);
}

TEST_F(PlayedLine, BlackStartsTheLeadingCellTakesRoom) {
    Play(24, 98); // Black to move at the start: 24 plies fill 25 cells
    const TMovesPanel panel = LayoutMovesPanel(problem, Shown(), false, {});
    ASSERT_EQ(panel.m_Cells.size(), 24u);
    EXPECT_EQ(panel.m_Cells.front().m_nColumn, 1);
    EXPECT_EQ(panel.m_nRowHeight, 16);
}

} // namespace app_shell_window_layout_test
