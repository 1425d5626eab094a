// The composer's hints of the White-move ordering: sort indications and the
// preferred-move table.
#include <gtest/gtest.h>

#include "search/ordering/general/general_scorer_hints.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_ordering_general_general_scorer_hints_test {

namespace {

TSortIndication Hint(const char* to, int16_t moveNumber, uint8_t check = 0, bool worst = false,
                     uint8_t piece = 0, uint8_t capture = 255) {
    return TSortIndication{piece, 255, uint8_t(Sq(to)), capture, check, 0, moveNumber, uint8_t(worst), 0};
}

TEST(MatchSortIndication, ByMoveNumberThenAnyMoveNumber) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/6RR w - - 0 1", 5);
    struct Case {
        TSortIndicationMap map;
        int16_t moveNumber;
        const char* move;
        int expected;
    } cases[] = {
        {{{1, {Hint("g8", 1, 1)}}}, 1, "g1g8", 1},                             // a check, as demanded
        {{{1, {Hint("g7", 1, 1)}}}, 1, "g1g7", 0},                             // no check
        {{{1, {Hint("g8", 1)}}}, 1, "g1g7", 0},                                // another square
        {{{2, {Hint("g8", 2)}}}, 1, "g1g8", 0},                                // another move number
        {{{0, {Hint("g8", 0, 0, true)}}}, 3, "g1g8", -1},                      // any move number, sorted last
        {{{1, {Hint("g8", 1)}}, {0, {Hint("g8", 0, 0, true)}}}, 1, "g1g8", 1}, // the move number first
        {{{1, {Hint("g8", 1, 0, false, WR)}}}, 1, "g1g8", 1},
        {{{1, {Hint("g8", 1, 0, false, WQ)}}}, 1, "g1g8", 0},   // another piece
        {{{1, {Hint("g8", 1, 0, false, 0, 1)}}}, 1, "g1g8", 0}, // a capture demanded
        {{{1, {Hint("g8", 1, 0, false, 0, 0)}}}, 1, "g1g8", 1}, // a quiet move demanded
    };
    for (const Case& c : cases) {
        TChessboard& child = f.Play(root, c.move);
        EXPECT_EQ(MatchSortIndication(root, c.map, c.moveNumber, MoveFromUci(c.move), &child), c.expected)
            << c.move << " " << c.moveNumber;
    }
    // Without a child no check is seen.
    const TSortIndicationMap checks = {{1, {Hint("g8", 1, 1)}}};
    EXPECT_EQ(MatchSortIndication(root, checks, 1, MoveFromUci("g1g8"), nullptr), 0);
}

TEST(MatchesPreferredMove, PieceToSquareAndKingSquare) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/6RR w - - 0 1", 5);
    EXPECT_FALSE(MatchesPreferredMove(root, MoveFromUci("g1g8"))); // an empty table
    f.problem.PreferredMoves().m_aPreferredMoveTable1[Sq("g1")] = WR;
    f.problem.PreferredMoves().m_aPreferredMoveTable2[Sq("g1")] = uint8_t(Sq("g8"));
    EXPECT_TRUE(MatchesPreferredMove(root, MoveFromUci("g1g8")));
    EXPECT_FALSE(MatchesPreferredMove(root, MoveFromUci("g1g7")));
    EXPECT_FALSE(MatchesPreferredMove(root, MoveFromUci("h1h8")));
    f.problem.PreferredMoves().m_chPreferredMoveSquare = int8_t(Sq("a8"));
    EXPECT_TRUE(MatchesPreferredMove(root, MoveFromUci("g1g8")));
    f.problem.PreferredMoves().m_chPreferredMoveSquare = int8_t(Sq("b8"));
    EXPECT_FALSE(MatchesPreferredMove(root, MoveFromUci("g1g8")));
    f.problem.PreferredMoves().m_chPreferredMoveSquare = -1;
    f.problem.PreferredMoves().m_aPreferredMoveTable1[Sq("g1")] = WQ; // another piece expected
    EXPECT_FALSE(MatchesPreferredMove(root, MoveFromUci("g1g8")));
}

} // namespace

}  // namespace search_ordering_general_general_scorer_hints_test
