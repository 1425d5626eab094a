// The clipboard text of a problem: writing the shown node, and pasting a
// text back into a node and its problem.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/fen.h"
#include "platform/text_encoding.h"
#include "problems/clipboard_text.h"
#include "problems/entry_parser.h"
#include "problems/text_helpers.h"
#include "support/collection_helpers.h"

namespace problems_clipboard_text_test {

namespace {

constexpr const char* kPlacement = "4k3/8/8/8/8/8/4P3/4K3";

// A directmate in three with the position above.
void SetUp3(TChessProblem& problem, const std::wstring& description) {
    bool a, b;
    TChessboard* root = problem.m_pBoard;
    root->m_nPlies = root->m_nRootPlies = 5;
    problem.m_nPlies = problem.m_nPliesCopy = 5;
    ASSERT_TRUE(SetFromFEN(*root, kPlacement, a, b));
    problem.m_sDescription = description;
}

std::string Utf8(const std::wstring& text) {
    return platform::WideToUtf8(text);
}

std::wstring PasteError(TChessboard& node, const std::string& text) {
    try {
        ParseProblemText(node, text);
    } catch (const std::exception& e) {
        return ErrorText(e);
    }
    return std::wstring();
}

} // namespace

TEST(ClipboardText, CopyOfTheRootAndOfPlayedPositions) {
    CollectionTestScope scope;
    TChessProblem problem;
    SetUp3(problem, L"Test");
    TChessboard& root = *problem.m_pBoard;
    EXPECT_EQ(WriteSolutionText(root, false, 1, false),
              L"#3\n{  Description: Test\n  FEN: 4k3/8/8/8/8/8/4P3/4K3\n}");

    problem.m_mapTags = {L"t"};
    ParseVariantText(problem.m_mapVariants[L"Main variant"], L"{Main variant} e2-e4[c]", false);
    ParseSortIndicationList(problem.m_mapSortIndications.Make(), "e4");
    EXPECT_EQ(WriteSolutionText(root, true, 1, true),
              L"#3\n//#TAGS\n//#t\n//!VARIANTS\n//!{Main variant} e2-e4[c]\n//!ENDVARIANTS\n"
              L"//@SortIndications: e4\n{  Description: Test\n  FEN: 4k3/8/8/8/8/8/4P3/4K3\n}");

    // After one White move: still #3 (4 plies left), and the prefix for one ply.
    TChessboard afterWhite = ChildNode(root, MakeMove4(12, 28));
    std::swap(afterWhite.m_aBoard[12], afterWhite.m_aBoard[28]);
    EXPECT_EQ(WriteSolutionText(afterWhite, true, 1, false),
              L"#3\n{  Description: After 1* move(s): Test\n  FEN: 4k3/8/8/8/4P3/8/8/4K3\n}");
    TChessboard afterBlack = ChildNode(afterWhite, MakeMove4(60, 61));
    EXPECT_NE(WriteSolutionText(afterBlack, false, 1, false).find(L"After 1 move(s): Test"),
              std::wstring::npos);

    // A description that already carries a prefix for two moves.
    problem.m_sDescription = L"old text After 2 move(s): Test";
    EXPECT_NE(
        WriteSolutionText(afterWhite, false, 1, false).find(L"{  Description: After 3* move(s): Test\n"),
        std::wstring::npos);
    problem.m_sDescription = L"After 2* moves: Test";
    EXPECT_NE(WriteSolutionText(afterWhite, false, 1, false).find(L"After 2 move(s): Test\n"),
              std::wstring::npos);
    problem.m_sDescription = L"After two move(s): Test";
    EXPECT_NE(
        WriteSolutionText(afterWhite, false, 1, false).find(L"After 1* move(s): After two move(s): Test\n"),
        std::wstring::npos);

    problem.m_sDescription = std::wstring(600, L'x');
    EXPECT_EQ(WriteSolutionText(root, false, 1, false),
              L"#3\n{  Description: " + std::wstring(512, L'x') + L"\n  FEN: 4k3/8/8/8/8/8/4P3/4K3\n}");

    uint8_t squares[64] = {};
    squares[4] = WK;
    squares[60] = BK;
    EXPECT_EQ(MakePositionClipboardText(3, 6, L"game", squares),
              L"#4\n{  Description: After 2* move(s): game\n  FEN: 4k3/8/8/8/8/8/8/4K3\n}");
}

TEST(ClipboardText, PasteReadsTheTextBack) {
    CollectionTestScope scope;
    TChessProblem source;
    SetUp3(source, L"łódź");
    source.m_mapTags = {L"t"};
    ParseVariantText(source.m_mapVariants[L"Main variant"], L"{Main variant} e2-e4[c]", false);
    ParseSortIndicationList(source.m_mapSortIndications.Make(), "e4");
    const std::string text = Utf8(WriteSolutionText(*source.m_pBoard, true, 1, true));

    CollectionTestScope polish(0);
    TChessProblem target;
    EXPECT_EQ(ParseProblemText(*target.m_pBoard, text), L"łódź");
    EXPECT_EQ(target.m_nPlies, 5);
    EXPECT_EQ(target.m_pBoard->m_nRootPlies, 5);
    EXPECT_EQ(0, std::memcmp(target.m_pBoard->m_aBoard, source.m_pBoard->m_aBoard, 64));
    EXPECT_EQ(target.m_mapTags, source.m_mapTags);
    EXPECT_EQ(target.m_mapSortIndications, source.m_mapSortIndications);
    ASSERT_TRUE(target.m_mapVariants.count(L"Wariant główny")); // the main variant in the current language
    EXPECT_EQ(target.m_mapVariants.at(L"Wariant główny").m_vMoves[0].m_sComment, L"c");

    // A mate in two with piece lists, without description, with CR LF line ends.
    EXPECT_EQ(ParseProblemText(*target.m_pBoard, "#2\r\n{\r\nW: Ke1, Qd1\r\nB: Ke8\r\n}"), L"");
    EXPECT_EQ(target.m_nPlies, 3);
    EXPECT_EQ(target.m_pBoard->m_aBoard[3], WQ);
    EXPECT_TRUE(target.m_mapTags->empty());
}

TEST(ClipboardText, AFailedPasteChangesNothing) {
    CollectionTestScope scope;
    TChessProblem problem;
    SetUp3(problem, L"Test");
    problem.m_mapTags = {L"t"};
    ParseVariantText(problem.m_mapVariants[L"v"], L"{v} e2-e4", false);
    ParseSortIndicationList(problem.m_mapSortIndications.Make(), "e4, ~Nf3");
    const TChessProblem& p = problem;
    const TChessboard before = *problem.m_pBoard;
    const auto tags = p.m_mapTags;
    const auto hints = p.m_mapSortIndications;

    struct Case {
        const char* text;
        const wchar_t* error;
    } cases[] = {
        {"s#2\n{\n  FEN: 4k3/8/8/8/8/8/8/4K3\n}", L"Invalid chessboard definition"},
        {"12 #2\n{\n  FEN: 4k3/8/8/8/8/8/8/4K3\n}", L"Invalid chessboard definition"},
        {"", L"Invalid chessboard definition"},
        {"#2\n{  Description: last line", L"Invalid data"},
        {"#0\n{\n  FEN: 4k3/8/8/8/8/8/8/4K3\n}", L"Invalid stipulation: #0"},
        {"#301\n{\n  FEN: 4k3/8/8/8/8/8/8/4K3\n}", L"Invalid stipulation: #301"},
        {"#2\n//#TAGS\n//#new\n//@SortIndications: d4\n{\n  FEN: 4k3/8/8/8/8/8/8/4K3\n MOVES: e2-e4 }",
         L"Closing bracket expected."},
        {"#2\n{\n  FEN: 4K3/8/8/8/8/8/8/4K3\n}", L"Improper FEN code: Illegal number of kings."},
        // A pasted hint that names no square is refused, not read as another square.
        {"#2\n//@SortIndications: e4; i1\n{\n  FEN: 4k3/8/8/8/8/8/8/4K3\n}",
         L"The sort indication does not name a square of the board (a1-h8): i1"},
        {"#2\n{\n  X: 4k3/8/8/8/8/8/8/4K3\n}", L"White figures identifier expected (W, WH or WHITE)."},
        {"#2 { W: Ke1, Pe8 B: Ke7 }", L"Pawns cannot occupy 1st nor 8th line of the chessboard."},
        {"#2\n{\n  FEN: 4k3/8/8/8/8/8/8/4K3  ", L"Unexpected end of file."},
    };
    for (const Case& c : cases) {
        const std::wstring error = PasteError(*problem.m_pBoard, c.text);
        ASSERT_FALSE(error.empty()) << c.text;
        EXPECT_EQ(error.substr(0, std::wcslen(c.error)), c.error) << c.text;
        EXPECT_EQ(0, std::memcmp(&before, problem.m_pBoard, sizeof(TChessboard))) << c.text;
        EXPECT_EQ(p.m_mapTags, tags) << c.text;
        EXPECT_EQ(p.m_mapVariants.size(), 1u) << c.text;
        EXPECT_EQ(p.m_mapSortIndications, hints) << c.text;
        EXPECT_EQ(p.m_nPlies, 5) << c.text;
    }
}

// The answer sections of a collection entry are read into the problem; a
// failure later in the text puts the old answer back. A header option is a
// line the paste does not take: the message names it.
TEST(ClipboardText, AnEntryBringsItsAnswer) {
    CollectionTestScope scope;
    TChessProblem problem;
    SetUp3(problem, L"Test");
    ParseSortIndicationList(problem.m_mapSortIndications.Make(), "e4");
    problem.m_vExpectedSortWhiteMoves.push_back(TMove{12, 28, 0, 0});
    problem.m_nOptions |= OPT_EXPECTEDSORTWHITEMOVES;
    bool answer = false;
    EXPECT_EQ(ParseProblemText(*problem.m_pBoard,
                               "#2\n{\n\tDescription: d\n\tFEN: 4k3/8/8/8/8/8/8/R3K3\n\tAnswer:  Ra1-a8, 0-0-0\n}",
                               &answer),
              L"d");
    EXPECT_TRUE(answer);
    ASSERT_EQ(problem.m_vAnswer.size(), 2u);
    EXPECT_EQ(problem.m_vAnswer[1].to, 2) << "0-0-0";
    EXPECT_TRUE(problem.m_nOptions & OPT_ANSWER);
    EXPECT_TRUE(problem.m_vExpectedSortWhiteMoves.empty()) << "the old position's expected moves go";
    EXPECT_FALSE(problem.m_nOptions & OPT_EXPECTEDSORTWHITEMOVES);

    const TMoveList kept = problem.m_vAnswer;
    const uint16_t options = problem.m_nOptions;
    const std::wstring error = PasteError(*problem.m_pBoard, "#2\n{\n\tFEN: 4K3/8/8/8/8/8/8/4K3\n\tAnswer:  e1-e2\n}");
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(problem.m_vAnswer.size(), kept.size());
    EXPECT_EQ(problem.m_nOptions, options);
    // A fault among the answer items, after the old answer was emptied: it comes back.
    const std::wstring late =
        PasteError(*problem.m_pBoard, "#2\n{\n\tFEN: 4k3/8/8/8/8/8/8/4K3\n\tA: e1-e2, x9-a1\n}");
    EXPECT_EQ(late.rfind(L"Invalid correct answer ('from' element): ", 0), 0u) << late;
    ASSERT_EQ(problem.m_vAnswer.size(), 2u);
    EXPECT_EQ(problem.m_vAnswer[0].to, 56);
    EXPECT_EQ(PasteError(*problem.m_pBoard, "#2\n{\n\tFEN: 4k3/8/8/8/8/8/8/4K3\n\tMOVES }"),
              L"Closing bracket expected.\nThe line not understood: MOVES }");
    EXPECT_EQ(PasteError(*problem.m_pBoard, "#3 AllSolutions\n{\n\tFEN: 4k3/8/8/8/8/8/8/4K3\n}"),
              L"Opening bracket expected.\nThe line not understood: #3 AllSolutions");
    // A line the entry does not know, where the position should begin: it is named.
    EXPECT_EQ(
        PasteError(*problem.m_pBoard,
                   "#2\n{\n\tDescription: d\n\tSource: a magazine\n\tFEN: 4k3/8/8/8/8/8/8/R3K3\n}"),
        L"White figures identifier expected (W, WH or WHITE).\nThe line not understood: Source: a magazine");
}

}  // namespace problems_clipboard_text_test
