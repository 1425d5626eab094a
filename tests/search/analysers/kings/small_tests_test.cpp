// The small tests of a candidate move's positions: figures guarding a square,
// the pressure on the black king's zone, pinned white pieces, immediate
// promotions, Black's captures, and the losses of White's heavy pieces.
#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/captures/heavy_piece_loss.h"
#include "search/analysers/kings/small_tests.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_snapshot.h"

namespace search_analysers_kings_small_tests_test {

namespace {

TEST(IsSquareCoveredByFigure, ListedFiguresThatMayMove) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Re1 ke8 be7 nb8");
    TSearchData& sd = *b.m_pSearchData;
    sd.m_nUnblockFigures = 0;
    EXPECT_FALSE(IsSquareCoveredByFigure(b, Sq("d6")));
    sd.m_nUnblockFigures = 2;
    b.m_aFigureSquares[0] = uint8_t(Sq("e7")); // pinned by the rook
    b.m_aFigureSquares[1] = uint8_t(Sq("b8"));
    EXPECT_FALSE(IsSquareCoveredByFigure(b, Sq("d6")));
    EXPECT_TRUE(IsSquareCoveredByFigure(b, Sq("c6")));
    b.m_aFigureSquares[1] = 0xFF; // taken
    EXPECT_FALSE(IsSquareCoveredByFigure(b, Sq("c6")));
}

TEST(ScoreWhitePressureOnKingZone, TheScoreIsSigned) {
    TStandaloneBoard b;
    // Black defends its king's surroundings many times over; White has nothing there.
    PlacePieces(b, "Ka1 kh8 qg8 rg7 rh7 bf8 nf7");
    b.m_nPlies = 9;
    const TNodeSnapshot snapshot(b);
    EXPECT_LT(ScoreWhitePressureOnKingZone(b), 0);
    EXPECT_EQ(snapshot.Differences(b), "");
    PlacePieces(b, "Ka1 Qf5 Rg1 kh8");
    b.m_nPlies = 9;
    EXPECT_GT(ScoreWhitePressureOnKingZone(b), 0);
}

// The black king is no defender of its own neighbours: a bare king in the
// corner, with White's king far off and no safe white move that counts,
// scores nothing.
TEST(ScoreWhitePressureOnKingZone, TheBlackKingDefendsNothing) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 kh8");
    b.m_nPlies = 9;
    EXPECT_EQ(ScoreWhitePressureOnKingZone(b), 0);
}

TEST(ListPinnedWhitePieces, RooksBishopsKnightsButNeverTheQueen) {
    TStandaloneBoard b;
    PlacePieces(b, "Ke1 Ne2 Qd2 Rf2 kh8 re8 bb4 bh4");
    SquareList23 record{};
    record.Clear();
    ListPinnedWhitePieces(b, record);
    ASSERT_EQ(record.Count(), 2);
    EXPECT_TRUE(record.Contains(uint8_t(Sq("e2"))));
    EXPECT_TRUE(record.Contains(uint8_t(Sq("f2"))));
    ListPinnedWhitePieces(b, record); // no duplicates
    EXPECT_EQ(record.Count(), 2);
}

TEST(CanWhitePawnPromoteNow, PushOrCaptureOfABlackPiece) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Pb7 ka1 nc8");
    EXPECT_TRUE(CanWhitePawnPromoteNow(b)); // b8 is free and unguarded
    PlacePieces(b, "Kh1 Pb7 Nb8 ka1 rd8");
    EXPECT_FALSE(CanWhitePawnPromoteNow(b)); // no push, and c8/a8 hold nothing to take
    b.m_aBoard[Sq("c8")] = BN;
    ++b.m_aPieceCounts[CNT_BN];
    EXPECT_FALSE(CanWhitePawnPromoteNow(b)); // the rook takes back on c8
    PlacePieces(b, "Kh1 Pb7 Nb8 Nd6 ka1 nc8");
    EXPECT_TRUE(CanWhitePawnPromoteNow(b));
}

