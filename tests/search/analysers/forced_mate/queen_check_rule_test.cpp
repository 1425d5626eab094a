// The black-queen check detector: material and king-safety answers, and the
// pre-solve against a private register that leaves the solve's own as it was.
#include <gtest/gtest.h>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "search/analysers/forced_mate/queen_check_rule.h"
#include "support/board_builder.h"
#include "support/node_snapshot.h"
#include "support/search_fixture.h"

namespace search_analysers_forced_mate_queen_check_rule_test {

namespace {

// White is stalemated: the pre-solve finds no mate at once. The black king
// has one flight (d7), the black queen stands on the white king's file, and
// the white knight is within two squares of the black king.
constexpr const char* kStalemated = "N1k5/1pP5/1P6/q7/8/p7/P1p5/K7 w - - 0 1";

TEST(IsQueenCheckTwiceRuleNeeded, MaterialAndShortSolvesAnswerWithoutASearch) {
    TSearchFixture f;
    EXPECT_EQ(IsQueenCheckTwiceRuleNeeded(f.SetRoot("7k/7p/8/8/8/8/8/K2R4 w - - 0 1", 21)), 0); // no black queen
    // Two black officers and White's material above twice Black's less nine.
    EXPECT_EQ(IsQueenCheckTwiceRuleNeeded(f.SetRoot("q5rk/8/8/8/8/8/8/KQQQ4 w - - 0 1", 21)), 0);

    TChessboard& root = f.SetRoot(kStalemated, 15);
    const uint8_t budget = GetPresolvePlies(root);
    f.data->m_pStack[budget + 1].m_nPlies = 777;
    const TNodeSnapshot snapshot(root);
    EXPECT_EQ(IsQueenCheckTwiceRuleNeeded(root), 1);
    EXPECT_EQ(f.data->m_pStack[budget + 1].m_nPlies, 777); // no pre-solve copy was made
    EXPECT_EQ(snapshot.Differences(root), "");
}

TEST(IsQueenCheckTwiceRuleNeeded, PresolveLeavesTheSolveAsItWas) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot(kStalemated, 21);
    TAggregatedTemporaryChessboardRegister& reg = f.problem.m_TempRegister;
    reg.Add(21, root, false);
    const uint32_t items = reg.GetElementsIn();
    ASSERT_EQ(items, 1u);
    const uint8_t budget = GetPresolvePlies(root);
    ASSERT_EQ(budget, 13); // ten men
    f.data->m_pStack[budget + 1].m_nPlies = 777;
    f.data->m_bEdgeStrict = 0;
    const TNodeSnapshot snapshot(root);

    EXPECT_EQ(IsQueenCheckTwiceRuleNeeded(root), 1); // no mate found: the rule stays
    EXPECT_EQ(f.data->m_pStack[budget + 1].m_nPlies, budget); // the pre-solve ran on its copy
    EXPECT_EQ(reg.GetElementsIn(), items);                   // what it stored went with its register
    EXPECT_EQ(f.data->m_pRootBoard, &root);
    EXPECT_EQ(f.data->m_bEdgeStrict, 0);
    EXPECT_EQ(snapshot.Differences(root), "");

    f.problem.m_bFromPlayedPosition = 1; // a played position is never pre-solved
    f.data->m_pStack[budget + 1].m_nPlies = 777;
    EXPECT_EQ(IsQueenCheckTwiceRuleNeeded(root), 1);
    EXPECT_EQ(f.data->m_pStack[budget + 1].m_nPlies, 777);
}

TEST(GetPresolvePlies, SixMenFifteenSevenMenThirteen) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Qb1 Rc1 kh8 qg8 ph7");
    EXPECT_EQ(GetPresolvePlies(b), 15);
    PlacePieces(b, "Ka1 Qb1 Rc1 kh8 qg8 ph7 pg7");
    EXPECT_EQ(GetPresolvePlies(b), 13);
}

TEST(PresolveMate, MateInOneAndStalemate) {
    TSearchFixture f;
    TChessboard& mate = f.SetRoot("6k1/5ppp/8/8/8/8/q7/4R1K1 w - - 0 1", 1);
    EXPECT_EQ(PresolveMate(mate), 1); // Re8#
    TChessboard& stalemate = f.SetRoot(kStalemated, 3);
    EXPECT_EQ(PresolveMate(stalemate), 0);
}

// Under one-colour play Black may pass, the separated-bishop mode too: with
// Black's king stalemated on h8 the pass is his one reply, and Qg7 mates
// after it.
TEST(PresolveMate, BlackPassesUnderOneColourPlay) {
    for (const uint8_t mode : {uint8_t(0), uint8_t(3)}) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot("7k/5K2/6Q1/8/8/8/8/8 b - - 0 1", 2);
        node.m_nColorPlay = mode;
        EXPECT_EQ(PresolveMate(node), mode ? 1 : 0) << int(mode);
    }
}

// The pre-solve runs under a restricting heuristic word: a position it finds
// no mate in is stored as no mate under that word only, never as no mate at
// all, so that a search under another word still looks at it.
TEST(PresolveMate, NoMateIsStoredForItsHeuristicsOnly) {
    TSearchFixture f;
    TChessboard& node = f.SetRoot(kStalemated, 11, 1, 0x20000004u);
    ASSERT_EQ(PresolveMate(node), 0);
    EXPECT_EQ(f.RegisterAnswer(node, 11), REG_DOUBTFUL);
    node.m_nHeuristics = 0;
    EXPECT_EQ(f.RegisterAnswer(node, 11), REG_UNKNOWN);
}

// After a black queen check, Black in check from Qb6 has one answer, Qxb6: it
// checks nothing and leaves White a lone bishop, so there is no mate, although
// a checking queen reply there could be passed over.
TEST(PresolveMate, AQuietQueenReplyThatSavesBlackIsADefence) {
    TSearchFixture f;
    TChessboard& node = f.SetRoot("8/8/kQ6/2B5/8/8/7K/1q6 b - - 0 1", 6);
    ASSERT_GE(node.m_chBlackCheck, 0);
    // The records before stand for a line in which the black queen had just
    // checked from b1; only the last move and the check square are read.
    TChessboard before = node, checked = node;
    checked.m_pPrev = &before;
    checked.m_LastMove.from = uint8_t(Sq("b8"));
    checked.m_LastMove.to = uint8_t(Sq("b1"));
    checked.m_chWhiteCheck = int8_t(Sq("b1"));
    node.m_pPrev = &checked;
    EXPECT_EQ(PresolveMate(node), 0);
}

} // namespace

}  // namespace search_analysers_forced_mate_queen_check_rule_test
