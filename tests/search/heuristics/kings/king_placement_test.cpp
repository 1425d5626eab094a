// The white-king placement family of the sea-snake route search.
#include "search/heuristics/kings/king_placement.h"

#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "search/seasnake/king_route_squares.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace search_heuristics_kings_king_placement_test {

namespace {

SeaSnakeRecord NoTrackedPiece() {
    SeaSnakeRecord tracked;
    ClearSeaSnakeRecord(tracked);
    return tracked;
}

SeaSnakeRecord Pendulum(int first, int second, uint8_t piece) {
    SeaSnakeRecord r;
    ClearSeaSnakeRecord(r);
    r.m_chPendulumSquare2 = uint8_t(first);
    r.m_chPendulumSquare1 = uint8_t(second);
    r.m_chPendulumPiece = piece;
    return r;
}

TEST(WhiteKingPlacement, LeavesTheNodeByteForByte) {
    const std::vector<PublishedProblem> problems = ReadPublishedDirectmates();
    ASSERT_FALSE(problems.empty());
    int tried = 0;
    for (size_t i = 0; i < problems.size(); i += 10) {
        TStandaloneBoard root;
        SetRootFromFEN(root, problems[i].fen, 2 * problems[i].moves - 1);
        // Black to move after a pass, so that the test works on the node itself.
        TChessboard& node = ChildOnNextRecord(root);
        node.m_LastMove = MakeMove4(root.WhiteKingSquare(), root.WhiteKingSquare());
        --node.m_nPlies;
        const SeaSnakeRecord record = Pendulum(Sq("a8"), Sq("b8"), BB);
        for (int s = 0; s < 64; s += 3) {
            TChessboard before;
            std::memcpy(static_cast<void*>(&before), &node, sizeof before);
            SquareList23 targets{};
            TestWhiteKingPlacement<3>(node, s & 7, s >> 3, record, &targets);
            uint8_t flag = 0;
            TestWhiteKingPlacement<2>(node, s & 7, s >> 3, record, nullptr, 1, &flag);
            EXPECT_EQ(std::memcmp(&before, &node, sizeof before), 0) << problems[i].fen << " square " << s;
            ++tried;
        }
    }
    EXPECT_GT(tried, 100);
}

TEST(WhiteKingPlacement, GuardMovesAreIgnoredAndAnUnansweredMoveFails) {
    TStandaloneBoard b;
    // Black's only man besides the king is the knight on a8, the sea-snake
    // piece: with the white king on c7 nothing of Black's is left to answer
    // but the king's moves, which the rook's mate in one meets.
    SetRootFromFEN(b, "nk6/8/8/8/8/8/8/K6R b - - 0 1", 8);
    const SeaSnakeRecord record = Pendulum(Sq("a8"), Sq("b6"), BN);
    EXPECT_TRUE(TestWhiteKingPlacement<3>(b, 2, 6, record, nullptr));
    // With the king far away Black's king walks off: not every move is answered.
    EXPECT_FALSE(TestWhiteKingPlacement<3>(b, 4, 2, record, nullptr));
    // Report mode: the answer goes to the flag.
    uint8_t flag = 0;
    EXPECT_FALSE(TestWhiteKingPlacement<2>(b, 2, 6, record, nullptr, 1, &flag));
    EXPECT_EQ(flag, 1);
}

TEST(WhiteKingPlacement, TargetSquareHoldingABlackKnightIsRefused) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/8/8/3n4/8/8/8/K6R w - - 0 1", 9);
    const SeaSnakeRecord other = Pendulum(Sq("h8"), Sq("g8"), BB);
    EXPECT_FALSE(ExpandKingRouteSquares<1>(b, 3, 4, other, nullptr, nullptr));
}

TEST(HoldingReply, TheTakeBackNeverCounts) {
    TStandaloneBoard b;
    // Black's previous move was Kh7-h8; Black's only move now is to go back.
    SetRootFromFEN(b, "7k/8/5K2/8/8/8/8/6R1 b - - 0 1", 6);
    EXPECT_FALSE(BlackHasHoldingReply(b, Mv("h7", "h8")));
    // Had the previous move come from elsewhere, Kh7 would hold.
    EXPECT_TRUE(BlackHasHoldingReply(b, Mv("g8", "h8")));
}

