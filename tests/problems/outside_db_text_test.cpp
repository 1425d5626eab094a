// Problem texts pasted from outside databases.
#include <gtest/gtest.h>

#include <cstring>

#include "problems/outside_db_text.h"
#include "problems/text_helpers.h"
#include "support/collection_helpers.h"

namespace problems_outside_db_text_test {

TEST(OutsideDatabaseText, References) {
    EXPECT_EQ(ExtractFirstLineReference(L"Problem database P1000123"), L"P1000123");
    EXPECT_EQ(ExtractFirstLineReference(L"yacpdb 123456"), L"Y123456");
    EXPECT_EQ(ExtractFirstLineReference(L"Meson: abc12 (4k3/8/8/8/8/8/8/4K3 w - - 0 1)"), L"Mabc12");
    EXPECT_FALSE(ExtractFirstLineReference(L"Some title"));
    EXPECT_FALSE(ExtractFirstLineReference(L""));
    EXPECT_EQ(ExtractDatabaseReference(L"Albrecht: x 1"), L"Ax 1");
    EXPECT_EQ(ExtractDatabaseReference(L"PDB: P0001"), L"P0001");
    EXPECT_EQ(ExtractDatabaseReference(L"Meson: m1"), L"Mm1");
    EXPECT_FALSE(ExtractDatabaseReference(L"Other: x"));
    EXPECT_EQ(TextAfterColon(L"Key:   word rest"), L"word");
    EXPECT_EQ(TextAfterColon(L"no colon here"), L"no");
    EXPECT_TRUE(LooksLikeFenPlacement(L"4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
    EXPECT_FALSE(LooksLikeFenPlacement(L"4k3/8/8/8/8/8/8/4KK2"));
    EXPECT_FALSE(LooksLikeFenPlacement(L"4k3/8/8/8/8/8/8"));
    EXPECT_EQ(FindYearPosition(L"Source (1995)", 0), 7u);
    EXPECT_EQ(FindYearPosition(L"1995", 0), std::wstring::npos);
}

TEST(OutsideDatabaseText, WhatALineSays) {
    struct Case {
        const wchar_t* text;
        const wchar_t* authors;
        int year, prize, moves;
        const wchar_t* references;
    } cases[] = {
        // With a "P" reference a line of words without digits is an author as it stands.
        {L"Title P1000123\nDoe, John\n#3", L"Doe, John", 0, 0, 3, L"P1000123"},
        {L"Title\nDoe, John\n#3", L"John Doe", 0, 0, 3, L""},
        {L"Title P1000123\nJohn Doe\nDoe, John", L"John Doe, Doe, John", 0, 0, 0, L"P1000123"},
        {L"Title\nJohn Doe", L"", 0, 0, 0, L""},
        {L"Title\nSmith, 1990", L"", 1990, 0, 0, L""},
        {L"Title\nThe Times 1990\nOther 1991", L"", 1990, 0, 0, L""},
        {L"Title\nSource 12. 1901 1902", L"", 1902, 0, 0, L""},
        {L"Title\n1st-2nd Prize", L"", 0, 1, 0, L""},
        {L"Title\n4th Prize", L"", 0, 0, 0, L""},
        {L"Title\nTourney 2. Preis", L"", 0, 2, 0, L""},
        {L"Title\n3rd Place", L"", 0, 3, 0, L""},
        {L"Title\n#0", L"", 0, 0, 0, L""},
        {L"Title 123\nPDB: P1\n>>#2\n> #4", L"", 0, 0, 2, L"Y123, P1"},
        {L"Title\nSource 99999 2001", L"", 2001, 0, 0, L""},
    };
    for (const Case& c : cases) {
        TDatabaseProblemInfo info = ParseDatabaseText(c.text);
        EXPECT_EQ(info.m_sAuthors, c.authors) << ToNarrow(c.text);
        EXPECT_EQ(info.m_nYear, c.year) << ToNarrow(c.text);
        EXPECT_EQ(info.m_nPrize, c.prize) << ToNarrow(c.text);
        EXPECT_EQ(info.m_nMoves, c.moves) << ToNarrow(c.text);
        EXPECT_EQ(info.m_sReferences, c.references) << ToNarrow(c.text);
    }
    EXPECT_FALSE(ParseDatabaseText(L"nothing here\nat all").m_bFound);
    TDatabaseProblemInfo fen = ParseDatabaseText(L"x\n 4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_TRUE(fen.m_bFound);
    EXPECT_EQ(fen.m_sFen, "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
}

// A page copied on Windows ends its lines with CR LF: every line reads as it
// does with a bare line feed, and no CR gets into the description.
TEST(OutsideDatabaseText, WindowsLineEndsReadAsLineFeeds) {
    for (const wchar_t* lines : {L"Title P1000123\nJohn Doe\n1st Prize\n1990\n#3\n4k3/8/8/8/8/8/4P3/4K3",
                                 L"Title 123456\nDoe, John\nSource 1990\n#2\n4k3/8/8/8/8/8/4P3/4K3"}) {
        std::wstring crlf;
        for (const wchar_t* c = lines; *c; ++c)
            crlf += *c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, *c);
        const TDatabaseProblemInfo lf = ParseDatabaseText(lines), windows = ParseDatabaseText(crlf + L"\r\n");
        EXPECT_EQ(windows.m_sReferences, lf.m_sReferences) << ToNarrow(lines);
        EXPECT_EQ(windows.m_sAuthors, lf.m_sAuthors) << ToNarrow(lines);
        EXPECT_EQ(windows.m_nYear, lf.m_nYear) << ToNarrow(lines);
        EXPECT_EQ(windows.m_nPrize, lf.m_nPrize) << ToNarrow(lines);
        EXPECT_EQ(windows.m_nMoves, lf.m_nMoves) << ToNarrow(lines);
        EXPECT_EQ(windows.m_sFen, lf.m_sFen) << ToNarrow(lines);
        EXPECT_EQ(lf.m_nYear, 1990) << ToNarrow(lines);
    }
}

TEST(OutsideDatabaseText, FindingsGoToTheNodeAndProblem) {
    CollectionTestScope scope;
    TChessProblem problem;
    TChessboard& root = *problem.m_pBoard;
    TDatabaseProblemInfo info = ParseDatabaseText(L"Title P1000123\nJohn Doe\n1st Prize\nSource 1990\n#3\n"
                                                  L"4k3/8/8/8/8/8/4P3/4K3");
    ApplyDatabaseInfo(root, info);
    EXPECT_EQ(problem.m_nPlies, 5);
    EXPECT_EQ(root.m_nPlies, 5);
    EXPECT_EQ(root.m_nRootPlies, 5);
    EXPECT_EQ(problem.m_sDescription, L"John Doe, 1990, P1000123");
    EXPECT_EQ(problem.m_mapTags, std::set<std::wstring>{L"1st prize"});
    EXPECT_EQ(root.m_aBoard[12], WP);

    // A stipulation beyond the node stack or a placement that is no position
    // changes nothing.
    const TChessboard before = root;
    for (const wchar_t* text : {L"x\n#301\n4k3/8/8/8/8/8/8/3K4", L"x\nDoe, Jane\n#2\n4k3/8/8/8/8/8/8/P3K3"}) {
        TDatabaseProblemInfo bad = ParseDatabaseText(text);
        EXPECT_TRUE(bad.m_bFound);
        std::string error;
        try {
            ApplyDatabaseInfo(root, bad);
        } catch (const std::exception& e) {
            error = e.what();
        }
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(0, std::memcmp(&before, &root, sizeof before));
        EXPECT_EQ(problem.m_sDescription, L"John Doe, 1990, P1000123");
        EXPECT_EQ(problem.m_nPlies, 5);
    }
}

}  // namespace problems_outside_db_text_test
