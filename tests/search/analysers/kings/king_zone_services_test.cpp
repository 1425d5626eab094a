// Counts and small tests around the black king that the White-move scorers
// read: the ring's defenders and attackers, a safe check among the handed-over
// moves, a pawn about to promote beside the king and a lone defending pawn.
#include <gtest/gtest.h>

#include <vector>

#include "chess/board/search_data.h"
#include "search/analysers/kings/king_zone_patterns.h"
#include "search/analysers/kings/king_zone_services.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"
#include "search/analysers/pawns/pawn_patterns.h"

namespace search_analysers_kings_king_zone_services_test {

namespace {

TEST(KingRingCounts, DefendersAndAttackersOfTheSquaresNextToTheBlackKing) {
    struct Case {
        const char* pieces;
        int defenders, attacks;
    } cases[] = {
        // g8 by the rook; g7 by king and rook; h7 by nobody.
        {"kh8 Kf6 Rg1", 3, 3},
        // The second rook stands behind the first on the g-file and counts too.
        {"kh8 Kf6 Rg1 Rg2", 5, 5},
        // Nothing reaches the ring.
        {"ke8 Ka1 Bc1", 0, 0},
        // The queen on d6 covers d7 and d8 along the file, e7 and f8 along the diagonal.
        {"ke8 Ka1 Qd6", 4, 4},
    };
    for (const Case& c : cases) {
        const TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(CountWhiteCoverOfBlackKingZone(b), c.defenders) << c.pieces;
        EXPECT_EQ(CountWhiteAttacksOnBlackKingZone(b), c.attacks) << c.pieces;
    }
}

TEST(HasFreeSeventhRankPawnNearBlackKing, PawnBesideTheKingWithItsSquareFree) {
    struct Case {
        const char* pieces;
        bool expected;
    } cases[] = {
        {"kd8 Ke1 Pc7", true},      // next file, c8 empty
        {"kd8 Ke1 Pc7 bc8", false}, // the square in front is taken
        {"kd8 Ke1 Pf7", false},     // two files away
        {"kd8 Ke1 Pc6", false},     // not on the seventh rank
        {"ka8 Ke1 Pb7 bb8", false}, {"kh7 Ke1 Pg7", true}, // the king on the seventh rank, edge file
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasFreeSeventhRankPawnNearBlackKing(BoardWithPieces(c.pieces)), c.expected) << c.pieces;
}

TEST(CanPieceReachKingZone, RookStepsBesideTheKing) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 5, 1);
    EXPECT_TRUE(CanPieceReachKingZone(root, Sq("a1"))); // Rd1 or Rf1 attacks the zone
}

} // namespace

}  // namespace search_analysers_kings_king_zone_services_test
