#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "problems/problem.h"
#include "search/heuristics/relaxation_board_tests.h"
#include "search/heuristics/relaxation_predicates.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_heuristics_relaxation_board_tests_test {

namespace {

struct RelaxationBoardTests : ::testing::Test {
    TChessProblem problem;
    TChessboard* root = problem.m_pBoard;

    void Position(const std::string& pieces, int plies = 15) {
        PlacePieces(*root, pieces);
        root->m_nPlies = root->m_nRootPlies = uint16_t(plies);
        root->m_pProblem = &problem;
    }
};

TEST_F(RelaxationBoardTests, KingSurroundedByOwnMen) {
    Position("Kh1 ka8 pa7 pb7 nb8");
    EXPECT_TRUE(IsBlackKingSurroundedByOwnMen(*root));
    root->m_nFlags114 |= 0x8; // a corner decides whatever the edge bits say
    EXPECT_TRUE(IsBlackKingSurroundedByOwnMen(*root));
    Position("Kh1 ka8 pa7 pb7");
    EXPECT_FALSE(IsBlackKingSurroundedByOwnMen(*root));
    Position("Kh1 kd8 pc8 pe8 pc7 pd7 pe7");
    EXPECT_TRUE(IsBlackKingSurroundedByOwnMen(*root));
}

TEST_F(RelaxationBoardTests, EscapeTwoStepsNeedsASquareAwayFromTheKing) {
    // The king on a8 may step to b8 only; c8 and c7 beyond it are covered.
    Position("Kb6 Rc1 ka8");
    EXPECT_FALSE(CanBlackKingEscapeTwoSteps(*root));
    Position("Kh1 ke5");
    EXPECT_TRUE(CanBlackKingEscapeTwoSteps(*root));
}

TEST_F(RelaxationBoardTests, ProtectedPawnMobility) {
    // The c6 pawn is protected only by the b7 pawn: ignored; with a knight behind it, it counts.
    Position("Kh1 kh8 pc6 pb7");
    EXPECT_FALSE(IsProtectedBlackPawnMobile(*root));
    Position("Kh1 kh8 pc6 nd8");
    EXPECT_TRUE(IsProtectedBlackPawnMobile(*root));
    Position("Kh1 kh8 pc6 Pc5 nd8"); // rammed and nothing to take
    EXPECT_FALSE(IsProtectedBlackPawnMobile(*root));
}

TEST_F(RelaxationBoardTests, SecondRingNearACorner) {
    Position("Kh8 ka1");
    EXPECT_EQ(CountBlackKingSecondRingSquares(*root), 5);
    Position("Kh8 Rh3 ka1");
    EXPECT_EQ(CountBlackKingSecondRingSquares(*root), 2);
}

TEST_F(RelaxationBoardTests, FlankingRookMustBeSafe) {
    // A rook on b7 beside the cornered king: undefended it can be taken, defended it holds.
    Position("Kh1 Rb7 ka8");
    EXPECT_FALSE(IsBlackKingFlankedByHeavyPiece(*root));
    Position("Kh1 Rb7 Bd5 ka8");
    EXPECT_TRUE(IsBlackKingFlankedByHeavyPiece(*root));
    Position("Kh1 Rb1 ka8"); // on the b-file up to the square beyond the king's rank
    EXPECT_TRUE(IsBlackKingFlankedByHeavyPiece(*root));
    Position("Kh1 Rb1 Nb4 ka8");
    EXPECT_FALSE(IsBlackKingFlankedByHeavyPiece(*root));
}

TEST_F(RelaxationBoardTests, MateThreatAfterAPass) {
    Position("Kf6 Ra1 kh8");
    EXPECT_TRUE(HasMateThreatMove(*root)); // Kg6 threatens Ra8
    Position("Kc3 Ra1 ke5");
    EXPECT_FALSE(HasMateThreatMove(*root));
    const TChessboard before = *root;
    HasMateThreatMove(*root);
    EXPECT_EQ(0, std::memcmp(&before, root, sizeof before));
}

TEST_F(RelaxationBoardTests, MateThreatOnlyByAMoveTheSearchWouldPlay) {
    // Kb7 or Kb6 clears the a-file for Ra8; the rook and bishop have no threat.
    Position("Ka7 Ra1 Bb1 kh8 pg7 ph7");
    EXPECT_TRUE(HasMateThreatMove(*root));
    root->m_nHeuristics |= SH_SINGLEQUEENMATE;
    root->m_pSearchData->m_aBlockadeSquares.Add(uint8_t(Sq("h1")));
    EXPECT_TRUE(HasMateThreatMove(*root));
    // The blockade of the single-queen mate keeps the king on a7: the search
    // would never play the king move, so it threatens nothing.
    root->m_pSearchData->m_aBlockadeSquares.Add(uint8_t(Sq("a7")));
    EXPECT_FALSE(HasMateThreatMove(*root));
}

TEST_F(RelaxationBoardTests, CountsAroundTheBlackKing) {
    Position("Kb3 Qc2 Nd1 Pb2 ka1");
    EXPECT_EQ(CountWhitePiecesNearBlackKing(*root, 1), 0);
    EXPECT_EQ(CountWhitePiecesNearBlackKing(*root, 2), 2); // the knight on d1 is three files away
    EXPECT_EQ(CountWhiteFiguresNearBlackKing(*root), 3);
    // King within two squares, queen and knight reach the zone; the pawn only in the twin.
    EXPECT_EQ(CountWhiteAttackersOfKingZone(*root, false), 3);
}

TEST_F(RelaxationBoardTests, QueenCheckAndNearlySurroundedKing) {
    Position("Kh1 Qa1 Pa2 Pb2 Nb1 ke5");
    EXPECT_FALSE(CanWhiteQueenGiveCheck(*root));
    Position("Kh1 Qa1 ke5");
    EXPECT_TRUE(CanWhiteQueenGiveCheck(*root));
    // Queen and knight against a king with two flight squares.
    Position("Kf6 Qd6 Nc5 ke8 pd8");
    EXPECT_TRUE(IsBlackKingNearlySurrounded(*root));
    Position("Kh1 Qa2 Nc5 ke5");
    EXPECT_FALSE(IsBlackKingNearlySurrounded(*root));
    // A cornered king against four officers: a rook flanking him from b1 that
    // Black cannot take keeps him from counting as nearly surrounded; a rook
    // that the knight can take elsewhere on the board does not.
    Position("Kh3 Rb1 Bf1 Ng1 Bh2 ka8 ng4");
    EXPECT_FALSE(IsBlackKingNearlySurrounded(*root));
    Position("Kh3 Rd5 Bf1 Ng1 Bh2 ka8 nb4");
    EXPECT_TRUE(IsBlackKingNearlySurrounded(*root));
}

TEST(QueenCheck, OnlyACheckThatLeavesTheQueenStandingAndIsLegal) {
    struct Case {
        const char* fen;
        const char* reply; // a White move played first, Black then to move
        bool check;
    } cases[] = {
        {"7k/6pp/8/8/8/1K6/8/3Q4 w - - 0 1", "", true},      // Qd8+ stands
        {"r6k/6pp/8/8/8/1K6/8/3Q4 w - - 0 1", "", false},    // the only check, Qd8+, falls to Rxd8
        {"7k/6pp/8/8/8/1n6/8/K2Q4 w - - 0 1", "", false},    // White in check: Qd8+ is illegal
        {"7k/8/8/8/8/8/8/K5Q1 w - - 0 1", "", true},         // Qh1+ or Qh2+ away from the king
        {"7k/6pp/8/8/8/1K6/8/3Q4 w - - 0 1", "d1d8", false}, // the queen that checks is skipped
    };
    for (const Case& c : cases) {
        TSearchFixture fixture;
        TChessboard* node = &fixture.SetRoot(c.fen, 7);
        if (*c.reply) node = &fixture.Play(*node, c.reply);
        EXPECT_EQ(CanWhiteQueenGiveCheck(*node), c.check) << c.fen << " " << c.reply;
    }
}

} // namespace

