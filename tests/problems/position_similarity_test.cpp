// The distance between a problem's start position and a FEN placement.
#include <gtest/gtest.h>

#include "chess/board/fen.h"
#include "problems/position_similarity.h"
#include "support/board_builder.h"

namespace problems_position_similarity_test {

namespace {

uint8_t Distance(const char* board, const std::string& placement, bool transformations) {
    TChessboard node{};
    InitNewBoardFields(node);
    PlacePieces(node, board);
    return PositionDistance(node, placement, transformations);
}

} // namespace

TEST(PositionSimilarity, Distances) {
    const char* board = "Kc1 Ne2 Pb2 ke8 pf6";
    const std::string same = "4k3/8/5p2/8/8/8/1P2N3/2K5";
    EXPECT_EQ(Distance(board, same, false), 0);
    EXPECT_EQ(Distance(board, same, true), 0);
    EXPECT_EQ(Distance(board, "4k3/8/5p2/8/8/3N4/1P6/2K5", false), 1); // the knight moved
    EXPECT_EQ(Distance(board, "4k3/8/5p2/8/8/8/1P6/2K5", false), 1);   // the knight is gone
    EXPECT_EQ(Distance(board, "4k3/8/5p2/8/8/8/1P2B3/2K5", false), 1); // a bishop in its place
    // Mirrored left to right: one for the mirror.
    const std::string mirrored = "3k4/8/2p5/8/8/8/3N2P1/5K2";
    EXPECT_GT(Distance(board, mirrored, false), 1);
    EXPECT_EQ(Distance(board, mirrored, true), 1);
    // Shifted one file right (nothing on the h-file): free with transformations.
    const std::string right = "5k2/8/6p1/8/8/8/2P2N2/3K4";
    EXPECT_GT(Distance(board, right, false), 1);
    EXPECT_EQ(Distance(board, right, true), 0);
    // Shifted up: the king on the eighth rank is pushed off and costs one.
    EXPECT_EQ(Distance("Kc1 ke8 pf6", "8/8/5p2/8/8/8/8/2K5", true), 1);
}

TEST(PositionSimilarity, ShiftsAndDecoding) {
    int lost = 0;
    EXPECT_EQ(ShiftPlacementRight("p6P/8/7p/K7/8/8/8/8", lost), "1p6/8/8/1K6/8/8/8/8");
    EXPECT_EQ(lost, 2);
    EXPECT_EQ(ShiftPlacementLeft("p6P/8/7p/K7/8/8/8/8", lost), "6P1/8/6p1/8/8/8/8/8");
    EXPECT_EQ(lost, 2);
    EXPECT_EQ(ShiftPlacementUp("k7/8/8/8/8/8/8/K7", lost), "8/8/8/8/8/8/K7/8");
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(ShiftPlacementDown("k7/8/8/8/8/8/8/K7", lost), "8/k7/8/8/8/8/8/8");
    EXPECT_EQ(lost, 1);

    uint8_t rank[8];
    EXPECT_EQ(DecodeFenRank("2Kp/x", 0, rank), 4u);
    EXPECT_EQ(rank[2], WK);
    EXPECT_EQ(rank[3], BP);
    EXPECT_EQ(rank[7], 0);
    // Overlong and short texts stay within the text and the rank.
    EXPECT_EQ(DecodeFenRank("9pppp/k", 0, rank), 6u);
    EXPECT_EQ(DecodeFenRank("pppppppppp", 0, rank), 10u);
    EXPECT_EQ(rank[7], BP);
    EXPECT_LE(Distance("Kc1 ke8", "", true), 2);
    EXPECT_LE(Distance("Kc1 ke8", "kkkkkkkkkkkkkkkkkkkk/99/x", true), 255);
}

}  // namespace problems_position_similarity_test
