#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "chess/predicates/forcing/queen_rook_reference.h"
#include "support/board_builder.h"

namespace chess_predicates_forcing_queen_rook_reference_test {

namespace {

class QueenRookReference : public ::testing::Test {
  protected:
    TStandaloneBoard node;
    TSearchState& ref() { return *node.m_pSearchData; }
    // The reference: Qd4 against Rh5 with pawns a7 and b6; the queen may use
    // d4, e4, f4 and g4, the rook h5, h6 and h7.
    void SetUp() override {
        PlacePieces(node, "Kb1 Qd4 kh8 rh5 pa7 pb6");
        std::memcpy(ref().m_aZugzwangReferenceBoard, node.m_aBoard, 64);
        const char* listed[7] = {"d4", "e4", "f4", "g4", "h5", "h6", "h7"};
        for (int i = 0; i < 7; ++i)
            ref().m_aZugzwangTriangle[i] = uint8_t(Sq(listed[i]));
    }
    bool Same(const char* pieces) {
        PlacePieces(node, pieces);
        return IsSameAsReferenceExceptPawns(node, ref());
    }
};

TEST_F(QueenRookReference, QueenAndRookOnTheirListedSquares) {
    EXPECT_TRUE(Same("Kb1 Qd4 kh8 rh5 pa7 pb6"));
    EXPECT_TRUE(Same("Kb1 Qf4 kh8 rh7 pa7 pb6"));
    EXPECT_FALSE(Same("Kb1 Qd5 kh8 rh5 pa7 pb6")); // d5 is not listed
    EXPECT_FALSE(Same("Kb1 Qd4 kh8 rh4 pa7 pb6")); // nor h4
    EXPECT_FALSE(Same("Kb1 Qd4 kg8 rh5 pa7 pb6")); // the king moved
    EXPECT_FALSE(Same("Kb1 kh8 rh5 pa7 pb6"));     // no white queen
}

TEST_F(QueenRookReference, BlackPawnsMayDiffer) {
    EXPECT_TRUE(Same("Kb1 Qd4 kh8 rh5 pa6 pb6")); // a7-a6
    EXPECT_TRUE(Same("Kb1 Qd4 kh8 rh5 pb6"));     // a7 taken
    // A white queen where the reference has a black pawn does not.
    EXPECT_FALSE(Same("Kb1 Qb6 kh8 rh5 pa7"));
}

TEST_F(QueenRookReference, BlackPawnOnTheReferenceQueenSquare) {
    // A black pawn where the reference has the queen counts as a pawn
    // difference; the queen stands on another listed square.
    EXPECT_TRUE(Same("Kb1 Qe4 kh8 rh5 pa7 pd4"));
}

} // namespace

}  // namespace chess_predicates_forcing_queen_rook_reference_test
