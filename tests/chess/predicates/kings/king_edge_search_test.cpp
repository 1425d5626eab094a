// The search that asks whether White keeps the black king on the edge.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "chess/predicates/kings/king_edge_search.h"
#include "support/board_builder.h"

namespace chess_predicates_kings_king_edge_search_test {

namespace {

TChessboard& FromFen(TStandaloneBoard& b, const char* fen, int plies) {
    bool castling = false, enPassant = false;
    EXPECT_TRUE(SetFromFEN(b, fen, castling, enPassant));
    b.m_nPlies = uint8_t(plies);
    return b;
}

TEST(CanWhiteHoldKingOnEdge, AKingOnTheEdgeWithWhiteToMove) {
    TStandaloneBoard b;
    FromFen(b, "k7/8/8/8/8/8/8/K7 w - - 0 1", 5);
    EXPECT_TRUE(CanWhiteHoldKingOnEdge(b, 2, 0));
    // With the kings required two apart, bare kings far from each other fail.
    EXPECT_FALSE(CanWhiteHoldKingOnEdge(b, 2, 1));
    FromFen(b, "k7/8/1K6/8/8/8/8/8 w - - 0 1", 5);
    EXPECT_TRUE(CanWhiteHoldKingOnEdge(b, 2, 1));
}

TEST(CanWhiteHoldKingOnEdge, AQueenCheckAgainstABareKing) {
    TStandaloneBoard b;
    FromFen(b, "8/8/8/3k4/8/8/8/KQ6 w - - 0 1", 7);
    const TChessboard before = b;
    EXPECT_TRUE(CanWhiteHoldKingOnEdge(b, 1, 0));
    EXPECT_EQ(std::memcmp(&before, static_cast<TChessboard*>(&b), sizeof(TChessboard)), 0);
    // Without any white piece that can check there is nothing to do.
    FromFen(b, "8/8/8/3k4/8/8/8/K7 w - - 0 1", 7);
    EXPECT_FALSE(CanWhiteHoldKingOnEdge(b, 2, 0));
}

TEST(CanWhiteHoldKingOnEdge, BlackToMoveWithAFreeMoveFails) {
    TStandaloneBoard b;
    FromFen(b, "k7/8/8/8/8/8/8/K7 b - - 0 1", 6);
    EXPECT_FALSE(CanWhiteHoldKingOnEdge(b, 2, 0));
}

TEST(HoldKingOnEdgeAfterCheck, NoReplyAnswersWhetherBlackIsInCheck) {
    TStandaloneBoard b;
    // Mate: no reply, Black in check; a mate given with White's last move
    // holds the king as well as one given earlier.
    for (int plies : {6, 0}) {
        FromFen(b, "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", plies);
        b.m_chBlackCheck = int8_t(Sq("b7"));
        EXPECT_TRUE(HoldKingOnEdgeAfterCheck(b, 1, 0)) << plies;
    }
    // Stalemate: no reply, no check.
    FromFen(b, "k7/P7/1K6/8/8/8/8/8 b - - 0 1", 6);
    EXPECT_FALSE(HoldKingOnEdgeAfterCheck(b, 1, 0));
}

TEST(HoldKingOnEdgeAfterCheck, ALegalReplyAfterWhitesLastPlyIsNotHeld) {
    TStandaloneBoard b;
    // The king escapes to b8 and White has no ply left to answer it.
    FromFen(b, "k7/8/1K6/8/8/8/8/Q7 b - - 0 1", 0);
    b.m_chBlackCheck = int8_t(Sq("a1"));
    EXPECT_FALSE(HoldKingOnEdgeAfterCheck(b, 1, 0));
}

} // namespace

}  // namespace chess_predicates_kings_king_edge_search_test
