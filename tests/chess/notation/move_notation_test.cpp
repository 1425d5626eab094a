#include <gtest/gtest.h>

#include "chess/board/board.h"
#include "chess/board/fen.h"
#include "chess/board/texts.h"
#include "chess/notation/move.h"
#include "support/hand_moves.h"

namespace chess_notation_move_notation_test {

namespace {

struct TextCase {
    TMove move;
    uint8_t piece;
    bool capture;
    const char* text;
};

TEST(MoveNotation, MoveToTextForms) {
    const TextCase cases[] = {
        {MakeMove4(4, 6), WK, false, "0-0"},
        {MakeMove4(4, 2), WK, false, "0-0-0"},
        {MakeMove4(60, 62), BK, false, "0-0"},
        {MakeMove4(12, 28), WP, false, "e2-e4"},
        {MakeMove4(6, 21), WN, true, "Ng1:f3"},
        {MakeMove4(52, 60, PROMO_QUEEN), WP, false, "e7-e8Q"},
        {MakeMove4(12, 12), WK, false, "-"},
        {MakeMove4(12, 70), WP, false, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MoveToString(c.move, c.piece, c.capture), c.text) << c.text;
}

TEST(MoveNotation, ParseFullMoveDescription) {
    TMove m{};
    ParseFullMoveDescription(m, " e2-e4 ", true);
    EXPECT_TRUE(IsSameMove(m, MakeMove4(12, 28)));
    ParseFullMoveDescription(m, "e7-e8q", true);
    EXPECT_EQ(m.promo, PROMO_QUEEN);
    ParseFullMoveDescription(m, "Ng1-f3", true);
    EXPECT_TRUE(IsSameMove(m, MakeMove4(6, 21)));
    ParseFullMoveDescription(m, "0-0-0", false);
    EXPECT_TRUE(IsSameMove(m, MakeMove4(60, 58)));

    auto message = [](const std::string& text) {
        TMove mv{};
        try {
            ParseFullMoveDescription(mv, text, true);
        } catch (const ChessException& e) {
            return e.m_strMessage;
        }
        return std::string("no error");
    };
    EXPECT_EQ(message("e2e4"), "Improper string length");
    EXPECT_EQ(message("e2-44"), "Improper full description of move");
    EXPECT_EQ(message("j9-k0"), "Improper full description of move");
    EXPECT_EQ(message(""), "Empty string");
}

TEST(MoveNotation, LettersAndSquares) {
    EXPECT_EQ(FigureFromLetter('w'), ROOK);
    EXPECT_EQ(FigureFromLetter('S'), KNIGHT);
    try {
        FigureFromLetter('X');
        FAIL();
    } catch (const NotationError& e) {
        EXPECT_STREQ(e.what(), "Unknown figure letter: X");
    }
    EXPECT_EQ(String2Square("H8"), 63);
    EXPECT_THROW(String2Square("i1"), NotationError);
}

TEST(MoveNotation, PrintMoveCastlingNeedsBoard) {
    char text[8];
    PrintMove(MakeMove4(4, 6), text, nullptr);
    EXPECT_STREQ(text, "e1-g1");
    TStandaloneBoard b;
    PutPiece(b, 4, WK);
    PrintMove(MakeMove4(4, 6), text, &b);
    EXPECT_STREQ(text, "0-0");
}

// The last move's text takes the piece and the capture from the parent; a pawn
// that changed file onto an empty square took en passant.
TEST(MoveNotation, LastMoveText) {
    TStandaloneBoard root;
    bool differs, enPassant;
    ASSERT_TRUE(SetFromFEN(root, "4k3/3p4/8/4P3/8/8/8/R3K3 b - - 0 1", differs, enPassant));
    root.m_nPlies = root.m_nRootPlies = 8;
    TChessboard& a = PlayByHand(root, "d7-d5");
    EXPECT_EQ(GetLastMoveText(a).text, "d7-d5");
    TChessboard& b = PlayByHand(a, "e5-d6");
    EXPECT_EQ(GetLastMoveText(b).text, "e5:d6");
    TChessboard& c = PlayByHand(b, "e8-d8");
    TChessboard& d = PlayByHand(c, "0-0-0");
    EXPECT_EQ(GetLastMoveText(d).text, "0-0-0");
    TChessboard& e = PlayByHand(d, "d8-e8");
    EXPECT_EQ(GetLastMoveText(e).text, "Kd8-e8");
}

TEST(Texts, PickTextFallsBackToEnglish) {
    int old = LanguageId();
    SetLanguageId(7);
    EXPECT_STREQ(PickText("pl", "en", "uk"), "en");
    SetLanguageId(0);
    EXPECT_STREQ(PickText("pl", "en", "uk"), "pl");
    SetLanguageId(2);
    EXPECT_STREQ(PickText("pl", "en", "uk"), "uk");
    SetLanguageId(old);
}

TEST(MoveNotation, MoveToFrontSwapsOnlyTheSameMove) {
    // Two promotions of one pawn differ in kind only; the score byte is ignored.
    TMove list[] = {MakeMove4(12, 28), MakeMove4(52, 60, PROMO_QUEEN), MakeMove4(52, 60, PROMO_KNIGHT, 7)};
    EXPECT_TRUE(MoveToFront(list, 3, MakeMove4(52, 60, PROMO_KNIGHT)));
    EXPECT_TRUE(IsSameMove(list[0], MakeMove4(52, 60, PROMO_KNIGHT)));
    EXPECT_EQ(list[0].score, 7);
    EXPECT_TRUE(IsSameMove(list[2], MakeMove4(12, 28)));
    EXPECT_FALSE(MoveToFront(list, 3, MakeMove4(52, 60, PROMO_ROOK)));
    EXPECT_FALSE(MoveToFront(list, 1, MakeMove4(52, 60, PROMO_QUEEN))); // past the count
    EXPECT_TRUE(IsSameMove(list[1], MakeMove4(52, 60, PROMO_QUEEN)));
}

} // namespace

}  // namespace chess_notation_move_notation_test
