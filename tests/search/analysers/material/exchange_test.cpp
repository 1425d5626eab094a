// The exchange on one square over the attacker lists, and the black capture
// tests by kind.
#include <gtest/gtest.h>

#include "chess/board/finders.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/material/exchange.h"
#include "support/board_builder.h"

namespace search_analysers_material_exchange_test {

namespace {

TExchangeLists ListsOf(TChessboard& b, int square) {
    TExchangeLists lists{};
    lists.m_pBoard = &b;
    lists.m_nWhiteAttackers =
        ListWhiteAttackersOfSquare2(b, FileOf(square), RankOf(square), lists.m_aWhiteAttackers);
    lists.m_nBlackAttackers =
        FindBlackAttackersOfSquare(b, FileOf(square), RankOf(square), lists.m_aBlackAttackers);
    return lists;
}

TEST(Exchange, PawnTakesTheQueenAndTheKnightTakesBack) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Qd4 Nf3 ka8 pe5");
    TExchangeLists lists = ListsOf(b, Sq("d4"));
    const uint8_t capturer = GetLeastValuablePiece(lists);
    EXPECT_EQ(capturer, 1);
    const uint8_t gain = GetExchangeGain(lists, capturer);
    EXPECT_EQ(gain, 1);
    EXPECT_EQ(9 - gain, 8); // what Black nets
}

TEST(Exchange, RookBehindTheQueenTakesOver) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Rd1 ka8 qd6 rd8");
    TExchangeLists lists = ListsOf(b, Sq("d4"));
    ASSERT_EQ(lists.m_nBlackAttackers, 2);
    EXPECT_EQ(lists.m_aBlackAttackers[1], Sq("d8") + FOUND_XRAY);
    EXPECT_EQ(GetLeastValuablePiece(lists), 9);
    ASSERT_EQ(lists.m_nBlackAttackers, 1);
    EXPECT_EQ(lists.m_aBlackAttackers[0], Sq("d8"));
    EXPECT_EQ(GetLeastValuablePiece(lists), 5);
}

TEST(Exchange, TheKingTakesOnlyAnUndefendedPiece) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Rc3 Nd1 kd4");
    TExchangeLists lists = ListsOf(b, Sq("c3"));
    EXPECT_EQ(GetLeastValuablePiece(lists), 0);
    EXPECT_EQ(lists.m_nBlackAttackers, 1);
}

TEST(Exchange, CaptureTestsByKind) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 kh8 qb2 Pd4");
    EXPECT_FALSE(CanBlackBishopTakeOn(b, 3, 3));
    EXPECT_TRUE(CanBlackQueenTakeOn(b, 3, 3));
    // The knight on e6 is pinned by the rook on e1; the one on b5 takes.
    PlacePieces(b, "Kh1 Re1 ke8 ne6 Pd4");
    EXPECT_FALSE(CanBlackKnightTakeOn(b, 3, 3));
    b.m_aBoard[Sq("b5")] = BN;
    ++b.m_aPieceCounts[CNT_BN];
    EXPECT_TRUE(CanBlackKnightTakeOn(b, 3, 3));
    PlacePieces(b, "Kh1 ka8 rh4 Pd4");
    EXPECT_TRUE(CanBlackRookTakeOn(b, 3, 3));
}

} // namespace

}  // namespace search_analysers_material_exchange_test
