// The rules the threat lists share: which threat a capture must make, and the
// box-in rule with its ply gate (the child's plies) and what a capture must
// have taken to allow the black king one flight.
#include <gtest/gtest.h>

#include "search/analysers/pawns/threat_test_choice.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_analysers_pawns_threat_test_choice_test {

namespace {

TEST(IsJudgedByGainTest, OnlyASafeGainWithAHeavyPieceAgainstFewOfficers) {
    // The knight on d4 takes on e6 (or steps to f5); the threat it must make
    // is a mate in two only for a gain Black cannot take back, with a white
    // rook or queen on the board, at most four black officers and no black
    // queen White could take instead of a minor piece.
    struct Case {
        const char* fen;
        const char* move;
        bool expected;
        const char* why;
    } const cases[] = {
        {"7k/8/4p3/8/3N4/8/8/K2R4 w - - 0 1", "d4e6", true, "a pawn Black cannot take back"},
        {"7k/8/4p3/8/3N4/8/8/K2R4 w - - 0 1", "d4f5", false, "no capture"},
        {"7k/5p2/4p3/8/3N4/8/8/K2R4 w - - 0 1", "d4e6", false, "f7 takes back"},
        {"7k/8/4p3/8/3N4/8/8/K1B5 w - - 0 1", "d4e6", false, "no white rook or queen"},
        {"1nn2b1k/1rr5/4p3/8/3N4/8/8/K2R4 w - - 0 1", "d4e6", false, "five black officers"},
        {"7k/8/4p3/8/3N4/3q4/8/K2R4 w - - 0 1", "d4e6", false, "the rook could take the queen"},
        {"7k/8/4r3/8/3N4/3q4/8/K2R4 w - - 0 1", "d4e6", true, "a rook taken: the queen does not matter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TSearchFixture f;
        TChessboard& node = f.SetRoot(c.fen, 9);
        TChessboard& child = f.Play(node, c.move);
        EXPECT_EQ(IsJudgedByGainTest(node, child, MoveFromUci(c.move)), c.expected) << c.why;
    }
}

TEST(BoxesInBlackKing, OneFlightOnlyAfterTheCaptureTheAllowanceNames) {
    // After White's move: the black king on h8 keeps h7 alone (the white king
    // holds g8 and g7), the a7 pawn can move without allowing a mate in one,
    // White is ahead and nothing of White's hangs. The bishop went to h3;
    // what it took there decides.
    struct Case {
        uint8_t taken;
        TBoxInAllowance allowance;
        bool expected;
        const char* why;
    } const cases[] = {
        {0, TBoxInAllowance::Officer, false, "nothing taken: no flight allowed"},
        {BN, TBoxInAllowance::Officer, true, "a knight is an officer"},
        {BN, TBoxInAllowance::HeavyPiece, false, "a knight is no heavy piece"},
        {BR, TBoxInAllowance::HeavyPiece, true, "a rook is"},
        {BR, TBoxInAllowance::Officer, true, "and an officer"},
        {uint8_t(BP | BLOCKED_PAWN_MARK), TBoxInAllowance::Officer, false, "a blocked pawn is a pawn"},
        {WB, TBoxInAllowance::Officer, false, "a pass took nothing"},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& child = f.SetRoot("7k/p4K2/8/8/8/7B/8/8 b - - 0 1", 4);
        child.m_chBlackCheck = -1;
        EXPECT_EQ(BoxesInBlackKing(child, MakeMove4(Sq("c8"), Sq("h3")), c.taken, c.allowance), c.expected)
            << c.why;
    }
}

TEST(BoxesInBlackKing, TheChildNeedsMoreThanTwoPlies) {
    TSearchFixture f;
    TChessboard& child = f.SetRoot("7k/p4K2/8/8/8/7B/8/8 b - - 0 1", 4);
    child.m_chBlackCheck = -1;
    const TMove move = MakeMove4(Sq("c8"), Sq("h3"));
    child.m_nPlies = 3;
    EXPECT_TRUE(BoxesInBlackKing(child, move, BN, TBoxInAllowance::Officer));
    child.m_nPlies = 2; // the parent had three
    EXPECT_FALSE(BoxesInBlackKing(child, move, BN, TBoxInAllowance::Officer));
}

} // namespace

} // namespace search_analysers_pawns_threat_test_choice_test
