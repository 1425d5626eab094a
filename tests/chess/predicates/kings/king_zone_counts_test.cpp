#include <gtest/gtest.h>

#include <string>

#include "chess/board/search_data.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "support/board_builder.h"

namespace chess_predicates_kings_king_zone_counts_test {

namespace {

bool HoldsCentre(const std::string& pieces) {
    TStandaloneBoard b;
    PlacePieces(b, pieces);
    return DoBlackPawnsHoldCentre(b);
}

TEST(DoBlackPawnsHoldCentre, TheFourCentreSquaresDecideFirst) {
    EXPECT_TRUE(HoldsCentre("Ka1 pc6 pf6 pd5 pe5 kh8")); // d5, e5, e4, d4
    EXPECT_FALSE(HoldsCentre("Ka1 pd6 pe6 kh8"));        // only d5 and e5
    // Two of the four still give 0 with c4, c5, f4 and f5 all held.
    EXPECT_FALSE(HoldsCentre("Ka1 pd6 pe6 pb5 pg5 kh8"));
    // Three of the four and two of the others make five.
    EXPECT_TRUE(HoldsCentre("Ka1 pc6 pf6 pd5 pg5 kh8"));
    EXPECT_FALSE(HoldsCentre("Ka1 kh8"));
}

TEST(DoBlackPawnsHoldCentre, APinnedPawnHoldsNothing) {
    EXPECT_TRUE(HoldsCentre("Ka1 pc6 pf6 pd5 pe5 ke8"));
    // The pawn e5 is pinned on the e-file: d4 and f4 are not held, five squares are not reached.
    EXPECT_FALSE(HoldsCentre("Ka1 Re1 pc6 pf6 pd5 pe5 ke8"));
}

TEST(IsBlackKingFencedByRook, RookBesideTheKingsFile) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Rf1 ke5");
    EXPECT_TRUE(IsBlackKingFencedByRook(b)); // f1 up to f6
    PlacePieces(b, "Ka1 Rf1 Pf3 ke5");
    EXPECT_FALSE(IsBlackKingFencedByRook(b));
    PlacePieces(b, "Ka1 Rf5 ke5"); // beside the king, undefended
    EXPECT_FALSE(IsBlackKingFencedByRook(b));
    PlacePieces(b, "Ka1 Rf5 Bd3 ke5"); // defended: it fences at once
    EXPECT_TRUE(IsBlackKingFencedByRook(b));
}

TEST(ClassifyRookLineToBlackKingZone, LinesIntoTheZone) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Rd5 Rf1 Rh8 ke5");
    EXPECT_EQ(ClassifyRookLineToBlackKingZone(b, Sq("d5")), 2); // beside the king on his rank
    EXPECT_EQ(ClassifyRookLineToBlackKingZone(b, Sq("f1")), 1); // up the f-file to f4
    EXPECT_EQ(ClassifyRookLineToBlackKingZone(b, Sq("h8")), 0);
    PlacePieces(b, "Ka1 Ra5 ke5"); // along the rank to d5
    EXPECT_EQ(ClassifyRookLineToBlackKingZone(b, Sq("a5")), 1);
    PlacePieces(b, "Ka1 Rh6 pg6 ke5"); // two files away, blocked on its rank
    EXPECT_EQ(ClassifyRookLineToBlackKingZone(b, Sq("h6")), 0);
}

TEST(CollectBlackDefendersOfKingZone, AppendsWithoutRepeats) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Rh1 ke5 rd1 pf5 nc4");
    SquareList23 list{};
    list.Add(uint8_t(Sq("a8")));
    const uint8_t n = CollectBlackDefendersOfKingZone(b, false, list);
    EXPECT_EQ(list[0], Sq("a8")); // the list keeps what it held
    EXPECT_TRUE(list.Contains(uint8_t(Sq("d1"))));
    EXPECT_TRUE(list.Contains(uint8_t(Sq("c4"))));
    EXPECT_FALSE(list.Contains(uint8_t(Sq("f5")))); // no pawns in this variant
    EXPECT_EQ(n, 3);
    SquareList23 withPawns{};
    CollectBlackDefendersOfKingZone(b, true, withPawns);
    EXPECT_TRUE(withPawns.Contains(uint8_t(Sq("f5"))));
}

TEST(CountBlackOfficersBeyondActiveDefenders, WrapsAsAByte) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 ke5 rd1 nc4");
    b.m_pSearchData->m_nBlockedFigures = 1;
    EXPECT_EQ(CountBlackOfficersBeyondActiveDefenders(b), 1);
    b.m_pSearchData->m_nBlockedFigures = 3;
    EXPECT_EQ(CountBlackOfficersBeyondActiveDefenders(b), 255);
}

} // namespace

}  // namespace chess_predicates_kings_king_zone_counts_test
