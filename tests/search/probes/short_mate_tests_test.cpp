// The seven-ply mate test below seven plies, and the two-ply test after a
// watched black figure moved.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/predicates/mates/short_search_register.h"
#include "registers/temporary_register.h"
#include "search/defence/short_mate.h"
#include "search/probes/mate_in_four.h"
#include "search/probes/two_ply_node_tests.h"
#include "support/search_fixture.h"

namespace search_probes_short_mate_tests_test {

namespace {

int Sq(const char* name) {
    return SquareOf(name[0] - 'a', name[1] - '1');
}

TEST(MateInFour, BelowSevenPliesItIsTheShortMateTest) {
    const char* fens[] = {
        "k7/8/1K6/8/8/8/8/7R w - - 0 1",  // mate in one
        "k7/8/2K5/8/8/8/8/7R w - - 0 1",  // mate in two
        "8/8/8/4k3/8/8/8/4K2R w - - 0 1", // no mate within six plies
        "7k/8/8/8/8/8/8/K6B w - - 0 1",   // no mate at all
    };
    for (const char* fen : fens) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(fen, 6); // a root of nine plies or fewer
        const TChessboard before = root;
        const uint8_t expected = IsShortMate(root);
        EXPECT_EQ(IsMateInFour(root), expected) << fen;
        EXPECT_EQ(std::memcmp(&root, &before, sizeof root), 0) << fen;
        EXPECT_EQ(f.RegisterAnswer(root, 7), REG_UNKNOWN) << fen; // nothing stored
    }
}

// In a solve of more than nine plies a proven answer is kept for seven plies,
// whatever the node's own count; at nine root plies or fewer nothing is kept.
TEST(MateInFour, ALongSolveKeepsItsAnswerForSevenPlies) {
    struct Case {
        const char* fen;
        uint16_t plies;
        uint8_t answer, kept;
    } cases[] = {
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 11, 1, REG_MATE},     // 1.Kb6 Kb8 2.Rh8 mate
        {"7k/8/8/8/8/8/8/K6B w - - 0 1", 11, 0, REG_NO_MATE},   // no mate at all
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 9, 1, REG_UNKNOWN},
        {"7k/8/8/8/8/8/8/K6B w - - 0 1", 7, 0, REG_UNKNOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, c.plies);
        const TChessboard before = root;
        EXPECT_EQ(IsMateInFour(root), c.answer);
        EXPECT_EQ(std::memcmp(&root, &before, sizeof root), 0);
        EXPECT_EQ(f.RegisterAnswer(root, 7), c.kept);
    }
}

// The register answers before any search: a mate known within seven plies or
// fewer, or no mate within seven or more; a mate known only within nine plies
// leaves the question to the search.
TEST(MateInFour, TheRegisterAnswersWithinSevenPlies) {
    {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/7R w - - 0 1", 11);
        StoreShortResult(root, 7, false); // a mate in two, recorded as none
        EXPECT_EQ(IsMateInFour(root), 0);
    }
    {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("7k/8/8/8/8/8/8/K6B w - - 0 1", 11);
        StoreShortResult(root, 5, true); // no mate at all, recorded as one within 5
        EXPECT_EQ(IsMateInFour(root), 1);
    }
    {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("7k/8/8/8/8/8/8/K6B w - - 0 1", 11);
        StoreShortResult(root, 9, true);
        EXPECT_EQ(IsMateInFour(root), 0);
    }
}

struct TwoPlyTest : ::testing::Test {
    TSearchFixture f;
    // The black figure on `figure` is watched and is the one Black just moved.
    TChessboard& Root(const char* fen, const char* figure) {
        TChessboard& root = f.SetRoot(fen, 3);
        TSearchData& sd = *f.data;
        sd.m_nUnblockFigures = 1;
        sd.m_aUnblockSquares[0] = uint8_t(Sq(figure));
        sd.m_nMovedFigure = 0;
        for (uint8_t& s : root.m_aFigureSquares)
            s = NO_SQUARE;
        root.m_aFigureSquares[0] = uint8_t(Sq(figure));
        return root;
    }
};

TEST_F(TwoPlyTest, AnyMatingMoveAnswersOne) {
    // The mating rook move among many rook and king moves; the mating
    // promotion after the king's moves.
    EXPECT_EQ(TwoPlyNodeTest(Root("k7/7p/1K5P/8/8/8/8/6R1 w - - 0 1", "h7")), 1);
    EXPECT_EQ(TwoPlyNodeTest(Root("k7/2P4p/1K5P/8/8/8/8/8 w - - 0 1", "h7")), 1);
}

TEST_F(TwoPlyTest, QuietRepliesThatKeepTheFigureHeldAnswerTwo) {
    // The blocked pawn cannot move; Black's king steps are quiet and take nothing.
    EXPECT_EQ(TwoPlyNodeTest(Root("8/7p/7P/8/4k3/8/8/K7 w - - 0 1", "h7")), 2);
}

TEST_F(TwoPlyTest, ACaptureOfWhitesPawnAnswersZero) {
    // Whatever White plays, the black king takes the pawn on h6.
    EXPECT_EQ(TwoPlyNodeTest(Root("8/7p/6kP/8/8/8/8/K7 w - - 0 1", "h7")), 0);
}

// Only White's checks are tried, and only those that leave Black one legal
// reply that takes nothing and, for the king, goes into a corner.
TEST_F(TwoPlyTest, ByChecksFollowsOnlyAForcedKingStepIntoTheCorner) {
    // 1.Ra7+ Kh8 (the only move) 2.Bc3 mate.
    EXPECT_EQ(TwoPlyNodeTestByChecks(Root("8/6k1/1p6/6K1/1BB5/8/8/R7 w - - 0 1", "b6")), 1);
}

// 1.Kb6 Kb8 2.Rh8 mate begins quietly, and 1.Rh8+ Ka7 sends the king off the
// corner: the base form finds the mate, the form by checks does not.
constexpr const char* kQuietMateInTwo = "k7/8/2K5/8/8/p7/P7/7R w - - 0 1";

TEST_F(TwoPlyTest, AQuietMateInTwoAnswersOne) {
    EXPECT_EQ(TwoPlyNodeTest(Root(kQuietMateInTwo, "a3")), 1);
}

TEST_F(TwoPlyTest, ByChecksPassesOverAQuietMateInTwo) {
    EXPECT_EQ(TwoPlyNodeTestByChecks(Root(kQuietMateInTwo, "a3")), 0);
}

// White's selected first moves (checks, the king's approach, captures of the
// guards) each with every reply mated at once.
TEST(IsMateInTwoBySelectedMoves, ChecksKingApproachesAndCaptures) {
    struct Case {
        const char* why;
        const char* fen;
        bool mate;
    } cases[] = {
        {"Ra8 mates at once", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", true},
        {"1.Rxf8+ Bxf8 2.Qxf8 mate", "Q4r1k/4b1pp/8/8/8/8/8/5RK1 w - - 0 1", true},
        {"the quiet king approach 1.Kb6 Kb8 2.Rh8 mate", "k7/8/2K5/8/8/8/8/7R w - - 0 1", true},
        {"no mate in two", "8/8/8/4k3/8/8/8/4K2R w - - 0 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TSearchFixture fx;
        TChessboard& node = fx.SetRoot(c.fen, 3);
        const TChessboard before = node;
        EXPECT_EQ(IsMateInTwoBySelectedMoves(node), c.mate);
        EXPECT_EQ(std::memcmp(&node, &before, sizeof node), 0);
    }
}

} // namespace

}  // namespace search_probes_short_mate_tests_test
