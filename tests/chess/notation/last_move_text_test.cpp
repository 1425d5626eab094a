// The short algebraic form of a node's last move, the no-mate text at the end
// of a line, and the checkmate verdict.
#include <gtest/gtest.h>

#include <string>

#include "chess/board/texts.h"
#include "chess/notation/last_move_text.h"
#include "chess/predicates/mates/checkmate.h"
#include "chess/predicates/mates/mate_kind.h"
#include "support/node_checks.h"

namespace chess_notation_last_move_text_test {

namespace {

struct NotationCase {
    const char* fen;
    int plies; // odd: White to move
    const char* moves[3];
    const char* expected;
};

TEST(LastMoveNotation, DisambiguationCapturesAndSpecialMoves) {
    const NotationCase cases[] = {
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", 9, {"e4d5"}, "ed5"},
        {"4k3/8/8/3p4/2P1P3/8/8/4K3 w - - 0 1", 9, {"e4d5"}, "e:d5"},       // two pawns could take
        {"4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", 10, {"d7d5", "e5d6"}, "ed6"}, // en passant
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", 9, {"b1d2"}, "Nbd2"},
        {"4k3/8/8/8/8/1N6/8/1N2K3 w - - 0 1", 9, {"b1d2"}, "N1d2"},
        {"R7/8/5k2/8/7R/8/6K1/R7 w - - 0 1", 9, {"a1a4"}, "Ra1-a4"},
        {"4k3/8/8/8/8/r4N1K/8/1N6 w - - 0 1", 9, {"b1d2"}, "Nd2"}, // the f3 knight is pinned
        {"4k3/8/8/3p4/8/8/8/1B2K1B1 w - - 0 1", 9, {"b1d3"}, "Bd3"},
        {"4k3/8/8/3p4/8/8/6B1/K7 w - - 0 1", 9, {"g2d5"}, "B:d5"},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", 9, {"e1g1"}, "0-0"},
        {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", 10, {"e8c8"}, "0-0-0"},
        {"7k/4P3/8/8/8/8/8/4K3 w - - 0 1", 9, {"e7e8q"}, "e8Q"},
        {"3r3k/4P3/8/8/8/8/8/K7 w - - 0 1", 9, {"e7d8n"}, "ed8N"},
        {"4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", 9, {"e1e2"}, "K:e2"},
    };
    for (const NotationCase& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, c.plies);
        TChessboard* node = &root;
        for (const char* m : c.moves) {
            if (!m) break;
            std::string t = m;
            int promo = t.size() > 4 ? (t[4] == 'q' ? PROMO_QUEEN : t[4] == 'n' ? PROMO_KNIGHT : 0) : 0;
            TMove move = Mv(t.substr(0, 2).c_str(), t.substr(2, 2).c_str(), promo);
            MadeMove made =
                node->WhiteToMove() ? PlayWhite(*node, move, false) : PlayBlack(*node, move, false);
            ASSERT_EQ(made.result, 1) << c.fen << " " << m;
            node = made.node;
        }
        char text[16] = "junk";
        GetLastMoveNotation(*node, text);
        EXPECT_STREQ(text, c.expected) << c.fen;
    }
    char text[16] = "junk";
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 9);
    GetLastMoveNotation(root, text);
    EXPECT_STREQ(text, "");
}

TEST(LastMoveNotation, ListsTheOtherOrigins) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/1N3N2/8/1N2K3 w - - 0 1", 9);
    MadeMove made = PlayWhite(root, Mv("b1", "d2"), false);
    SquareList23 list;
    list.m_nCount = 7; // emptied by the routine
    ASSERT_EQ(ListAmbiguousOrigins(*made.node, list), 2);
    EXPECT_TRUE(list.Contains(String2Square("b3")));
    EXPECT_TRUE(list.Contains(String2Square("f3")));
    char text[16];
    GetLastMoveNotation(*made.node, text);
    EXPECT_STREQ(text, "Nb1-d2");
}

class NoMateText : public ::testing::Test {
  protected:
    void SetUp() override {
        m_nLanguage = LanguageId();
        SetLanguageId(1);
    }
    void TearDown() override { SetLanguageId(m_nLanguage); }
    int m_nLanguage = 0;
};

TEST_F(NoMateText, NamesBlacksDefences) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/2K5/8/8/8/8/8/7R w - - 0 1", 1);
    MadeMove one = PlayWhite(root, Mv("h1", "h8"), false);
    ASSERT_EQ(one.result, 1);
    EXPECT_EQ(GetLastMoveNoMateText(*one.node), L"Last move, no mate. Defence: Ka8-a7");
    EXPECT_EQ(GetLastMoveNoMateText(root), L"");

    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 1);
    MadeMove three = PlayWhite(root, Mv("a1", "a8"), false);
    std::wstring text = GetLastMoveNoMateText(*three.node);
    EXPECT_EQ(text.rfind(L"Last move, no mate. Defences: ", 0), 0u) << text;
    for (const wchar_t* reply : {L"Ke8-d7", L"Ke8-e7", L"Ke8-f7"})
        EXPECT_NE(text.find(reply), std::wstring::npos);

    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 1);
    MadeMove quiet = PlayWhite(root, Mv("a1", "a2"), false);
    EXPECT_EQ(GetLastMoveNoMateText(*quiet.node), L"Last move, no mate. ");
    SetLanguageId(0);
    EXPECT_EQ(GetLastMoveNoMateText(*quiet.node), L"Ostatni ruch, brak mata. ");
    SetLanguageId(2);
    EXPECT_EQ(GetLastMoveNoMateText(*quiet.node), L"Останній хід, без мату. ");
}

TEST(IsCheckmate, EitherSideAndTheMateKind) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", 9);
    EXPECT_EQ(IsCheckmate(&root, false), 1); // White is mated
    EXPECT_EQ(IsCheckmate(&root, true), 1);

    SetRootFromFEN(root, "k7/2K5/8/8/8/8/8/7R w - - 0 1", 9);
    EXPECT_EQ(IsCheckmate(&root, true), 0);
    MadeMove mate = PlayWhite(root, Mv("h1", "a1"), false);
    EXPECT_EQ(IsCheckmate(mate.node, false), 1);
    EXPECT_EQ(IsCheckmate(mate.node, true), 1 + GetMateKind(*mate.node));
    EXPECT_EQ(IsCheckmate(mate.node, true), 3); // king and rook each guard their own squares

    MadeMove check = PlayWhite(root, Mv("h1", "h8"), false);
    EXPECT_EQ(IsCheckmate(check.node, true), 0);
    SetRootFromFEN(root, "k7/2Q5/8/8/8/8/8/7K b - - 0 1", 10); // stalemate is no mate
    EXPECT_EQ(IsCheckmate(&root, true), 0);
}

} // namespace

}  // namespace chess_notation_last_move_text_test
