#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "chess/board/search_data.h"
#include "chess/queries/reach_tests.h"
#include "support/board_builder.h"

namespace chess_queries_reach_tests_test {

namespace {

TEST(ReachTests, WhitePawnCaptureKeepsToThePinDiagonal) {
    TStandaloneBoard b;
    PlacePieces(b, "Kg1 Pd4 ba7 kh8");
    EXPECT_TRUE(CanWhitePawnCaptureOnSquare(b, 2, 4));  // d4-c5 stays on the a7-g1 diagonal
    EXPECT_FALSE(CanWhitePawnCaptureOnSquare(b, 4, 4)); // d4-e5 leaves it
    PlacePieces(b, "Kg1 Pb1 Pd1 kh8");
    EXPECT_FALSE(CanWhitePawnCaptureOnSquare(b, 2, 1)); // a target on the second rank is never reached
    PlacePieces(b, "Kg1 Pg6 kh8");
    EXPECT_TRUE(CanWhitePawnCaptureOnSquare(b, 7, 6)); // from the west onto the h-file
    EXPECT_TRUE(CanWhitePawnCaptureOnSquare(b, 5, 6)); // from the east
    EXPECT_FALSE(CanWhitePawnCaptureOnSquare(b, 6, 6));
}

TEST(ReachTests, WhiteBishopReachIgnoresQueensAndPinnedBishops) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Qc3 Bb2 ka8");
    EXPECT_FALSE(CanWhiteBishopMoveToSquare(b, 4, 4)); // the queen on c3 ends the ray to e5
    PlacePieces(b, "Kh1 Bb2 ka8");
    EXPECT_TRUE(CanWhiteBishopMoveToSquare(b, 4, 4));
    PlacePieces(b, "Kh1 Qe5 ka8");
    EXPECT_FALSE(CanWhiteBishopMoveToSquare(b, 2, 2)); // a queen is not a bishop
    PlacePieces(b, "Ke1 Be2 re8 ka8");
    EXPECT_FALSE(CanWhiteBishopMoveToSquare(b, 3, 2)); // pinned on the e-file
    PlacePieces(b, "Ke1 Bd2 ba5 ka8");
    EXPECT_TRUE(CanWhiteBishopMoveToSquare(b, 2, 2)); // along its pin diagonal to c3
}

TEST(ReachTests, PathTests) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Nd4 Pd5 ka8");
    const std::vector<uint8_t> before(b.m_aBoard, b.m_aBoard + 64);
    // A knight's jump is clear whatever stands between.
    EXPECT_TRUE(IsPathClearWithSquareLifted(b, 0, 0, 3, 3, 4, 5));
    // d3-d6: d4 and d5 between; lifting one is not enough, lifting both lines is not possible.
    EXPECT_FALSE(IsPathClearWithSquareLifted(b, 3, 3, 3, 2, 3, 5));
    EXPECT_TRUE(IsPathClearWithSquareLifted(b, 3, 4, 3, 4, 3, 7));  // d5 lifted: d6, d7 empty
    EXPECT_TRUE(IsPathClearWithSquareLifted(b, 3, 3, 3, 2, 3, 4));  // d3-d5 with d4 lifted
    EXPECT_FALSE(IsPathClearWithSquareLifted(b, 3, 3, 0, 0, 2, 5)); // not on a line
    EXPECT_EQ(std::vector<uint8_t>(b.m_aBoard, b.m_aBoard + 64), before);

    EXPECT_TRUE(IsPathClearWithPiecePlaced(b, 0, 1, 7, 1, WR, Sq("c3")));  // a2-h2, c3 off the line
    EXPECT_FALSE(IsPathClearWithPiecePlaced(b, 0, 2, 7, 2, WR, Sq("c3"))); // a3-h3 through c3
    EXPECT_FALSE(IsPathClearWithPiecePlaced(b, 0, 0, 1, 2, WR, Sq("c3"))); // no common line
    EXPECT_EQ(std::vector<uint8_t>(b.m_aBoard, b.m_aBoard + 64), before);
}

TEST(ReachTests, BlackRookOrQueenOnListedSquares) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka8 rc3 bd4 qe5");
    const uint8_t list[] = {uint8_t(Sq("d4")), uint8_t(Sq("c3") + 128), uint8_t(Sq("e5"))};
    EXPECT_FALSE(AnyBlackRookOrQueenOnSquares(b, 1, list));
    EXPECT_TRUE(AnyBlackRookOrQueenOnSquares(b, 2, list)); // flag bits above the square ignored
    const uint8_t queenOnly[] = {uint8_t(Sq("e5"))};
    EXPECT_TRUE(AnyBlackRookOrQueenOnSquares(b, 1, queenOnly));
    EXPECT_FALSE(AnyBlackRookOrQueenOnSquares(b, 0, queenOnly));
}

TEST(ReachTests, RemoveFigureSquareAtKeepsTheThreeListsParallel) {
    TStandaloneBoard b;
    TSearchData& sd = *b.m_pSearchData;
    auto fill = [&] {
        const uint8_t current[] = {10, 20, 30}, origins[] = {11, 21, 31}, node[] = {12, 22, 32};
        std::memcpy(sd.m_aUnblockSquares, current, 3);
        std::memcpy(sd.m_aUnblockOrigins, origins, 3);
        std::memcpy(b.m_aFigureSquares, node, 3);
        sd.m_nUnblockFigures = 3;
    };
    fill();
    RemoveFigureSquareAt(b, 2, nullptr);
    EXPECT_EQ(sd.m_nUnblockFigures, 2);
    EXPECT_EQ(sd.m_aUnblockSquares[1], 20);
    fill();
    RemoveFigureSquareAt(b, 0, nullptr);
    EXPECT_EQ(sd.m_nUnblockFigures, 2);
    EXPECT_EQ(std::vector<int>(sd.m_aUnblockSquares, sd.m_aUnblockSquares + 2), (std::vector<int>{20, 30}));
    EXPECT_EQ(std::vector<int>(sd.m_aUnblockOrigins, sd.m_aUnblockOrigins + 2), (std::vector<int>{21, 31}));
    EXPECT_EQ(std::vector<int>(b.m_aFigureSquares, b.m_aFigureSquares + 2), (std::vector<int>{22, 32}));
    // A count of the caller's own.
    fill();
    uint8_t count = 3;
    RemoveFigureSquareAt(b, 1, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(sd.m_nUnblockFigures, 3);
    EXPECT_EQ(sd.m_aUnblockSquares[1], 30);
    // Nothing to remove: nothing changes, the count does not wrap.
    count = 0;
    RemoveFigureSquareAt(b, 0, &count);
    EXPECT_EQ(count, 0);
    fill();
    RemoveFigureSquareAt(b, 5, nullptr);
    EXPECT_EQ(sd.m_nUnblockFigures, 3);
}

TEST(ReachTests, KeepWhiteRookSquares) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Ra1 Bb1 Nc1 Rd1 ka8");
    uint8_t list[] = {uint8_t(Sq("b1")), uint8_t(Sq("c1")), uint8_t(Sq("a1")), uint8_t(Sq("h1")),
                      uint8_t(Sq("d1") + 64)};
    uint8_t count = 5;
    KeepWhiteRookSquares(b, list, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(list[0], Sq("a1"));
    EXPECT_EQ(list[1], Sq("d1") + 64);
}

} // namespace

}  // namespace chess_queries_reach_tests_test
