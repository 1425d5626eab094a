// The one- and two-move searches of the reply ordering: Black's own mate
// threats, White's quiet threats, checks Black cannot take, the lone queen's
// way to a square. Every search leaves its node as it found it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_white.h"
#include "search/defence/short_threat_searches.h"
#include "support/board_builder.h"
#include "support/node_snapshot.h"
#include "support/search_fixture.h"

namespace search_defence_short_threat_searches_test {

namespace {

template <class Test> auto Unchanged(TChessboard& node, Test test) {
    const TNodeSnapshot before(node);
    const auto result = test(node);
    EXPECT_EQ(before.Differences(node), "");
    return result;
}

// Black's back-rank mate Ra8-a1 against the king on g1, with and without a
// white rook on d1 to take the rook.
constexpr const char* kBackRankMate = "r5k1/5ppp/8/8/8/8/5PPP/7K w - - 0 1";
constexpr const char* kBackRankGuarded = "r5k1/5ppp/8/8/8/8/5PPP/3R3K w - - 0 1";

TEST(CanBlackMateInTwo, BackRankMateOnDeepAndShallowNodes) {
    for (int plies : {9, 3}) { // the child slot, and a node too close to the leaves for it
        TSearchFixture f;
        TChessboard& node = f.Play(f.SetRoot(kBackRankMate, uint16_t(plies)), "h1g1");
        EXPECT_TRUE(Unchanged(node, CanBlackMateInTwo)) << plies;
        TSearchFixture g;
        TChessboard& guarded = g.Play(g.SetRoot(kBackRankGuarded, uint16_t(plies)), "h1g1");
        EXPECT_FALSE(Unchanged(guarded, CanBlackMateInTwo)) << plies;
    }
}

TEST(HasWhiteMoveAgainstBlackMate, LuftOrNothing) {
    TSearchFixture f;
    // Before the king steps to g1 White has time for a flight square.
    TChessboard& root = f.SetRoot("r5k1/5ppp/8/8/8/8/5PPP/6K1 w - - 0 1", 9);
    EXPECT_TRUE(Unchanged(root, HasWhiteMoveAgainstBlackMate));
    // White without a legal move has nothing to play.
    TSearchFixture g;
    TChessboard& stuck = g.SetRoot("1r5k/8/8/8/8/p7/P7/K7 w - - 0 1", 9);
    EXPECT_FALSE(Unchanged(stuck, HasWhiteMoveAgainstBlackMate));
    EXPECT_FALSE(Unchanged(stuck, HasWhiteMoveSafeFromChecks));
}

TEST(HasWhiteMoveSafeFromChecks, ChecksThatCanBeMet) {
    TSearchFixture f;
    // The queen's checks on the first rank and the long diagonal can all be met.
    TChessboard& root = f.SetRoot("3q2k1/8/8/8/8/8/6PP/7K w - - 0 1", 9);
    EXPECT_TRUE(Unchanged(root, HasWhiteMoveSafeFromChecks));
}

TEST(HasWhiteMoveSafeFromChecks, AQuietCaptureThatLeavesWhiteNoWinCounts) {
    TSearchFixture f;
    // Every White move lets Black take the knight, White's last man: on c2, on
    // b3, or on a1 once the king has stepped away (Ra8xa1 gives no check after
    // Kh2). Black's checks after Kh2 can all be met, so looking at checks alone
    // would keep Kh2.
    TChessboard& root = f.SetRoot("r1k5/8/4b3/8/8/4n3/8/N6K w - - 0 1", 9);
    EXPECT_FALSE(Unchanged(root, HasWhiteMoveSafeFromChecks));
    // Without the rook the knight is safe at home while the king steps aside.
    TSearchFixture g;
    TChessboard& safe = g.SetRoot("2k5/8/4b3/8/8/4n3/8/N6K w - - 0 1", 9);
    EXPECT_TRUE(Unchanged(safe, HasWhiteMoveSafeFromChecks));
}

TEST(TryAllWhiteMoves, ChecksAndQuietThreats) {
    {
        // Ra1-a8 mates, but with one ply left nothing is tried.
        TSearchFixture f;
        EXPECT_FALSE(Unchanged(f.SetRoot("6k1/8/6K1/8/8/8/8/R7 w - - 0 1", 1), TryAllWhiteMoves));
        TSearchFixture g;
        EXPECT_TRUE(Unchanged(g.SetRoot("6k1/8/6K1/8/8/8/8/R7 w - - 0 1", 3), TryAllWhiteMoves));
    }
    {
        // Kf6-g6 is quiet; if Black passed, Ra1-a8 would mate.
        TSearchFixture f;
        EXPECT_TRUE(Unchanged(f.SetRoot("7k/8/5K2/8/8/8/8/R7 w - - 0 1", 3), TryAllWhiteMoves));
    }
    {
        TSearchFixture f;
        EXPECT_FALSE(Unchanged(f.SetRoot("7k/8/8/8/8/8/P7/K7 w - - 0 1", 3), TryAllWhiteMoves));
    }
}

std::set<std::string> Texts(const TMove* moves, int n) {
    std::set<std::string> out;
    for (int i = 0; i < n; ++i)
        out.insert(TSearchFixture::MoveText(moves[i]));
    return out;
}

// Fills the search data's hand-over list with the node's legal white moves.
int HandOver(TSearchFixture& f, TChessboard& white, TMove* moves) {
    const int n = FilterLegalWhiteMoves(white, moves, GenerateAllWhiteMoves(white, moves));
    f.data->m_nHandOverCount = uint8_t(n);
    f.data->m_pHandOverMoves = moves;
    return n;
}

TEST(ListWhiteChecksAfterPass, QueenChecksTheKingCannotTake) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("4k3/8/8/8/8/8/8/3Q3K w - - 0 1", 9);
    TMove handOver[256], out[256];
    HandOver(f, root, handOver);
    const int n = Unchanged(root, [&](TChessboard& b) { return ListWhiteChecksAfterPass(b, 0, out); });
    // d7 and d8 give check next to the king, which takes the unguarded queen.
    EXPECT_EQ(Texts(out, n), (std::set<std::string>{"d1a4", "d1e1", "d1e2", "d1h5"}));

