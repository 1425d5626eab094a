#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/predicates/kings/king_route.h"
#include "search/heuristics/kings/sea_snake_patterns.h"
#include "search/heuristics/kings/sea_snake_squares.h"
#include "search/seasnake/first_move_detection.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_seasnake_first_move_detection_test {

namespace {

class FirstMoveDetection : public ::testing::Test {
  protected:
    TSearchFixture fixture;
    TChessboard& Root(const char* fen, uint16_t plies) { return fixture.SetRoot(fen, plies); }
    std::set<TMoveKey3>& OnlyAfter() { return fixture.problem.m_SeaSnakeOnlyAfter.Make(); }
};

// Too few plies, or only kings, queens and rooks: 0 before any trial move,
// the "only after" set as it was.
TEST_F(FirstMoveDetection, GateMakesNoTrialMove) {
    struct Case {
        const char* fen;
        uint16_t plies;
    } cases[] = {
        {"k7/8/8/8/8/8/P7/K7 w - - 0 1", 13},
        {"k7/8/8/8/8/8/1R6/K2Q4 w - - 0 1", 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TChessboard& node = Root(c.fen, c.plies);
        OnlyAfter() = {TMoveKey3{1, 2, 0}};
        TMove moves[256];
        const int n = GenerateWhiteSearchMoves(node, moves);
        ASSERT_GT(n, 0);
        TChessboard* next = NextStackRecord(node);
        std::memset(static_cast<void*>(next), 0x5A, sizeof *next);
        TChessboard sentinel;
        std::memcpy(static_cast<void*>(&sentinel), next, sizeof sentinel);
        EXPECT_EQ(DetectSeaSnakeAfterMoves(&node, n, moves), 0);
        EXPECT_EQ(std::memcmp(&sentinel, next, sizeof sentinel), 0);
        EXPECT_EQ(OnlyAfter(), (std::set<TMoveKey3>{TMoveKey3{1, 2, 0}}));
    }
}

// The mobility gate notes the black piece it found able to move, as the
// later candidate test of the detector expects of that question.
TEST_F(FirstMoveDetection, MobilityGateNotesTheMobilePiece) {
    TChessboard& node = Root("7k/8/8/8/8/8/P7/K5n1 w - - 0 1", 15); // the knight on g1 can move
    fixture.data->m_chMobileBlackPieceSquare = NO_SQUARE;
    DetectSeaSnakeAfterMoves(&node, 0, nullptr);
    EXPECT_EQ(fixture.data->m_chMobileBlackPieceSquare, 6);
}

TEST_F(FirstMoveDetection, ActivationMoveAgainstTheSet) {
    TChessboard& node = Root("k7/4P3/8/8/8/8/8/K7 w - - 0 1", 21);
    const TMove queen = MakeMove4(Sq("e7"), Sq("e8"), PROMO_QUEEN);
    const TMove marked = MakeMove4(Sq("e7"), Sq("e8"), PROMO_QUEEN | MOVE_MARK_80, 0x55);
    const TMove rook = MakeMove4(Sq("e7"), Sq("e8"), PROMO_ROOK);
    const TMove king = MakeMove4(Sq("a1"), Sq("b1"));
    OnlyAfter().clear();
    for (const TMove& m : {queen, marked, rook, king})
        EXPECT_TRUE(IsSeaSnakeActivationMove(&node, m.AsU32()));
    OnlyAfter().insert(MoveKey3(queen));
    EXPECT_TRUE(IsSeaSnakeActivationMove(&node, queen.AsU32()));
    EXPECT_TRUE(IsSeaSnakeActivationMove(&node, marked.AsU32())); // marks and score are not compared
    EXPECT_FALSE(IsSeaSnakeActivationMove(&node, rook.AsU32()));
    EXPECT_FALSE(IsSeaSnakeActivationMove(&node, king.AsU32()));
}

TEST_F(FirstMoveDetection, OnlyEscapingBlackMove) {
    struct Case {
        const char* fen;
        uint8_t expected;
    } cases[] = {
        {"k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", 0}, // stalemate
        {"k7/8/1K6/8/8/8/8/7R b - - 0 1", 2},  // Kb8 is met by Rh8 mate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TChessboard& node = Root(c.fen, 20);
        TMove out = MakeMove4(7, 7);
        EXPECT_EQ(FindOnlyEscapingBlackMove(node, out), c.expected);
        EXPECT_EQ(out.from, 7);
    }
}

// Black's king has two flights, a7 and b8 (the h-pawn keeps the game alive),
// so no single escape. A register that knows the position after Kb8 as a mate
// within three plies leaves a7 the only one: the five-ply test asks the
// register as the cached mate search does.
TEST_F(FirstMoveDetection, RegisterMateStrikesOffAnEscape) {
    TChessboard& node = Root("k7/8/2K5/8/8/8/7P/8 b - - 0 1", 20);
    TMove out = MakeMove4(7, 7);
    EXPECT_EQ(FindOnlyEscapingBlackMove(node, out), 0);
    TStandaloneBoard afterKb8;
    SetRootFromFEN(afterKb8, "1k6/8/2K5/8/8/8/7P/8 w - - 0 1", 19);
    fixture.problem.m_TempRegister.Add(3, afterKb8.m_aBoard, true);
    EXPECT_EQ(FindOnlyEscapingBlackMove(node, out), 1);
    EXPECT_EQ(out.from, Sq("a8"));
    EXPECT_EQ(out.to, Sq("a7"));
}

// The activation squares follow each activation move's piece forward from
// its root square; an empty set lists nothing and a listed square is not
// added twice.
TEST_F(FirstMoveDetection, ActivationSquaresFollowTheMovedPieces) {
    TChessboard& root = Root("k7/4P3/8/8/8/8/8/K7 w - - 0 1", 21);
    TChessboard& first = fixture.Play(root, "a1b1");
    TChessboard& reply = fixture.Play(first, "a8b7");
    TChessboard& node = fixture.Play(reply, "b1c2");
    SquareList23 list{};
    OnlyAfter().clear();
    AddSeaSnakeSetSquares(node, list);
    EXPECT_EQ(list.Count(), 0);
    OnlyAfter() = {MoveKey3(MakeMove4(Sq("a1"), Sq("b1"))), MoveKey3(MakeMove4(Sq("e7"), Sq("e8"), PROMO_QUEEN))};
    list.Add(uint8_t(Sq("c2")));
    AddSeaSnakeSetSquares(node, list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], Sq("c2")); // the king went on from b1 to c2, listed once
    EXPECT_EQ(list[1], Sq("e7")); // the pawn of the other key has not moved
}

// With activation moves set and no route found by the timed search, the map
// is built again with the activation piece's square open: the king may use
// the square of the bishop that started the manoeuvre.
TEST_F(FirstMoveDetection, KingRouteFallsBackOnTheActivationPieces) {
    for (const bool withMoves : {false, true}) {
        TChessboard& root = Root("k7/8/8/8/8/8/8/2B1K3 w - - 0 1", 21);
        TChessboard& node = fixture.Play(fixture.Play(root, "c1d2"), "a8b8");
        OnlyAfter().clear();
        if (withMoves) OnlyAfter() = {MoveKey3(MakeMove4(Sq("c1"), Sq("d2")))};
        SeaSnakeRecord& record = fixture.data->m_SeaSnake;
        ClearSeaSnakeRecord(record);
        record.m_chPendulumSquare2 = uint8_t(Sq("a7"));
        record.m_chPendulumSquare1 = uint8_t(Sq("a6"));
        record.m_chApproachSquare = NO_SQUARE;
        record.m_chPendulumPiece = BB;
        TKingRouteRecord route;
        KingRouteOutputMap opened;
        FindKingRouteTimed(3, node, &route, &record, nullptr, &opened);
        EXPECT_EQ(route.m_aSquareMap[Sq("d2")] == 1, withMoves);
    }
}

// From the sea-snake position of the detection tests (White to lose a tempo)
// the first moves after which the detector finds the pattern again become
// the "only after" set: Bf6 keeps the rook pinned and hands Black the move.
TEST_F(FirstMoveDetection, FirstMovesIntoTheSeaSnakeFillTheSet) {
    TChessboard& node = Root("7k/6rp/7N/2p1B3/8/1K6/2p5/1bB5 w - - 0 1", 31);
    OnlyAfter().clear();
    TMove moves[256];
    const int n = GenerateWhiteSearchMoves(node, moves);
    EXPECT_EQ(DetectSeaSnakeAfterMoves(&node, n, moves), 1);
    EXPECT_EQ(OnlyAfter(), (std::set<TMoveKey3>{MoveKey3(MakeMove4(Sq("e5"), Sq("f6")))}));
}

// Nothing found after any first move and Black's escape: both sets stay as they were.
TEST_F(FirstMoveDetection, AfterReplyWithoutPatternKeepsTheSets) {
    TChessboard& node = Root("k7/8/1K6/8/8/8/8/7R w - - 0 1", 5);
    OnlyAfter() = {TMoveKey3{1, 2, 0}};
    fixture.problem.m_SeaSnakeSecondMoves = {TMoveKey3{3, 4, 0}};
    EXPECT_FALSE(FindSeaSnakeActivationMoves(node));
    EXPECT_EQ(OnlyAfter(), (std::set<TMoveKey3>{TMoveKey3{1, 2, 0}}));
    EXPECT_EQ(fixture.problem.m_SeaSnakeSecondMoves, (std::set<TMoveKey3>{TMoveKey3{3, 4, 0}}));
}

// The pendulum bishop reached through a forced reply: Bf4-e5+ leaves Black
// only Ra7-g7, which puts the rook into the pin of the detection tests'
// sea-snake, and then Bf6 hands Black the move. The pawn b2 keeps the bishop
// c1 off the long diagonal, so no short mate (Bb2, Bf6, Bxg7) cuts the reply
// short. The first move alone opens the pattern, Bf6 is its second move, and
// the search data holds the completed record.
TEST_F(FirstMoveDetection, AfterAForcedReplyThePendulumBishopIsRecorded) {
    TChessboard& node = Root("7k/r6p/7N/2p5/5B2/1K6/1Pp5/1bB5 w - - 0 1", 33);
    OnlyAfter().clear();
    fixture.problem.m_SeaSnakeSecondMoves.Clear();
    EXPECT_TRUE(FindSeaSnakeActivationMoves(node));
    EXPECT_EQ(OnlyAfter(), (std::set<TMoveKey3>{MoveKey3(MakeMove4(Sq("f4"), Sq("e5")))}));
    EXPECT_EQ(fixture.problem.m_SeaSnakeSecondMoves, (std::set<TMoveKey3>{MoveKey3(MakeMove4(Sq("e5"), Sq("f6")))}));
    const SeaSnakeRecord& record = fixture.data->m_SeaSnake;
    EXPECT_EQ(record.m_chPendulumSquare2, Sq("b1"));
    EXPECT_EQ(record.m_chPendulumSquare1, Sq("a2"));
    EXPECT_EQ(record.m_chApproachSquare, Sq("b3"));
    EXPECT_EQ(record.m_chPendulumPiece, BB);
    EXPECT_EQ(fixture.data->m_bSeaSnakeNotFound, 0);
}

} // namespace

}  // namespace search_seasnake_first_move_detection_test
