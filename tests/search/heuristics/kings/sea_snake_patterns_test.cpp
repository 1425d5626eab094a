#include "search/heuristics/kings/sea_snake_patterns.h"

#include <cstring>
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_heuristics_kings_sea_snake_patterns_test {

namespace {

SquareList23 ListOf(std::initializer_list<const char*> squares) {
    SquareList23 list{};
    for (const char* s : squares) list.Add(uint8_t(Sq(s)));
    return list;
}

SquareList64 List64Of(std::initializer_list<const char*> squares) {
    SquareList64 list{};
    for (const char* s : squares) list.Add(uint8_t(Sq(s)));
    return list;
}

} // namespace

// The bishop b8, shut in by its own pawns a7 and d6, has c7 at most. A square
// counts only when Black holds it: two black men that can take there (the
// bishop itself among them), or no white attacker outside the excluded (tied)
// pieces; frozen black men defend nothing.
TEST(IsBlackBishopTrapped, HeldSquaresAndTheQuickMate) {
    struct Case {
        const char* why;
        const char* fen;
        SquareList23 excluded;
        SquareList64 ignored;
        bool trapped;
        std::vector<const char*> squares;
        std::vector<const char*> guards;
    } cases[] = {
        {"c7 free", "kb6/p7/P2p4/3P4/8/8/8/7K w - - 0 1", {}, {}, true, {"b8", "c7"}, {}},
        {"the knight wins c7", "kb2N3/p7/P2p4/3P4/8/8/8/7K w - - 0 1", {}, {}, true, {"b8"}, {"e8"}},
        {"the knight is tied", "kb2N3/p7/P2p4/3P4/8/8/8/7K w - - 0 1", ListOf({"e8"}), {}, true, {"b8", "c7"}, {}},
        // The bishop counts among the defenders of its own new square, so one guard more holds it.
        {"the rook c1 guards c7", "kb2N3/p7/P2p4/3P4/8/8/7K/2r5 w - - 0 1", {}, {}, true, {"b8", "c7"}, {}},
        {"a frozen guard does not count", "kb2N3/p7/P2p4/3P4/8/8/7K/2r5 w - - 0 1", {}, List64Of({"c1"}), true,
         {"b8"}, {"e8"}},
        // No white man attacks c7, but with the bishop there White mates within three plies.
        {"c7 loses to the queen g5", "kb6/p7/P2p4/3P2Q1/8/8/8/7K w - - 0 1", {}, {}, true, {"b8"}, {}},
        {"Qb7 mates at once", "kb6/p7/P2p4/3P4/8/1Q6/8/7K w - - 0 1", {}, {}, false, {}, {}},
        // Under c7 stands a white pawn with the rook c1 behind it on the file:
        // the pawn's square is looked at like a new square of the bishop, and
        // held (the tied rook is no attacker) it is a third square.
        {"the rook backs the pawn c6", "kb6/p7/P1Pp4/8/8/8/8/2R4K w - - 0 1", ListOf({"c1"}), {}, false,
         {"b8", "c7", "c6"}, {}},
        {"a pawn with nothing behind it", "kb6/p7/P1Pp4/8/8/8/8/7K w - - 0 1", {}, {}, true, {"b8", "c7"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TSearchFixture fx;
        TChessboard& node = fx.SetRoot(c.fen, 21);
        const TChessboard before = node;
        SquareList23 squares{}, guards{};
        TMoveList moves;
        EXPECT_EQ(IsBlackBishopTrapped(node, 1, 7, squares, moves, guards, c.excluded, c.ignored), c.trapped);
        ASSERT_EQ(squares.Count(), int(c.squares.size()));
        for (size_t i = 0; i < c.squares.size(); ++i) EXPECT_EQ(squares[int(i)], Sq(c.squares[i]));
        ASSERT_EQ(guards.Count(), int(c.guards.size()));
        for (size_t i = 0; i < c.guards.size(); ++i) EXPECT_EQ(guards[int(i)], Sq(c.guards[i]));
        EXPECT_EQ(std::memcmp(&before, &node, sizeof node), 0);
    }
}

// With the bishop on c7 the queen h5 mates in two, Qe8+ Bd8 Qxd8# or Qe8+
// Bb8 Qc6#: c7 loses, and as e8 hits b8 along the rank but not c7, the
// longer mate's first move is listed.
TEST(IsBlackBishopTrapped, ListsTheFirstMoveOfALongerMate) {
    TSearchFixture fx;
    TChessboard& node = fx.SetRoot("kb6/p7/P2p4/3P3Q/8/8/8/7K w - - 0 1", 21);
    SquareList23 squares{}, guards{}, excluded{};
    SquareList64 ignored{};
    TMoveList moves;
    EXPECT_TRUE(IsBlackBishopTrapped(node, 1, 7, squares, moves, guards, excluded, ignored));
    EXPECT_EQ(squares.Count(), 1);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_TRUE(IsSameMove(moves[0], MakeMove4(Sq("h5"), Sq("e8"))));
}

// The white king e1/f1 wants the square of the record's piece; Black's rook
// is the piece it may take first. The target itself must be free of other
// black guards (the rook c8 guards c3), but the record's piece does not bar
// it from its second square (the bishop d4 would hit c3).
TEST(CanWhiteKingReachSquareOnlyAfterCapture, TheTargetCountsLikeTheRouteSquares) {
    const struct {
        const char* why;
        const char* fen;
        const char* capture;
        const char* target;
        const char* second;
        bool expected;
    } cases[] = {
        {"the rook guards the knight", "k1r5/8/8/8/8/2n5/8/4K3 w - - 0 1", "c8", "c3", nullptr, true},
        {"the knight stands unguarded", "k6r/8/8/8/8/2n5/8/4K3 w - - 0 1", "h8", "c3", nullptr, false},
        {"the rook shuts the second rank", "7k/8/8/8/8/2b5/7r/5K2 w - - 0 1", "h2", "c3", "d4", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TSearchFixture fx;
        TChessboard& node = fx.SetRoot(c.fen, 15);
        const TChessboard before = node;
        EXPECT_EQ(CanWhiteKingReachSquareOnlyAfterCapture(node, Sq(c.capture), Sq(c.target),
                                                          c.second ? Sq(c.second) : 0),
                  c.expected);
        EXPECT_EQ(std::memcmp(&before, &node, sizeof node), 0);
    }
}

// The bishop d4 pins the rook f6 against the king h8, whose flights the pawns
// h6 and g6 and its own bishop take; the white king d8 walks to b8, the
// knight's square. The king's own square is not one of the route squares it
// is tried on, and a first square that Black attacks (the bishop a7) gives
// no route.
TEST(FindBishopTempoRoute, WalkToTheFirstSquareOfTheRecord) {
    SeaSnakeRecord record;
    std::memset(&record, 0xFF, sizeof record);
    record.m_chPendulumSquare2 = uint8_t(Sq("b8"));
    record.m_chPendulumSquare1 = uint8_t(Sq("c6"));
    record.m_chPendulumPiece = BN;
    {
        TSearchFixture fx;
        TChessboard& node = fx.SetRoot("1n1K2bk/8/5rPP/8/3B4/8/8/8 w - - 0 1", 15);
        std::vector<SeaSnakeWalkItem> walk;
        ASSERT_TRUE(FindBishopTempoRoute(node, Sq("d4"), Sq("f6"), record, walk));
        ASSERT_EQ(walk.size(), 3u);
        EXPECT_EQ(walk.front().m_chSquare, Sq("d8"));
        EXPECT_EQ(walk.front().m_Squares.Count(), 0);
        EXPECT_EQ(walk.back().m_chSquare, Sq("b8"));
        EXPECT_GT(walk.back().m_Squares.Count(), 0);
    }
    TSearchFixture fx;
    TChessboard& node = fx.SetRoot("1n1K2bk/b7/5rPP/8/3B4/8/8/8 w - - 0 1", 15);
    std::vector<SeaSnakeWalkItem> walk;
    EXPECT_FALSE(FindBishopTempoRoute(node, Sq("d4"), Sq("f6"), record, walk));
    EXPECT_TRUE(walk.empty());
}

// The bishop f7 must wait on its square: it alone takes g8 from the king h8
// while the rook h1 pins the knight h7. Waiting it still counts as a white
// man, so the king a1 walks up the a-file to the pawn a7, and the board and
// its piece counts come back as they were.
TEST(FindBishopTempoRoute, TheBishopThatWaitsStillCoversItsSquares) {
    SeaSnakeRecord record;
    std::memset(&record, 0xFF, sizeof record);
    record.m_chPendulumSquare2 = uint8_t(Sq("a7"));
    record.m_chPendulumSquare1 = uint8_t(Sq("a6"));
    record.m_chPendulumPiece = BP;
    TSearchFixture fx;
    TChessboard& node = fx.SetRoot("4N2k/p4B1n/4P1P1/8/8/8/8/K6R w - - 0 1", 15);
    const TChessboard before = node;
    std::vector<SeaSnakeWalkItem> walk;
    ASSERT_TRUE(FindBishopTempoRoute(node, Sq("f7"), Sq("h7"), record, walk));
    ASSERT_EQ(walk.size(), 7u);
    EXPECT_EQ(walk.front().m_chSquare, Sq("a1"));
    EXPECT_EQ(walk.back().m_chSquare, Sq("a7"));
    EXPECT_GT(walk.back().m_Squares.Count(), 0);
    EXPECT_EQ(std::memcmp(&before, &node, sizeof node), 0);
}

} // namespace search_heuristics_kings_sea_snake_patterns_test
