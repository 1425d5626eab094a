#include "search/seasnake/pendulum_squares.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "search/heuristics/kings/king_approach.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_seasnake_pendulum_squares_test {

namespace {

// The bishop b8 is shut in by its own pawns a7 and d6 but for c7.
constexpr const char* kShutInBishop = "kb6/p7/P2p4/3P4/8/8/8/7K w - - 0 1";

SquareList23 ListOf(std::initializer_list<const char*> squares) {
    SquareList23 list{};
    for (const char* s : squares) list.Add(uint8_t(Sq(s)));
    return list;
}

} // namespace

TEST(FindPendulumPartner, TheOneSquareThePieceKeeps) {
    struct Case {
        const char* fen;
        const char* pendulum;
        SquareList23 tied, captureMate;
        int partner;
    } cases[] = {
        {kShutInBishop, "b8", {}, {}, Sq("c7")},
        // A free white knight on e8 wins the bishop on c7; tied to its post it does not.
        {"kb2N3/p7/P2p4/3P4/8/8/8/7K w - - 0 1", "b8", {}, {}, NO_SQUARE},
        {"kb2N3/p7/P2p4/3P4/8/8/8/7K w - - 0 1", "b8", ListOf({"e8"}), {}, Sq("c7")},
        // White mates by taking on c7.
        {kShutInBishop, "b8", {}, ListOf({"c7"}), NO_SQUARE},
        // A free bishop has many squares: no pendulum partner.
        {"k7/p7/P7/8/8/8/8/1b5K w - - 0 1", "b1", {}, {}, NO_SQUARE},
        // No black piece on the square, or a pawn.
        {kShutInBishop, "c7", {}, {}, NO_SQUARE},
        {kShutInBishop, "d6", {}, {}, NO_SQUARE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TSearchFixture fx;
        TChessboard& node = fx.SetRoot(c.fen, 21);
        EXPECT_EQ(FindPendulumPartner(node, Sq(c.pendulum), c.tied, c.captureMate), c.partner);
    }
}

TEST(ListBishopPendulumSquares, SafeSquaresAndTheQuickMate) {
    struct Case {
        const char* fen;
        SquareList23 tied;
        bool listed;
        int count;
    } cases[] = {
        {kShutInBishop, {}, true, 2},                                    // b8 and c7
        {"kb2N3/p7/P2p4/3P4/8/8/8/7K w - - 0 1", {}, true, 1},           // c7 is lost to the knight
        {"kb2N3/p7/P2p4/3P4/8/8/8/7K w - - 0 1", ListOf({"e8"}), true, 2}, // the knight is tied
        {"kb6/p7/P2p4/3P4/8/1Q6/8/7K w - - 0 1", {}, false, 2},           // Qb7 mates at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TSearchFixture fx;
        TChessboard& node = fx.SetRoot(c.fen, 21);
        const TChessboard before = node;
        SquareList23 squares{}, captureMate{};
        SquareList64 frozen{};
        uint8_t work[64] = {};
        EXPECT_EQ(ListBishopPendulumSquares(node, 1, 7, squares, c.tied, work, captureMate, frozen), c.listed);
        EXPECT_EQ(squares.Count(), c.count);
        EXPECT_EQ(squares[0], Sq("b8"));
        EXPECT_EQ(std::memcmp(&before, &node, sizeof node), 0);
    }
}

TEST(ApproachSquares, NearestSafeSquaresToTheWhiteKing) {
    TSearchFixture fx;
    TChessboard& node = fx.SetRoot(kShutInBishop, 21);
    SeaSnakeRecord record;
    ClearSeaSnakeRecord(record);
    record.m_chPendulumSquare2 = uint8_t(Sq("b8"));
    record.m_chPendulumSquare1 = uint8_t(Sq("c7"));
    // Without a second pendulum square there is nothing to approach.
    EXPECT_EQ(FindWhiteKingApproachSquare(node, Sq("b8"), 255, record), NO_SQUARE);
    // Next to either pendulum square: c6 again (b7 the black king holds).
    EXPECT_EQ(FindApproachSquareByPieces(node, record), Sq("c6"));
    ClearSeaSnakeRecord(record);
    EXPECT_EQ(FindApproachSquareByPieces(node, record), NO_SQUARE);

    // Next to the undefended pawn d5 and out of its reach, nearest to h1
    // (d4 and e5 are as near; d4 comes first).
    TSearchFixture pawns;
    EXPECT_EQ(FindApproachSquareByPawns(pawns.SetRoot("k7/8/8/3p4/8/8/8/7K w - - 0 1", 21)), Sq("d4"));
    TSearchFixture none;
    EXPECT_EQ(FindApproachSquareByPawns(none.SetRoot("k7/8/8/8/8/8/8/N6K w - - 0 1", 21)), NO_SQUARE);
}

}  // namespace search_seasnake_pendulum_squares_test
