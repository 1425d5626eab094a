// White's moves towards the target positions of the first-move map: the hint
// moves of the zugzwang heuristic.
#include <gtest/gtest.h>

#include "chess/board/fen.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "problems/problem.h"
#include "solver/driver_utilities.h"
#include "solver/root/target_position.h"
#include "support/node_checks.h"
#include "support/problem_test_helpers.h"
#include "support/search_fixture.h"

namespace solver_root_target_position_test {

namespace {

struct TargetPosition : ::testing::Test {
    ThreadSettingsScope threads{1, 1};
    TChessProblem problem;
    TChessboard* root = problem.m_pBoard;

    void Root(const std::string& fen, int plies) {
        bool castling = false, enPassant = false;
        ASSERT_TRUE(SetFromFEN(*root, fen, castling, enPassant)) << fen;
        problem.m_nPlies = problem.m_nPliesCopy = uint16_t(plies);
        SetStartPosition(*root, uint16_t(plies), true, nullptr);
        root->m_pSearchData->m_pRootBoard = root;
    }
    // A target position (Black to move) listed in the first-move map under `move`.
    void Target(const std::string& fen, const TMove& move = MakeMove4(0, 0)) {
        TFirstMoveEntry entry{};
        bool castling = false, enPassant = false;
        InitNewBoardFields(entry.m_Node);
        ASSERT_TRUE(SetFromFEN(entry.m_Node, fen, castling, enPassant)) << fen;
        entry.m_ReplySquares.Clear();
        if (!problem.m_pFirstMoveMap) problem.m_pFirstMoveMap = std::make_unique<TFirstMoveMap>();
        (*problem.m_pFirstMoveMap)[MoveKey3(move)] = entry;
    }
    std::vector<std::string> Hints() {
        TMove out[255];
        const uint8_t n = CollectHintMoves(*root, out);
        std::vector<std::string> texts;
        for (int i = 0; i < n; ++i)
            texts.push_back(TSearchFixture::MoveText(out[i]));
        return texts;
    }
    const TFirstMoveEntry& Entry() const { return problem.m_pFirstMoveMap->begin()->second; }
};

TEST_F(TargetPosition, ZugzwangHintReachesTheListedTarget) {
    Root("7k/8/8/8/8/8/8/R3K3 w - - 0 1", 15);
    root->m_nHeuristics |= SH_ZUGZWANG;
    Target("7k/8/8/8/8/8/R7/4K3 b - - 0 1", Mv("a1", "a2"));
    EXPECT_EQ(Hints(), std::vector<std::string>{"a1a2"});
    // With 13 plies or fewer no hint is looked for.
    Root("7k/8/8/8/8/8/8/R3K3 w - - 0 1", 13);
    EXPECT_TRUE(Hints().empty());
}

TEST_F(TargetPosition, NoMoveWhenTheTargetIsOutOfReach) {
    Root("7k/8/8/8/8/8/8/R1B1K3 w - - 0 1", 15);
    Target("7k/8/8/8/8/8/R7/R1B1K3 b - - 0 1"); // one more white rook
    EXPECT_TRUE(Hints().empty());
    Target("7k/8/8/8/8/8/R2B4/4K3 b - - 0 1"); // rook and bishop both off their squares
    EXPECT_TRUE(Hints().empty());
    TTargetMoveSet set;
    EXPECT_FALSE(FindMoveTowardTargetPosition(*root, Entry().m_Node, Entry().m_ReplySquares, set));
    EXPECT_EQ(set.m_nCount, 0);
}

// The black king shuttles between h7 and h8: a rook detour would reach the
// target, but the rook's check from h1 mates at once and is tried first.
TEST_F(TargetPosition, MoveThatForcesTheTargetWithinTwoPlies) {
    Root("5B2/5K1k/8/8/8/8/8/R7 w - - 0 1", 15);
    Target("5B1k/5K2/8/8/8/8/R7/8 b - - 0 1");
    const std::vector<std::string> hints = Hints();
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0], "a1h1") << "the mate at once ends every line, and checks are tried first";
}

// The node stands as the target does but with White to move: White must lose
// a tempo, a line of four plies back to the same position.
TEST_F(TargetPosition, TempoLineWhenNothingStandsOff) {
    Root("5B1k/5K2/8/8/8/8/R7/8 w - - 0 1", 15);
    Target("5B1k/5K2/8/8/8/8/R7/8 b - - 0 1");
    const std::vector<std::string> hints = Hints();
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].substr(0, 2), "a2") << "only the rook can wander and come back: " << hints[0];
}

// The black king can never be made to stand still on h8 again, but a
// forcing line that ends in mate serves as well as reaching the target: the
// safe check Ra8+ comes first, and after Kh7 the quicker-mate look-up proves
// the rook's mate that follows.
TEST_F(TargetPosition, ALineEndingInMateCountsAsForcing) {
    Root("7k/8/5K2/8/8/8/8/R7 w - - 0 1", 15);
    Target("7k/8/5K2/8/8/8/1R6/8 b - - 0 1");
    EXPECT_EQ(Hints(), std::vector<std::string>{"a1a8"});
}

// Philidor's smothered mate, Qg8+ Rxg8 Nf7#: the target (the black rook on
// e8) is out of reach, and every forcing line meets a black capture (Rxg8,
// Rxf7 after Nf7+, gxh6 after most other moves), which breaks a plain
// forcing line. The quicker-mate look-up after such a reply proves the mate
// that follows it, so the queen's sacrifice counts as forcing.
TEST_F(TargetPosition, AMateAfterABlackCaptureCountsAsForcing) {
    Root("5r1k/6pp/7N/8/2Q5/8/8/7K w - - 0 1", 15);
    Target("4r2k/6pp/7N/8/2Q5/8/8/7K b - - 0 1");
    EXPECT_EQ(Hints(), std::vector<std::string>{"c4g8"});
}

TEST(TargetMoveSet, OrderedAndEachMoveOnce) {
    TTargetMoveSet set;
    EXPECT_TRUE(set.Insert(MakeMove4(12, 28)));
    EXPECT_TRUE(set.Insert(MakeMove4(8, 16)));
    EXPECT_TRUE(set.Insert(MakeMove4(52, 60, PROMO_QUEEN)));
    EXPECT_TRUE(set.Insert(MakeMove4(52, 60, PROMO_KNIGHT)));
    EXPECT_FALSE(set.Insert(MakeMove4(12, 28, 0, 77))) << "the score byte does not count";
    ASSERT_EQ(set.m_nCount, 4);
    EXPECT_EQ(set.m_aMoves[0].from, 8);
    EXPECT_EQ(set.m_aMoves[1].from, 12);
    EXPECT_EQ(set.m_aMoves[3].from, 52);
    for (int i = 0; i < 300; ++i)
        set.Insert(MakeMove4(i % 64, i / 64 + 1));
    EXPECT_EQ(set.m_nCount, 255) << "full, not overrun";
}

} // namespace

}  // namespace solver_root_target_position_test