    // With Black to move, Black passes first.
    TSearchFixture g;
    TChessboard& black = g.Play(g.SetRoot("4k3/8/8/8/8/8/8/3Q3K w - - 0 1", 9), "h1h2");
    TChessboard white = black; // the position after Black's pass, for the hand-over list
    white.m_nPlies = uint16_t(black.m_nPlies - 1);
    HandOver(g, white, handOver);
    const int m = Unchanged(black, [&](TChessboard& b) { return ListWhiteChecksAfterPass(b, 0, out); });
    EXPECT_EQ(Texts(out, m), (std::set<std::string>{"d1a4", "d1e1", "d1e2", "d1h5"}));
}

TEST(CountWhiteMovesKeepingPiece, MovesThatKeepTheMovedMan) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("4k3/8/8/8/8/8/8/3R3K w - - 0 1", 9);
    // Of the rook's 13 moves d7 and d8 lose it to the king; the king's steps
    // uncover nothing and do not count.
    EXPECT_EQ(Unchanged(root, [](TChessboard& b) { return CountWhiteMovesKeepingPiece(b, 0, 0); }), 11);
    // After Kh1-h2 and Black's pass the rook also has h1.
    TSearchFixture g;
    TChessboard& black = g.Play(g.SetRoot("4k3/8/8/8/8/8/8/3R3K w - - 0 1", 9), "h1h2");
    EXPECT_EQ(Unchanged(black, [](TChessboard& b) { return CountWhiteMovesKeepingPiece(b, 0, 0); }), 12);
}

TEST(CanWhiteQueenReachSquareSafely, DirectMovesAndChecksOnTheWay) {
    struct Case {
        const char* label;
        const char* fen;
        const char* target;
        bool expected;
    } cases[] = {
        {"two queens", "6k1/8/8/8/8/8/8/QQ5K w - - 0 1", "a4", false},
        {"direct", "7k/8/8/8/8/8/8/3Q3K w - - 0 1", "a4", true},
        {"next to the king, unguarded", "7k/8/8/8/8/8/8/K5Q1 w - - 0 1", "g7", false},
        {"next to the king, guarded", "7k/8/7K/8/8/8/8/6Q1 w - - 0 1", "g7", true},
        // No direct move to b7: Qa1-a8+ checks and sees b7.
        {"check on the way", "6k1/8/8/8/8/8/8/Q6K w - - 0 1", "b7", true},
        {"direct, rook guards", "8/7k/8/1r6/8/8/8/Q6K w - - 0 1", "a5", false},
        {"direct, free", "8/7k/8/8/8/8/8/Q6K w - - 0 1", "a5", true},
    };
    for (const auto& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 9);
        const int t = Sq(c.target);
        EXPECT_EQ(
            Unchanged(root, [&](TChessboard& b) { return CanWhiteQueenReachSquareSafely(b, t & 7, t >> 3); }),
            c.expected)
            << c.label;
    }
    // The direct move to a5 comes before Qa7+ in White's list, so that later
    // check (which would see a5 from a7) is never looked at.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("8/7k/8/1r6/8/8/8/Q6K w - - 0 1", 9);
    TMove moves[256];
    const int n = FilterLegalWhiteMoves(root, moves, GenerateAllWhiteMoves(root, moves));
    auto at = [&](const char* uci) {
        const TMove m = MoveFromUci(uci);
        return std::find_if(moves, moves + n,
                            [&](const TMove& x) { return x.from == m.from && x.to == m.to; }) -
               moves;
    };
    ASSERT_LT(at("a1a5"), at("a1a7"));
    ASSERT_LT(at("a1a7"), n);
    EXPECT_FALSE(CanWhiteQueenReachSquareSafely(root, 0, 8)); // off the board: no square
}

} // namespace

}  // namespace search_defence_short_threat_searches_test
