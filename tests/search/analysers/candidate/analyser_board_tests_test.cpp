// The analyser's square and piece tests: Black's capture on a square, the
// promotion routes and threat, stuck black pawns, minor pieces leaving the
// edge, and the figure-list look-ups.
#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/analysers/candidate/analyser_board_tests.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_snapshot.h"

namespace search_analysers_candidate_analyser_board_tests_test {

namespace {

TEST(AnalyserBoardTests, SafeFromBlack) {
    TStandaloneBoard b;
    // The white pawn has just made its double step beside a black pawn.
    PlacePieces(b, "Kh1 Pd2 kh8 pe4");
    b.m_nPlies = 5;
    TChessboard& after = PlayByHand(b, "d2-d4");
    EXPECT_FALSE(IsSquareSafeFromBlack(after, Sq("d4")));
    // The same capture would open the fourth rank to the rook on a4.
    PlacePieces(b, "Kh1 Pd2 Ra4 kh4 pe4");
    b.m_nPlies = 5;
    TChessboard& pinned = PlayByHand(b, "d2-d4");
    EXPECT_TRUE(IsSquareSafeFromBlack(pinned, Sq("d4")));
    // In double check only the king takes: next to it exactly when White does not cover
    // the square with the king lifted.
    PlacePieces(b, "Kh1 Nd3 Re1 Rf2 ke4 rc1");
    b.m_chBlackCheck = 64;
    EXPECT_FALSE(IsSquareSafeFromBlack(b, Sq("d3")));
    EXPECT_TRUE(IsSquareSafeFromBlack(b, Sq("e1"))); // the rook on c1 may not take now
}

TEST(AnalyserBoardTests, PromotionRoutes) {
    TStandaloneBoard b;
    // The rook covers both the push square and the capture on a8.
    PlacePieces(b, "Kh1 Pb7 kh6 rd8 na8");
    EXPECT_FALSE(IsPromotionRouteSafe(b, Sq("b7"), TPromotionRoute::Push));
    EXPECT_FALSE(IsPromotionRouteSafe(b, Sq("b7"), TPromotionRoute::CaptureLeft));
    EXPECT_FALSE(IsPromotionRouteSafe(b, Sq("b7"), TPromotionRoute::CaptureRight)); // nothing to take
    // A second pawn guards b8 and Black attacks it once: the capture is safe.
    PlacePieces(b, "Kh1 Pa7 Pc7 kh6 rd8 nb8");
    EXPECT_TRUE(IsPromotionRouteSafe(b, Sq("c7"), TPromotionRoute::CaptureLeft));
    b.m_aBoard[Sq("e8")] = BR; // a second attacker behind the first
    ++b.m_aPieceCounts[CNT_BR];
    EXPECT_FALSE(IsPromotionRouteSafe(b, Sq("c7"), TPromotionRoute::CaptureLeft));
    // A free push: the threat holds.
    PlacePieces(b, "Kh1 Pg7 ka1");
    EXPECT_TRUE(IsPromotionRouteSafe(b, Sq("g7"), TPromotionRoute::Push));
    EXPECT_TRUE(HasWhitePromotionThreat(b));
    PlacePieces(b, "Kh1 Pg7 ka1 rg1");
    EXPECT_FALSE(HasWhitePromotionThreat(b));
}

TEST(AnalyserBoardTests, PawnOnTheLastRankIsNoThreat) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka1");
    // A white pawn code on the eighth rank (a board the set-up check would
    // refuse) is not read past the board's end.
    b.m_aBoard[Sq("d8")] = WP;
    EXPECT_FALSE(HasWhitePromotionThreat(b));
}

TEST(AnalyserBoardTests, StoppedBlackPawns) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Pe3 ka8 pe4");
    EXPECT_TRUE(IsStoppedBlackPawn(b, Sq("e4"), true));
    PlacePieces(b, "Kh1 Pd3 Pe3 ka8 pe4");
    EXPECT_FALSE(IsStoppedBlackPawn(b, Sq("e4"), true)); // it takes on d3 and runs
    PlacePieces(b, "Kh1 ka8 pe4");
    EXPECT_FALSE(IsStoppedBlackPawn(b, Sq("e4"), true));
    EXPECT_FALSE(IsStoppedBlackPawn(b, Sq("e5"), true)); // no pawn there
}

TEST(AnalyserBoardTests, MinorPieceLeavingTheEdge) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka8 ng8 pf6");
    b.m_nPlies = 6;
    // The knight goes to e7, which no black piece covers.
    TChessboard& uncovered = PlayByHand(b, "g8-e7");
    EXPECT_FALSE(IsMinorPieceLeavingEdge(uncovered));
    PlacePieces(b, "Kh1 ka8 ng8 rd7");
    b.m_nPlies = 6;
    TChessboard& covered = PlayByHand(b, "g8-e7");
    EXPECT_TRUE(IsMinorPieceLeavingEdge(covered));
}

TEST(AnalyserBoardTests, FigureSlots) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka8 bc8 rh8");
    TSearchData& sd = *b.m_pSearchData;
    sd.m_nUnblockFigures = 2;
    sd.m_aUnblockSquares[0] = uint8_t(Sq("c8"));
    sd.m_aUnblockSquares[1] = uint8_t(Sq("h8"));
    b.m_aFigureSquares[0] = uint8_t(Sq("c8"));
    b.m_aFigureSquares[1] = uint8_t(Sq("h8"));
    sd.m_aExtraUnblockSquares.Clear();
    sd.m_aExtraUnblockSquares.Add(uint8_t(Sq("h8")));
    EXPECT_EQ(FindFigureSlot(b, Sq("h8")), 1);
    EXPECT_EQ(FindFigureSlot(b, Sq("a1")), 255);
    EXPECT_TRUE(IsExtraListedFigure(b, Sq("h8")));
    EXPECT_FALSE(IsExtraListedFigure(b, Sq("c8")));
    b.m_nHeuristics = SH_FINDFORCEDMATE;
    sd.m_nFFMMode = 4;
    EXPECT_TRUE(IsForcedMateModeAbove3(b));
    sd.m_nFFMMode = 3;
    EXPECT_FALSE(IsForcedMateModeAbove3(b));
}

} // namespace

}  // namespace search_analysers_candidate_analyser_board_tests_test
