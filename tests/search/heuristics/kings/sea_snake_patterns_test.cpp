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

} // namespace search_heuristics_kings_sea_snake_patterns_test
