// White's moves that leave Black only shuttling between the two squares of
// its last move.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "search/findmate/shuttle_moves.h"
#include "support/search_fixture.h"

namespace search_findmate_shuttle_moves_test {

namespace {

std::set<std::string> Generated(TChessboard& node) {
    TMove out[256];
    const uint8_t n = GenerateKeyWhiteFigureMoves(node, out);
    std::set<std::string> moves;
    for (int i = 0; i < n; ++i)
        moves.insert(TSearchFixture::MoveText(out[i]));
    return moves;
}

// After 1.Kc7 Ka8 (Black's last move a7-a8) the black king can only step back.
constexpr const char* kShuttle = "8/k7/2K5/8/8/8/8/1Q6 w - - 0 1";

TEST(ShuttleMoves, StalemateAndMateAreKeptAndTheNodeIsUnchanged) {
    TSearchFixture f;
    TChessboard& node = f.Play(f.Play(f.SetRoot(kShuttle, 9), "c6c7"), "a7a8");
    TChessboard before = node;
    const std::set<std::string> moves = Generated(node);
    EXPECT_TRUE(moves.count("b1b6")); // stalemate: Black has no reply at all
    EXPECT_TRUE(moves.count("b1a1")); // mate
    EXPECT_TRUE(moves.count("b1b2")); // Black can only take its move back
    EXPECT_EQ(0, std::memcmp(&node, &before, sizeof node));
}

TEST(ShuttleMoves, AFreeBlackMoveDropsTheWhiteMove) {
    TSearchFixture f;
    TChessboard& node = f.Play(f.Play(f.SetRoot("8/k6p/2K5/8/8/8/8/1Q6 w - - 0 1", 9), "c6c7"), "a7a8");
    const std::set<std::string> moves = Generated(node);
    EXPECT_FALSE(moves.count("b1b6")); // ...h6 is neither back nor onto a7
    EXPECT_FALSE(moves.count("b1b2"));
    EXPECT_TRUE(moves.count("b1a1")); // mate still
    EXPECT_TRUE(moves.count("b1h7")); // the pawn taken: the king can only step back
}

TEST(ShuttleMoves, TakingBackIntoARepeatedPositionDropsTheWhiteMove) {
    // 1.Qb2 Ka7 2.Qb1 Ka8: White's Qb2 again, Black's Ka7 repeats the position
    // after 1...Ka7 through reversible moves.
    TSearchFixture f;
    TChessboard* n = &f.SetRoot("k7/8/2K5/8/8/8/8/1Q6 w - - 0 1", 11);
    for (const char* m : {"b1b2", "a8a7", "b2b1", "a7a8"})
        n = &f.Play(*n, m);
    EXPECT_FALSE(Generated(*n).count("b1b2"));
    // With the earlier node beyond the repetition bound the take-back passes.
    f.problem.m_nPliesCopy = 7;
    EXPECT_TRUE(Generated(*n).count("b1b2"));
}

} // namespace

}  // namespace search_findmate_shuttle_moves_test
