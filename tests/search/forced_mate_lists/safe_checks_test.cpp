// The safe checks without repetition and the short mate by such checks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "search/analysers/candidate/analyser_predicates.h"
#include "search/forced_mate_lists/safe_checks.h"
#include "support/search_fixture.h"

namespace search_forced_mate_lists_safe_checks_test {

namespace {

std::set<std::string> SafeChecks(const char* fen) {
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot(fen, 9);
    TMove moves[256];
    const int n = CollectSafeWhiteMovesNoRepetition(root, moves);
    std::set<std::string> out;
    for (int i = 0; i < n; ++i)
        out.insert(TSearchFixture::MoveText(moves[i]));
    return out;
}

TEST(SafeChecks, KingStepsUncoveringARook) {
    // The white king on d8 screens the rook on a8 from the king on h8: steps
    // off the rank uncover the check, steps along it do not.
    EXPECT_EQ(SafeChecks("R2K3k/8/8/8/8/8/8/8 w - - 0 1"), (std::set<std::string>{"d8c7", "d8d7", "d8e7"}));
}

TEST(SafeChecks, DoubleStepBesideABlackPawn) {
    // d2-d4 checks the king on e5; the pawn on e4 takes it en passant.
    EXPECT_EQ(SafeChecks("8/8/8/4k3/4p3/2P5/3P4/K7 w - - 0 1"), std::set<std::string>{});
    // With the rook on e1 that capture would open the file onto the king.
    EXPECT_EQ(SafeChecks("8/8/8/4k3/4p3/2P5/3P4/K3R3 w - - 0 1"), (std::set<std::string>{"d2d4"}));
}

TEST(SafeChecks, ACheckBringingBackAPositionOfTheLineIsLeftOut) {
    // Qd5+ Kb8 Qd1 Ka8 brings the root back; Qd5+ again would repeat the
    // position after the first Qd5+, four plies up, while Qd8+ is new.
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("k7/8/8/8/8/8/8/3Q3K w - - 0 1", 9);
    auto texts = [](TChessboard& node) {
        TMove moves[256];
        const int n = CollectSafeWhiteMovesNoRepetition(node, moves);
        std::set<std::string> out;
        for (int i = 0; i < n; ++i)
            out.insert(TSearchFixture::MoveText(moves[i]));
        return out;
    };
    EXPECT_TRUE(texts(root).count("d1d5"));
    TChessboard* node = &root;
    for (const char* uci : {"d1d5", "a8b8", "d5d1", "b8a8"})
        node = &fx.Play(*node, uci);
    const std::set<std::string> again = texts(*node);
    EXPECT_FALSE(again.count("d1d5"));
    EXPECT_TRUE(again.count("d1d8"));
}

TEST(SafeChecks, ShortMateNeedsChecks) {
    TSearchFixture fx;
    // The only mate in two begins with the quiet Nf4.
    TChessboard& quiet = fx.SetRoot("2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 w - - 0 1", 3);
    EXPECT_FALSE(FindShortMateWithoutRepetition(quiet, 2));
    // A mate in one is found.
    TChessboard& one = fx.SetRoot("7k/8/6K1/8/8/8/8/R7 w - - 0 1", 3);
    EXPECT_TRUE(FindShortMateWithoutRepetition(one, 2));
}

} // namespace

}  // namespace search_forced_mate_lists_safe_checks_test
