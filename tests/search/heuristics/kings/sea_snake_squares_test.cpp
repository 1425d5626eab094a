#include "search/heuristics/kings/sea_snake_squares.h"

#include <cstring>
#include <gtest/gtest.h>

#include "chess/board/position_cache.h"
#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_heuristics_kings_sea_snake_squares_test {

namespace {

// The bishop b8 is shut in by its own pawns a7 and d6 but for c7.
constexpr const char* kShutInBishop = "kb6/p7/P2p4/3P4/8/8/8/7K w - - 0 1";

SquareList23 ListOf(std::initializer_list<const char*> squares) {
    SquareList23 list{};
    for (const char* s : squares) list.Add(uint8_t(Sq(s)));
    return list;
}

} // namespace

// The square a black line piece swings to: the first one along its lines
// that no white pawn takes and that no untied white piece reaches, unless
// another black man guards it.
TEST(FindLinePieceSeaSnakeSquare, FirstSquareTheWhitePiecesLeaveAlone) {
    struct Case {
        const char* why;
        const char* fen;
        const char* piece;
        SquareList23 tied, excluded;
        int square;
    } cases[] = {
        {"c7 is free", kShutInBishop, "b8", {}, {}, Sq("c7")},
        {"the knight reaches c7", "kb2N3/p7/P2p4/3P4/8/8/8/7K w - - 0 1", "b8", {}, {}, NO_SQUARE},
        {"the knight is tied", "kb2N3/p7/P2p4/3P4/8/8/8/7K w - - 0 1", "b8", ListOf({"e8"}), {}, Sq("c7")},
        {"the rook c1 guards c7", "kb2N3/p7/P2p4/3P4/8/8/7K/2r5 w - - 0 1", "b8", {}, {}, Sq("c7")},
        {"White mates by taking on c7", kShutInBishop, "b8", {}, ListOf({"c7"}), NO_SQUARE},
        // A free bishop: the first square of its first open diagonal, not "none".
        {"a free bishop", "k7/p7/P7/8/8/8/8/1b5K w - - 0 1", "b1", {}, {}, Sq("a2")},
        {"the pawn a2 takes on b3: the bishop takes it instead", "k7/p7/P7/8/2b5/8/P7/7K w - - 0 1", "c4", {}, {},
         Sq("a2")},
        {"no line piece", kShutInBishop, "d6", {}, {}, NO_SQUARE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TSearchFixture fx;
        TChessboard& node = fx.SetRoot(c.fen, 21);
        EXPECT_EQ(FindLinePieceSeaSnakeSquare(node, Sq(c.piece), &c.tied, c.excluded), c.square);
    }
}

// The white king goes next to a lone black man beside the shut-in black king
// that one white piece attacks: the first such square Black does not attack.
TEST(FindCaptureSquareNextToBlackKing, BesideTheLoneManNextToTheKing) {
    struct Case {
        const char* why;
        const char* fen;
        int square;
    } cases[] = {
        // g7 (no defender but the king) is hit by the bishop a1; f6 is the knight's, f7 is free.
        {"g7 hit once", "6nk/6pp/8/8/8/8/8/B5K1 w - - 0 1", Sq("f7")},
        {"the black king has g8", "7k/6pp/8/8/8/8/8/B5K1 w - - 0 1", NO_SQUARE},
        {"no white attacker", "6nk/6pp/8/8/8/8/8/6K1 w - - 0 1", NO_SQUARE},
        {"two white attackers", "6nk/6pp/8/8/8/8/6R1/B5K1 w - - 0 1", NO_SQUARE},
        // The knight h7 is hit once and g6 is free, but only the white king
        // guards g8: without it the black king has a flight.
        {"the white king alone shuts g8", "5K1k/6pn/8/8/8/8/8/7R w - - 0 1", NO_SQUARE},
        // With the king lifted the rook e8 reaches g8 through the king's own
        // square; the rook d8 stays behind its knight.
        {"the rook behind the white king shuts g8", "4RK1k/6pn/8/8/8/8/8/7R w - - 0 1", Sq("f7")},
        {"the rook behind the knight does not", "3RNK1k/6pn/8/8/8/8/8/7R w - - 0 1", NO_SQUARE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TSearchFixture fx;
        TChessboard& node = fx.SetRoot(c.fen, 21);
        const TChessboard before = node;
        EXPECT_EQ(FindCaptureSquareNextToBlackKing(node), c.square);
        EXPECT_EQ(std::memcmp(&before, &node, sizeof node), 0);
    }
}

// The white king goes where White's capture on a pendulum square mates: with
// the king on c8, Rxb8 is mate; a square merely next to the pendulum is not
// enough.
TEST(FindWhiteKingSeaSnakeSquare, WhereTheCaptureOnThePendulumMates) {
    SeaSnakeRecord record;
    ClearSeaSnakeRecord(record);
    record.m_chPendulumSquare2 = uint8_t(Sq("b8"));
    record.m_chPendulumSquare1 = uint8_t(Sq("c7"));
    record.m_chPendulumPiece = BB;
    TSearchFixture fx;
    TChessboard& node = fx.SetRoot("kb6/p7/P2p4/3P4/8/8/8/1R5K w - - 0 1", 21);
    const TChessboard before = node;
    EXPECT_EQ(FindWhiteKingSeaSnakeSquare(node, record), Sq("c8"));
    EXPECT_EQ(std::memcmp(&before, &node, sizeof node), 0);
    // Nothing White can take on either square.
    TSearchFixture none;
    EXPECT_EQ(FindWhiteKingSeaSnakeSquare(none.SetRoot(kShutInBishop, 21), record), NO_SQUARE);
}

// A square is tried for the king while another man makes the move; the
// king's own capture Kb6xa7 has no such square: played from the square the
// king has left, it would take the pawn with no man at all, and with the king
// on f7 the rook would mate after Kh8-h7.
TEST(ListWhiteKingMateSquares, TheKingsOwnMoveListsNoSquare) {
    TSearchFixture fx;
    TChessboard& node = fx.SetRoot("7k/p7/1K6/8/8/8/8/6R1 w - - 0 1", 21);
    const TChessboard before = node;
    SquareList64 listed{};
    EXPECT_EQ(ListWhiteKingMateSquares(node, listed, MakeMove4(Sq("b6"), Sq("a7"))), 0);
    EXPECT_EQ(listed.Count(), 0);
    EXPECT_EQ(std::memcmp(&before, &node, sizeof node), 0);
}

// The white king's walk to the approach square e3 arrives in time when its
// length fits the moves left; a black pawn on the way spoils it; on the
// approach square with the pendulum piece in place the king turns to it.
TEST(CanWhiteKingReachApproachInTime, ParityOfTheWalkAndItsBlockers) {
    TPositionCacheEntry route;
    InitPositionCacheEntry(route);
    std::memset(route.m_aSquareMap, 0, sizeof route.m_aSquareMap);
    for (const char* s : {"e1", "e2", "e3"}) route.m_aSquareMap[Sq(s)] = 1;
    struct Case {
        const char* why;
        const char* fen;
        bool withRoute;
        bool inTime;
        int next;
    } cases[] = {
        {"two steps", "k6b/8/8/8/8/8/8/4K3 w - - 0 1", true, true, Sq("e2")},
        {"one step", "k6b/8/8/8/8/8/4K3/8 w - - 0 1", true, false, Sq("e3")},
        {"a black pawn on e2", "k6b/8/8/8/8/8/4p3/4K3 w - - 0 1", true, false, NO_SQUARE},
        {"arrived", "k6b/8/8/8/8/4K3/8/8 w - - 0 1", true, false, Sq("h8")},
        {"two steps, no route", "k6b/8/8/8/8/8/8/4K3 w - - 0 1", false, true, NO_SQUARE},
        {"one step, no route", "k6b/8/8/8/8/8/4K3/8 w - - 0 1", false, false, NO_SQUARE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TSearchFixture fx;
        TChessboard& node = fx.SetRoot(c.fen, 21);
        SeaSnakeRecord& record = node.m_pSearchData->m_SeaSnake;
        ClearSeaSnakeRecord(record);
        record.m_chPendulumSquare2 = uint8_t(Sq("h8"));
        record.m_chApproachSquare = uint8_t(Sq("e3"));
        record.m_chPendulumPiece = BB;
        uint8_t pawnOnRoute = 9, next = NO_SQUARE;
        EXPECT_EQ(CanWhiteKingReachApproachInTime(node, c.withRoute ? &route : nullptr, -1, pawnOnRoute, next),
                  c.inTime);
        EXPECT_EQ(pawnOnRoute, 0);
        if (c.next != NO_SQUARE) EXPECT_EQ(next, c.next);
    }
}

} // namespace search_heuristics_kings_sea_snake_squares_test
