#include <gtest/gtest.h>

#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "problems/sort_indications.h"
#include "problems/text_helpers.h"

namespace problems_sort_indications_test {

namespace {

TSortIndication Parse(const std::string& text) {
    TSortIndication h{};
    ParseSortIndication(h, text);
    return h;
}

std::string ErrorOf(const std::string& text) {
    try {
        Parse(text);
    } catch (const NotationError& e) {
        return e.m_strMessage;
    }
    return "";
}

TEST(SortIndications, ItemsParse) {
    struct Case {
        const char* text;
        TSortIndication expected; // piece, from, to, capture, check, promotion, moveNumber, worst, fromText
    } cases[] = {
        {"2.Qd1-h5+", {0x4C, 3, 39, 255, 1, 0, 2, 0, 0}},
        {"~Nf3", {0x50, 255, 21, 255, 0, 0, 0, 1, 0}},
        {"e4", {0, 255, 28, 255, 0, 0, 0, 0, 0}},
        {"0-0", {0, 4, 6, 0, 0, 0, 0, 0, 0}},
        {"3. 0-0-0", {0, 4, 2, 0, 0, 0, 3, 0, 0}},
        {"e7-e8Q", {0, 52, 60, 255, 0, QUEEN, 0, 0, 0}},
        {"e7-e8Q+", {0, 52, 60, 255, 1, QUEEN, 0, 0, 0}},
        {"Rd4:d7++", {0x48, 27, 51, 1, 2, 0, 0, 0, 0}},
        {"  1.Sg1>f3", {0x50, 6, 21, 0, 0, 0, 1, 0, 0}},
        {"Ha8-H1", {0x4C, 56, 7, 255, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text), c.expected) << c.text;
}

TEST(SortIndications, CastlingResetsWhatTheItemBeforeHad) {
    TSortIndication h{};
    ParseSortIndication(h, "e7-e8Q+");
    ParseSortIndication(h, "0-0");
    EXPECT_EQ(h.promotion, 0);
    EXPECT_EQ(h.check, 0);
    EXPECT_EQ(h.capture, 0);
    EXPECT_EQ(h.from, 4);
}

TEST(SortIndications, ErrorsSayWhatIsWrong) {
    EXPECT_EQ(ErrorOf("exd5"), "Unknown figure letter: e");
    EXPECT_EQ(ErrorOf(""), "Invalid description of SortIndication");
    EXPECT_EQ(ErrorOf("0-1"), "Invalid description of SortIndication: 0-1");
    EXPECT_EQ(ErrorOf("Q"), "Invalid description of SortIndication: Q");
    EXPECT_EQ(ErrorOf("e7-e8QN"),
              "Move description too long (note that moves should be separated with a comma or semicolon)");
    EXPECT_EQ(ErrorOf("99999.e4"), "Invalid description of SortIndication: 99999.e4");
    int language = LanguageId();
    SetLanguageId(0);
    EXPECT_EQ(ErrorOf(""), "Niepoprawny opis SortIndication");
    SetLanguageId(2);
    EXPECT_EQ(ErrorOf(""), "Invalid description of SortIndication");
    SetLanguageId(language);
}

// A square byte is rank x 8 + file: a file beyond h or a rank that is no digit
// 1-8 would wrap onto a real square ("i1" onto a2), so such an item is refused.
TEST(SortIndications, WhatIsNoSquareIsRefused) {
    const std::string english = "The sort indication does not name a square of the board (a1-h8): ";
    for (const char* item : {"i1", "Ni3", "NhQ", "e2-hQ", "Bi9", "e9", "e0", "i2-e4", "2.Qd1-h9+", "e7-j8Q"})
        EXPECT_EQ(ErrorOf(item), english + item) << item;
    int language = LanguageId();
    SetLanguageId(0);
    EXPECT_EQ(ErrorOf("i1"), "Wskazówka sortowania nie wskazuje pola szachownicy (a1-h8): i1");
    SetLanguageId(2);
    EXPECT_EQ(ErrorOf("i1"), "Вказівка сортування не називає поля дошки (a1-h8): i1");
    SetLanguageId(language);

    // Typed in a list, it fails the list and the hints held before stay.
    TSortIndicationMap map;
    ParseSortIndicationList(map, "~Nf3");
    const TSortIndicationMap before = map;
    EXPECT_THROW(ParseSortIndicationList(map, "e4; i1; d4"), NotationError);
    EXPECT_EQ(map, before);

    // Read from a stored line, only that item is left out and named.
    std::vector<std::string> leftOut;
    ParseSortIndicationList(map, "e4; i1;  Ni3; 2.d4", &leftOut);
    EXPECT_EQ(leftOut, (std::vector<std::string>{"i1", "Ni3"}));
    TSortIndicationMap expected;
    ParseSortIndicationList(expected, "e4; 2.d4");
    EXPECT_EQ(map, expected);
    // Other faults of a stored line fail as before.
    EXPECT_THROW(ParseSortIndicationList(map, "e4; i1; exd5", &leftOut), NotationError);
    EXPECT_EQ(map, expected);
}

TEST(SortIndications, ListSplitsAtCommasElseSemicolons) {
    TSortIndicationMap map;
    ParseSortIndicationList(map, " 1.Qd1-h5+, ~Nf3,2.e4");
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at(0).size(), 1u);
    EXPECT_EQ(map.at(1)[0].to, 39);
    EXPECT_EQ(map.at(1)[0].fromText, 1);
    EXPECT_EQ(map.at(2)[0].to, 28);
    ParseSortIndicationList(map, "e4;d4");
    EXPECT_EQ(map.at(0).size(), 2u);
    // With a comma present a ';' stays inside an item.
    EXPECT_THROW(ParseSortIndicationList(map, "e4;d4, c4"), NotationError);
    ParseSortIndicationList(map, "   ");
    EXPECT_TRUE(map.empty());
}

// The list is cut at every separator: empty pieces and the piece after the last one are kept.
TEST(SortIndications, SplitAtCharKeepsEmptyPieces) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"", {""}}, {"a", {"a"}}, {"a,b,", {"a", "b", ""}}, {",,a", {"", "", "a"}}};
    for (const auto& [text, pieces] : cases) {
        std::vector<std::string> parts{"kept"};
        SplitAtChar(text, ',', parts);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), pieces.begin(), pieces.end());
        EXPECT_EQ(parts, expected) << text;
    }
}