TEST(CanBlackCaptureOnSquare, LiftedPieceAndCheck) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Nd4 ka8 rd8 nd6");
    EXPECT_FALSE(CanBlackCaptureOnSquare(b, 3, 3, 255)); // the knight on d6 blocks the rook
    const TNodeSnapshot snapshot(b);
    EXPECT_TRUE(CanBlackCaptureOnSquare(b, 3, 3, Sq("d6")));
    EXPECT_EQ(snapshot.Differences(b), "");
    // In check from elsewhere only the king takes.
    PlacePieces(b, "Kh1 Nb7 Re1 ka8 rd8");
    b.m_chBlackCheck = int8_t(Sq("e1")); // as if checked along the rank
    EXPECT_TRUE(CanBlackCaptureOnSquare(b, 1, 6, 255));
    b.m_aBoard[Sq("c5")] = WN;
    EXPECT_FALSE(CanBlackCaptureOnSquare(b, 1, 6, 255));
    // The lifted piece may be the one on the square itself: a pawn that has
    // just made its double step is then no longer there to be taken en passant.
    PlacePieces(b, "Kh1 Pe4 ka8 pd4");
    b.m_nPlies = 8;
    b.m_LastMove = MakeMove4(Sq("e2"), Sq("e4"));
    EXPECT_TRUE(CanBlackCaptureOnSquare(b, 4, 3, 255));
    EXPECT_FALSE(CanBlackCaptureOnSquare(b, 4, 3, Sq("e4")));
    EXPECT_EQ(b.m_aBoard[Sq("e4")], WP);
}

TEST(DoesMoveLetPawnUnblockFigure, OffWithoutTheHeuristic) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka8 bc8 pd7");
    b.m_nPlies = 9;
    EXPECT_FALSE(DoesMoveLetPawnUnblockFigure(b));
}

TEST(HeavyPieceLoss, SoleQueenOrRook) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Qd4 Qa1 ka8 rd8");
    b.m_nPlies = 8;
    EXPECT_EQ(GetLossOfSoleHeavyPiece(b), 0); // two queens
    PlacePieces(b, "Kh1 Qd4 ka8 rd8");
    b.m_nPlies = 8;
    b.m_pSearchData->m_nLostPieceSquare = NO_SQUARE;
    EXPECT_EQ(GetLossOfSoleHeavyPiece(b), 9);
    EXPECT_EQ(b.m_pSearchData->m_nLostPieceSquare, Sq("d4"));
    b.m_LastMove = MakeMove4(Sq("d2"), Sq("d4")); // the queen has just moved
    EXPECT_EQ(GetLossOfSoleHeavyPiece(b), 0);
    b.m_LastMove = TMove{};
    // A pawn pinned along the diagonal it would take on does not count: the
    // defended queen is then not lost; undefended it is.
    PlacePieces(b, "Kh1 Qd4 Rd1 kf6 pe5");
    b.m_nPlies = 8;
    EXPECT_EQ(GetLossOfSoleHeavyPiece(b), 0);
    PlacePieces(b, "Kh1 Qd4 kf6 pe5");
    b.m_nPlies = 8;
    EXPECT_EQ(GetLossOfSoleHeavyPiece(b), 9);
    PlacePieces(b, "Kh1 Qd4 Rd1 ka8 pe5");
    b.m_nPlies = 8;
    EXPECT_EQ(GetLossOfSoleHeavyPiece(b), 9);
    // Without a queen, the only rook.
    PlacePieces(b, "Kh1 Rd4 ka8 pe5");
    b.m_nPlies = 8;
    EXPECT_EQ(GetLossOfSoleHeavyPiece(b), 5);
}

TEST(HeavyPieceLoss, KingCaptureOnTheEdge) {
    TStandaloneBoard b;
    // The black king takes on d1 and leaves its rook on f3 hanging to the queen.
    PlacePieces(b, "Kh8 Nd1 Qh3 ke2 rf3");
    b.m_nPlies = 8;
    EXPECT_EQ(GetLossAfterKingCapture(b, 3, 0), 5);
    EXPECT_EQ(GetLossAfterKingCapture(b, 3, 3), 0); // d4 is not on the edge
    // Along the edge the king comes from the edge: nothing.
    PlacePieces(b, "Kh8 Nd1 Qh3 ke1 rf2");
    b.m_nPlies = 8;
    EXPECT_EQ(GetLossAfterKingCapture(b, 3, 0), 0);
}

} // namespace

}  // namespace search_analysers_kings_small_tests_test
