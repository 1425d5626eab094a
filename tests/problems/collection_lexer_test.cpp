// The lexer of collection files and pasted problem texts, and the default
// clauses at the top of a file.
#include <gtest/gtest.h>

#include "problems/collection_lexer.h"
#include "problems/entry_parser.h"

namespace problems_collection_lexer_test {

namespace {

std::vector<std::string> Tokens(const char* text, bool specialLines = false) {
    std::vector<std::string> tokens;
    const char* cursor = text;
    for (std::string t = ReadToken(cursor, false, specialLines); !t.empty();
         t = ReadToken(cursor, false, specialLines))
        tokens.push_back(t);
    return tokens;
}

std::string ErrorOf(void (*read)(const char*&), const char* text) {
    const char* cursor = text;
    try {
        read(cursor);
    } catch (const std::exception& e) {
        return e.what();
    }
    return std::string();
}

} // namespace

TEST(CollectionLexer, Tokens) {
    EXPECT_EQ(Tokens("a^1_b-c"), (std::vector<std::string>{"a^1_b", "-", "c"}));
    EXPECT_EQ(Tokens("s#3 4^2{"), (std::vector<std::string>{"s", "#", "3", "4^2", "{"}));
    EXPECT_EQ(Tokens("a\xA0"
                     "b\t\r\nc"),
              (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Tokens("a\xE9"
                     "b"),
              (std::vector<std::string>{"a", "\xE9", "b"}));
    // "/*/" is a whole comment.
    EXPECT_EQ(Tokens("a /* x */ b /*/ c // d\ne"), (std::vector<std::string>{"a", "b", "c", "e"}));
    // Special lines only where asked for; other "//@" lines stay comments.
    EXPECT_EQ(Tokens("x //#TAGS\r\n//!a b\n//@other\n//@sortindications: e4\ny", true),
              (std::vector<std::string>{"x", "//#TAGS\r", "//!a b", "//@sortindications: e4", "y"}));
    EXPECT_EQ(Tokens("x //#TAGS\n//!a b\ny"), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(Tokens(nullptr).empty());
}

TEST(CollectionLexer, EndsOfText) {
    const char* cursor = "  //#last line";
    EXPECT_EQ(ReadToken(cursor, true, true), "//#last line");
    EXPECT_EQ(*cursor, 0);

    const char* open = "/* never closed";
    EXPECT_EQ(ReadToken(open, false, false), "");
    EXPECT_STREQ(open, "/* never closed"); // the cursor stays where the read began
    EXPECT_EQ(ErrorOf([](const char*& c) { ReadToken(c, true, false); }, "/* never closed"),
              "Unexpected end of file before comment closed.");
    EXPECT_EQ(ErrorOf([](const char*& c) { ReadToken(c, true, false); }, "// no line feed"),
              "Unexpected end of file before comment closed.");
    EXPECT_EQ(ErrorOf([](const char*& c) { ReadToken(c, true, true); }, "//@other kind"),
              "Unexpected end of file.");
    const char* other = "//@other kind";
    EXPECT_EQ(ReadToken(other, false, true), "");
    EXPECT_EQ(ErrorOf([](const char*& c) { ReadToken(c, true, false); }, "  \n "), "Unexpected end of file.");
    // A slash that starts no comment, with or without mustExist.
    EXPECT_EQ(ErrorOf([](const char*& c) { ReadToken(c, false, false); }, "/x"), "Unexpected lexem (slash).");
    EXPECT_EQ(ErrorOf([](const char*& c) { ReadToken(c, true, false); }, "/x"), "Unexpected lexem (slash).");
}

TEST(CollectionLexer, SmallReads) {
    EXPECT_EQ(ErrorOf([](const char*& c) { ReadIdentifier(c); }, " }"),
              "Alphanumeric identifier expected. Found: }");
    EXPECT_EQ(ErrorOf([](const char*& c) { ReadIdentifier(c); }, ""), "Unexpected end of file.");
    const char* cr = "abc\r\n";
    EXPECT_EQ(ReadTokenCutCR(cr, true, false), "abc");

    const char* word = " \t4k3/8/8/8/8/8/8/4K3\r }";
    EXPECT_EQ(ReadWord(word), "4k3/8/8/8/8/8/8/4K3\r");
    const char* empty = "\n4k3";
    EXPECT_EQ(ReadWord(empty), "");

    const char* board = " 4k3/8/8/8/8/8/8/4K3 \n}";
    EXPECT_EQ(ReadBoardWord(board), "4k3/8/8/8/8/8/8/4K3");
    EXPECT_STREQ(board, "}");
    EXPECT_EQ(ErrorOf([](const char*& c) { ReadBoardWord(c); }, " 4k3/8 "), "Unexpected end of file.");

    EXPECT_TRUE(IsNextCloseBrace(" \t\n}"));
    EXPECT_FALSE(IsNextCloseBrace(" \r}"));

    EXPECT_EQ(GetSpecialHeuristicBit("sh_keysquare"), 0x40000);
    EXPECT_EQ(GetSpecialHeuristicBit("SH_ZUGZWANG"), 0x80000000);
    EXPECT_EQ(GetSpecialHeuristicBit("SH_NOTHING"), -1);
    EXPECT_EQ(GetSpecialHeuristicBit("..."), -1);
    EXPECT_EQ(SpecialHeuristicOptionBit("SH_SAVEQUEENROOK"), 0x4000);

    EXPECT_EQ(SplitAtSpaces("a  b "), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(LeadingNumber("12ab"), 12u);
    EXPECT_EQ(LeadingNumber("x12"), 0u);
    EXPECT_EQ(LeadingNumber("99999999999999999999999"), UINT64_MAX);
    EXPECT_EQ(LeadingNumber("300", 127), 127u);
    EXPECT_TRUE(IsSingleToken("KQk"));
    EXPECT_TRUE(IsSingleToken("{"));
    EXPECT_FALSE(IsSingleToken("K Q"));
    EXPECT_FALSE(IsSingleToken("/"));
    EXPECT_FALSE(IsSingleToken(""));
}

TEST(CollectionLexer, DefaultClauses) {
    struct Case {
        const char* text;
        const char* error; // empty: accepted
    } cases[] = {
        {"//!default #3 AllSolutions\n1", ""},
        {"//!default #3 AllSolutions \n1", ""},
        {"//!default #3  AllSolutions\n1", "Incorrect 'default' clause."},
        {"//!default #3\tAllSolutions\n1", "Incorrect 'default' clause."},
        {"//!default 3 AllSolutions\n1", "Error in 'default' clause."},
        {"//!default #0 AllSolutions\n1", "Error in 'default' clause."},
        {"//!default # AllSolutions\n1", "Error in 'default' clause."},
        {"", "Unexpected end of file."},
    };
    for (const Case& c : cases) {
        TProblemDefaults defaults;
        const char* cursor = c.text;
        std::string error;
        try {
            ParseDefaultClause(cursor, defaults);
        } catch (const std::exception& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error) << c.text;
        if (!*c.error) {
            EXPECT_EQ(defaults[3], std::set<std::string>{"AllSolutions"});
        }
    }
    // Comments before a clause are skipped; anything else ends the clauses
    // with the cursor before it.
    TProblemDefaults defaults;
    const char* cursor = "// c\n//!default #2 a\n/* c */ //!default #2 a\n12 #2";
    EXPECT_TRUE(ParseDefaultClause(cursor, defaults));
    EXPECT_TRUE(ParseDefaultClause(cursor, defaults));
    EXPECT_FALSE(ParseDefaultClause(cursor, defaults));
    EXPECT_STREQ(cursor, "12 #2");
    EXPECT_EQ(defaults.size(), 1u);
    EXPECT_EQ(defaults[2], std::set<std::string>{"a"});
}

TEST(CollectionLexer, FileMovesAndVariantMoves) {
    const char* cursor = "Ng1-f3 e7:e8q 0-0 0-0-0 }";
    TMove m;
    ASSERT_TRUE(ParseProblemFileMove(cursor, m, true));
    EXPECT_EQ(m.from, 6);
    EXPECT_EQ(m.to, 21);
    ASSERT_TRUE(ParseProblemFileMove(cursor, m, false));
    EXPECT_EQ(m.to, 60);
    EXPECT_EQ(m.promo, QUEEN);
    ASSERT_TRUE(ParseProblemFileMove(cursor, m, false));
    EXPECT_EQ(m.from, 60);
    EXPECT_EQ(m.to, 62);
    ASSERT_TRUE(ParseProblemFileMove(cursor, m, true));
    EXPECT_EQ(m.from, 4);
    EXPECT_EQ(m.to, 2);
    EXPECT_FALSE(ParseProblemFileMove(cursor, m, true));
    EXPECT_STREQ(cursor, " }");

    const std::wstring text = L"{n} e2-e4[open [ comment] e7-e5 Ng1-f3[last";
    size_t pos = 4;
    std::wstring move, comment;
    ASSERT_TRUE(ReadVariantMove(text, pos, move, comment));
    EXPECT_EQ(move, L"e2-e4");
    EXPECT_EQ(comment, L"open [ comment");
    ASSERT_TRUE(ReadVariantMove(text, pos, move, comment));
    EXPECT_EQ(move, L"e7-e5");
    EXPECT_EQ(comment, L"");
    ASSERT_TRUE(ReadVariantMove(text, pos, move, comment));
    EXPECT_EQ(comment, L"last");
    EXPECT_FALSE(ReadVariantMove(text, pos, move, comment));
    size_t start = 0;
    EXPECT_FALSE(ReadVariantMove(L" -\ne2-e4", start, move, comment)); // a line feed ends the list
}

}  // namespace problems_collection_lexer_test