TEST(SortIndications, BadItemLeavesTheOldMapInPlace) {
    TSortIndicationMap map;
    ParseSortIndicationList(map, "1.Qd1-h5+; ~Nf3");
    const TSortIndicationMap before = map;
    try {
        ParseSortIndicationList(map, "e4; ");
        FAIL() << "a trailing separator must fail";
    } catch (const NotationError& e) {
        EXPECT_EQ(e.m_strMessage, "Invalid description of SortIndication");
    }
    EXPECT_EQ(map, before);
    EXPECT_THROW(ParseSortIndicationList(map, "e4, exd5, d4"), NotationError);
    EXPECT_EQ(map, before);
}

TEST(SortIndications, TextReadsBackToTheSameMap) {
    TSortIndicationMap map;
    ParseSortIndicationList(
        map, "2.Qd1-h5+; ~Nf3; e4; 0-0; 0-0-0; e7-e8Q+; Rd4:d7++; 3.Kf2>g3; ~1.pa2-a4; e7-e8N");
    const std::string text = SortIndicationListToText(map);
    TSortIndicationMap again;
    ParseSortIndicationList(again, text);
    EXPECT_EQ(again, map) << text;
    EXPECT_NE(text.find("e1>g1"), std::string::npos);
    EXPECT_NE(text.find("e1>c1"), std::string::npos);
}

TEST(SortIndications, ItemText) {
    struct Case {
        TSortIndication hint;
        const char* text;
    } cases[] = {
        {{0x50, 6, 21, 255, 0, 0, 3, 0, 0}, "3.Ng1-f3"}, {{0, 255, 60, 255, 1, QUEEN, 0, 0, 0}, "e8Q+"},
        {{0, 27, 36, 1, 0, 0, 0, 1, 0}, "~d4:e5"},       {{WP, 12, 28, 0, 0, 0, 0, 0, 0}, "pe2>e4"},
        {{0, 4, 6, 0, 0, 0, 0, 0, 0}, "e1>g1"},          {{0, 70, 80, 255, 0, 0, 0, 0, 0}, "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hint.SortIndicationToText(), c.text);
}

TEST(SortIndications, MatchRule) {
    const TSortIndication h = Parse("Qd1:h5+");
    EXPECT_TRUE(MatchesSortIndication(h, MakeMove4(3, 39), WQ, true, 1));
    EXPECT_TRUE(MatchesSortIndication(h, MakeMove4(3, 39), WQ, true, 2)); // double check is at least check
    EXPECT_FALSE(MatchesSortIndication(h, MakeMove4(3, 39), WQ, false, 1));
    EXPECT_FALSE(MatchesSortIndication(h, MakeMove4(3, 39), WQ, true, 0));
    EXPECT_FALSE(MatchesSortIndication(h, MakeMove4(3, 39), WR, true, 1));
    EXPECT_FALSE(MatchesSortIndication(h, MakeMove4(2, 39), WQ, true, 1));
    const TSortIndication promo = Parse("e8N");
    EXPECT_TRUE(MatchesSortIndication(promo, MakeMove4(52, 60, KNIGHT), WP, false, 0));
    EXPECT_FALSE(MatchesSortIndication(promo, MakeMove4(52, 60, QUEEN), WP, false, 0));
}

} // namespace

}  // namespace problems_sort_indications_test
