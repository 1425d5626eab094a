// Variants, tags and move lists as text, and the theme names that tags are
// translated by.
#include <gtest/gtest.h>

#include "chess/board/texts.h"
#include "problems/entry_parser.h"
#include "problems/tags.h"
#include "problems/theme_names.h"
#include "problems/variant_text.h"
#include "support/collection_helpers.h"
#include "support/node_checks.h"

namespace problems_variant_text_test {

namespace {

TProblemVariant Variant(const std::wstring& text) {
    TProblemVariant v;
    ParseVariantText(v, text, false);
    return v;
}

std::wstring Text(const TProblemVariant& v, int nameMode, bool numbers,
                  const TProblemVariant* other1 = nullptr, const TProblemVariant* other2 = nullptr) {
    return GetVariantText(v, true, nameMode, numbers, other1, other2, nullptr, false);
}

} // namespace

TEST(VariantText, PlayedOnABoardWithChecksMatesAndStalemates) {
    CollectionTestScope scope;
    TStandaloneBoard root;
    SetRootFromFEN(root, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 21);
    TProblemVariant scholar = Variant(L"{s} e2-e4 e7-e5 Qd1-h5 Nb8-c6 Bf1-c4 Ng8-f6 Qh5:f7");
    EXPECT_EQ(GetVariantText(scholar, false, -1, true, nullptr, nullptr, &root, true),
              L"1.e4 e5 2.Qh5 Nc6 3.Bc4 Nf6 4.Q:f7x model mate");
    EXPECT_EQ(GetVariantText(scholar, false, -1, false, nullptr, nullptr, &root, false),
              L"e2-e4 e7-e5 Qd1-h5 Nb8-c6 Bf1-c4 Ng8-f6 Qh5:f7x model mate");

    SetRootFromFEN(root, "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", 9);
    EXPECT_EQ(GetVariantText(Variant(L"{t} Qc1-c7"), false, -1, false, nullptr, nullptr, &root, true), L"Qc7=");
    EXPECT_EQ(GetVariantText(Variant(L"{t} Qc1-c8"), false, -1, false, nullptr, nullptr, &root, true), L"Qc8x");
    EXPECT_EQ(GetVariantText(Variant(L"{t} Qc1-h6 Ka8-b8"), false, -1, false, nullptr, nullptr, &root, true),
              L"Qh6 Kb8");
    SetRootFromFEN(root, "k7/8/8/8/8/8/8/K1Q5 w - - 0 1", 9);
    EXPECT_EQ(GetVariantText(Variant(L"{t} Qc1-c8"), false, -1, false, nullptr, nullptr, &root, true), L"Qc8+");
    // A castling move plays on, so the checks after it are marked.
    SetRootFromFEN(root, "8/5k2/8/8/8/8/8/4K2R w K - 0 1", 9);
    EXPECT_EQ(
        GetVariantText(Variant(L"{t} 0-0 Kf7-e6 Rf1-f6"), false, -1, true, nullptr, nullptr, &root, false),
        L"1.0-0+ Kf7-e6 2.Rf1-f6+");
    SetRootFromFEN(root, "k7/8/8/8/8/8/8/K1Q5 w - - 0 1", 9);
    // A move the position does not allow is written as it stands and ends the play.
    EXPECT_EQ(GetVariantText(Variant(L"{t} Qc1-d3 Ka8-b7"), false, -1, false, nullptr, nullptr, &root, true),
              L"Qc1-d3 Ka8-b7");
}

TEST(VariantText, NamesNumbersAndComments) {
    CollectionTestScope scope;
    TProblemVariant main = Variant(L"{Wariant główny} e2-e4 e7-e5 Qd1-h5 Nb8-c6");
    EXPECT_EQ(Text(main, 1, false), L"{Main variant} e2-e4 e7-e5 Qd1-h5 Nb8-c6");
    EXPECT_EQ(Text(main, 0, false), L"{Wariant główny} e2-e4 e7-e5 Qd1-h5 Nb8-c6");
    EXPECT_EQ(Text(main, -1, false), L"e2-e4 e7-e5 Qd1-h5 Nb8-c6");
    EXPECT_EQ(Text(main, -1, true), L"1.e2-e4 e7-e5 2.Qd1-h5 Nb8-c6");
    EXPECT_EQ(Text(Variant(L"{empty}"), 1, true), L"{empty}");

    TProblemVariant commented = Variant(L"{c} e2-e4[open] e7-e5 Qd1-h5");
    EXPECT_EQ(Text(commented, -1, true), L"1.e2-e4(open) 1. ...e7-e5 2.Qd1-h5");
    EXPECT_EQ(Text(commented, -1, false), L"e2-e4[open] e7-e5 Qd1-h5");
    EXPECT_EQ(GetVariantText(commented, false, -1, false, nullptr, nullptr, nullptr, false),
              L"e2-e4 e7-e5 Qd1-h5");

    // Compared with the main variant, only the moves after the shared opening.
    TProblemVariant side = Variant(L"{side} e2-e4 e7-e5 Qd1-h5 Ng8-f6 Qh5-f7");
    EXPECT_EQ(Text(side, -1, true, &main), L"2. ...Ng8-f6 3.Qh5-f7");
    EXPECT_EQ(Text(side, -1, false, &main), L"Ng8-f6 Qh5-f7");
    EXPECT_EQ(Text(side, -1, false, nullptr, &main), L"");
    TProblemVariant shorter = Variant(L"{s} e2-e4");
    EXPECT_EQ(Text(main, -1, false, &shorter), L"e7-e5 Qd1-h5 Nb8-c6");
}

TEST(VariantText, BlocksAndMoveLists) {
    CollectionTestScope scope;
    TChessProblem problem;
    EXPECT_EQ(WriteTags(problem), L"");
    EXPECT_EQ(WriteVariants(problem.m_mapVariants, 1), L"");
    problem.m_mapTags = {L"b", L"a"};
    EXPECT_EQ(WriteTags(problem), L"//#TAGS\n//#a\n//#b\n");
    problem.m_mapVariants[L"x"] = Variant(L"{x} e2-e4[c]");
    problem.m_mapVariants[L"a"] = Variant(L"{a} d2-d4");
    EXPECT_EQ(WriteVariants(problem.m_mapVariants, 1),
              L"//!VARIANTS\n//!{a} d2-d4\n//!{x} e2-e4[c]\n//!ENDVARIANTS\n");

    TChessboard board{};
    InitNewBoardFields(board);
    board.m_aBoard[4] = WK;
    board.m_aBoard[12] = WP;
    board.m_aBoard[21] = BN;
    board.m_aBoard[6] = WN;
    const std::vector<TMove> moves = {MakeMove4(12, 28), MakeMove4(6, 21), MakeMove4(4, 6)};
    EXPECT_EQ(MoveListText(moves, false, &board), "1. e2-e4 2. Ng1:f3 3. 0-0");
    EXPECT_EQ(MoveListText(moves, true, &board), "\n1. e2-e4\n2. Ng1:f3\n3. 0-0\n");
    char buffer[12];
    PrintMoveList(moves, buffer, sizeof buffer, false, &board);
    EXPECT_STREQ(buffer, "1. e2-e4 2.");

    EXPECT_EQ(GetMateKindText(0), L"");
    EXPECT_EQ(GetMateKindText(1), L"");
    EXPECT_EQ(GetMateKindText(2), L" model mate");
    EXPECT_EQ(GetMateKindText(3), L" ideal mate");
    SetLanguageId(0);
    EXPECT_EQ(GetMateKindText(3), L" mat idealny");
    EXPECT_EQ(IntToString(-42), "-42");
}

TEST(ThemeNames, TagsTakeTheCurrentLanguage) {
    const auto& rows = ProblemThemeNames();
    ASSERT_EQ(rows.size(), 51u);
    EXPECT_EQ(rows[21][0], L"mat idealny");
    EXPECT_EQ(rows[21][1], L"ideal mate");
    EXPECT_EQ(rows[21][2], L"ideal mate"); // untranslated Ukrainian names show the English ones
    EXPECT_EQ(rows[50][1], L"decastling");

    CollectionTestScope scope(1);
    TChessProblem problem;
    problem.m_mapTags = {L"mat idealny", L"no theme", L"wąż morski"};
    TranslateTags(problem, 1);
    EXPECT_EQ(problem.m_mapTags, (std::set<std::wstring>{L"ideal mate", L"no theme", L"sea snake"}));
    {
        std::lock_guard lock(KnownTagsLock());
        EXPECT_TRUE(KnownTags().count(L"sea snake"));
    }
    TranslateTags(problem, 1);
    EXPECT_EQ(problem.m_mapTags, (std::set<std::wstring>{L"ideal mate", L"no theme", L"sea snake"}));
    // Of two rows with one English name, the first gives the Polish one.
    problem.m_mapTags = {L"stalemate avoidance", L"mat idealny"};
    TranslateTags(problem, 0);
    EXPECT_EQ(problem.m_mapTags, (std::set<std::wstring>{L"unikanie pata", L"mat idealny"}));
}

TEST(ThemeNames, MainVariantTakesTheCurrentLanguage) {
    std::map<std::wstring, TProblemVariant> variants;
    TranslateMainVariantName(variants, 1);
    EXPECT_TRUE(variants.empty());
    variants[L"Wariant główny"] = Variant(L"{Wariant główny} e2-e4");
    variants[L"other"] = Variant(L"{other} d2-d4");
    TranslateMainVariantName(variants, 1);
    ASSERT_TRUE(variants.count(L"Main variant"));
    EXPECT_EQ(variants.at(L"Main variant").m_sName, L"Main variant");
    EXPECT_FALSE(variants.count(L"Wariant główny"));
    TranslateMainVariantName(variants, 2);
    EXPECT_TRUE(variants.count(MainVariantName(2)));
    EXPECT_EQ(variants.size(), 2u);
    // A name of every language in the text is taken as the current one when asked.
    CollectionTestScope scope(0);
    TProblemVariant v;
    ParseVariantText(v, L"{Main variant} e2-e4", true);
    EXPECT_EQ(v.m_sName, L"Wariant główny");
}

}  // namespace problems_variant_text_test