namespace {

TEST_F(RelaxationBoardTests, QueenPawnLockOnlyWithEveryPieceOfTheLock) {
    // The b4 king behind its blocked b3 pawn, two more pawns beside it, the
    // white king held by the g2 pawn that h3 protects, no black officer.
    Position("Qh8 Pb2 Kg1 kb4 pb3 pa5 pc5 pg2 ph3");
    EXPECT_EQ(IsQueenPawnLockZugzwang(*root), 255);
    // One rank higher the lock answers 1.
    Position("Qh8 Pb3 Kg1 kb5 pb4 pa6 pc6 pg2 ph3");
    EXPECT_EQ(IsQueenPawnLockZugzwang(*root), 1);
    // Without the pawn that protects g2 there is no lock.
    Position("Qh8 Pb2 Kg1 kb4 pb3 pa5 pc5 pg2");
    EXPECT_EQ(IsQueenPawnLockZugzwang(*root), 0);
    // A white rook beside the queen breaks the first rule.
    Position("Qh8 Ra1 Pb2 Kg1 kb4 pb3 pa5 pc5 pg2 ph3");
    EXPECT_EQ(IsQueenPawnLockZugzwang(*root), 0);
    // A black knight that can move after White's pass breaks it too.
    Position("Qh8 Pb2 Kg1 kb4 pb3 pa5 pc5 pg2 ph3 ne8");
    EXPECT_EQ(IsQueenPawnLockZugzwang(*root), 0);
}

} // namespace

}  // namespace search_heuristics_relaxation_board_tests_test