TEST(AnswerForms, CaptureStageNeedsThreePlies) {
    TStandaloneBoard b;
    // One ply left: the capture of the b2 rook is not followed into Black's
    // replies (there is no ply for them), and no quiet move answers either.
    SetRootFromFEN(b, "k7/8/8/8/8/8/1r6/K1R5 w - - 0 1", 1);
    const SeaSnakeRecord record = Pendulum(Sq("h8"), Sq("g8"), BB);
    b.m_pSearchData->m_SeaSnake = record;
    EXPECT_FALSE(CanWhiteAnswerBlackMove<1>(b, MakeMove4(Sq("a8"), Sq("a8")), nullptr, record));
    EXPECT_FALSE(CanWhiteAnswerBlackMove<3>(b, MakeMove4(Sq("a8"), Sq("a8")), nullptr, record));
}

TEST(BlackCheckAfterMove, PawnCheckThatAWhitePawnTakes) {
    TStandaloneBoard b;
    // After ...d4-d3+ the e2 pawn takes, and then no black piece can check.
    SetRootFromFEN(b, "k7/8/8/8/3p4/8/4P3/4K3 b - - 0 1", 10);
    EXPECT_FALSE(CanBlackCheckAfterMove(b, Mv("d4", "d3")));
    // A black rook that can check afterwards.
    SetRootFromFEN(b, "k6r/8/8/8/3p4/8/8/K7 b - - 0 1", 10);
    EXPECT_TRUE(CanBlackCheckAfterMove(b, Mv("d4", "d3")));
}

struct SecondPlacementForm : ::testing::Test {
    TSearchFixture f;
    // Black to move: Ka8 against Kd1 and Rh1. With the white king on b6 the
    // only reply Kb8 is met by Rh8#.
    TChessboard& BlackToMove() {
        return f.Play(f.SetRoot("k7/8/8/8/8/8/8/4K2R w - - 0 1", 5), "e1d1");
    }
};

TEST_F(SecondPlacementForm, EveryReplyMatedAndTheNodeIsPutBack) {
    TChessboard& node = BlackToMove();
    const TChessboard before = node;
    EXPECT_TRUE(TestWhiteKingPlacement<2>(node, 1, 5, NoTrackedPiece(), nullptr));
    EXPECT_EQ(std::memcmp(&node, &before, sizeof node), 0);

    // The report form answers false and writes 1 for a true answer.
    uint8_t out = 0;
    EXPECT_FALSE(TestWhiteKingPlacement<2>(node, 1, 5, NoTrackedPiece(), nullptr, 1, &out));
    EXPECT_EQ(out, 1);
    EXPECT_EQ(std::memcmp(&node, &before, sizeof node), 0);
}

TEST_F(SecondPlacementForm, AManPutOffTheSquareComesBack) {
    // A black knight on b6 is taken off for the test; counts and board return.
    TChessboard& node = f.Play(f.SetRoot("k7/8/1n6/8/8/8/8/4K2R w - - 0 1", 5), "e1d1");
    const TChessboard before = node;
    TestWhiteKingPlacement<2>(node, 1, 5, NoTrackedPiece(), nullptr);
    EXPECT_EQ(std::memcmp(&node, &before, sizeof node), 0);
}

TEST_F(SecondPlacementForm, WhiteToMovePassesFirst) {
    TChessboard& root = f.SetRoot("k7/8/8/8/8/8/8/3K3R w - - 0 1", 5);
    const TChessboard before = root;
    EXPECT_TRUE(TestWhiteKingPlacement<2>(root, 1, 5, NoTrackedPiece(), nullptr));
    EXPECT_EQ(std::memcmp(&root, &before, sizeof root), 0);
}

TEST_F(SecondPlacementForm, AReplyFromAWatchedSquareAnswersAtOnce) {
    TChessboard& node = BlackToMove();
    // With the king on d4 Black's king walks free; a8 on the sea-snake free list ends the test.
    f.data->m_SeaSnakeSquares4.Clear();
    f.data->m_SeaSnakeSquares4.Add(uint8_t(Sq("a8")));
    EXPECT_TRUE(TestWhiteKingPlacement<2>(node, 3, 3, NoTrackedPiece(), nullptr));
}

} // namespace

}  // namespace search_heuristics_kings_king_placement_test
