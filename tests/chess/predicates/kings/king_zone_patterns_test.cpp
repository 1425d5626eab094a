#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "chess/predicates/kings/king_zone_patterns.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace chess_predicates_kings_king_zone_patterns_test {

namespace {

TEST(GetSquareGuardInfo, KnightsAndLinePiecesNearTheKing) {
    TStandaloneBoard b;
    // The black king e5; knights three files and two ranks, three and three away.
    PlacePieces(b, "Ka1 Nb3 Nb2 nh3 ke5");
    EXPECT_EQ(GetSquareGuardInfo(b, Sq("b3")), 1);
    EXPECT_EQ(GetSquareGuardInfo(b, Sq("b2")), 0);
    EXPECT_EQ(GetSquareGuardInfo(b, Sq("h3")), 1); // either colour
    PlacePieces(b, "Ka1 Rh6 pg6 Rh4 ke5");         // rooks two files away: one blocked on its rank
    EXPECT_EQ(GetSquareGuardInfo(b, Sq("h6")), 0);
    EXPECT_EQ(GetSquareGuardInfo(b, Sq("h4")), 1);
    PlacePieces(b, "Ka1 Bh8 Ba8 pb7 ke5"); // the long diagonal is free from h8, not from a8
    EXPECT_EQ(GetSquareGuardInfo(b, Sq("h8")), 1);
    EXPECT_EQ(GetSquareGuardInfo(b, Sq("a8")), 0);
    EXPECT_EQ(GetSquareGuardInfo(b, Sq("a1")), 0); // a king never counts
}

TEST(FindBlackKingShieldLine, NothingOnTheKingsRank) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Qh1 ke5 rd4");
    TShieldLine line;
    FindBlackKingShieldLine(b, line, Sq("c5"));
    EXPECT_EQ(line.m_nMirrorSquare, 0xFF);
    EXPECT_EQ(line.m_nShieldSquare, 0xFF);
    EXPECT_EQ(line.m_nFirstQueenSquare, 0xFF);
    EXPECT_EQ(line.m_nRookSquare, 0xFF);
    EXPECT_EQ(line.m_nMarker, 0);
}

TEST(FindBlackKingShieldLine, RookOnTheDiagonalAndTheQueenSquares) {
    // The black king h8 behind its rook g7; s = f6, mirror d4, queen squares h4 and d8.
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Qa2 Pg6 kh8 rg7");
    TShieldLine line;
    FindBlackKingShieldLine(b, line, Sq("f6"));
    EXPECT_EQ(line.m_nShieldSquare, Sq("f6"));
    EXPECT_EQ(line.m_nRookSquare, Sq("g7"));
    EXPECT_EQ(line.m_nRookFileSquare, Sq("h7"));
    EXPECT_EQ(line.m_nRookRankSquare, Sq("g8"));
    // A queen on h4 leaves g8 free; on d8 it takes g8 while the pawn holds h7.
    EXPECT_EQ(line.m_nFirstQueenSquare, 0xFF);
    EXPECT_EQ(line.m_nSecondQueenSquare, Sq("d8"));
    EXPECT_EQ(line.m_nMirrorSquare, Sq("d4"));
}

TEST(TestWhiteMoveAgainstKingEscape, ThirteenPliesLeftPlaysNothing) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/8/8/4k3/8/8/R7/K7 w - - 0 1", 13);
    TChessboard& record = *NextStackRecord(root);
    record.m_aBoard[0] = 0x5A; // a marker the test would overwrite by copying the node there
    EXPECT_EQ(TestWhiteMoveAgainstKingEscape(root, Mv("a2", "a4"), Sq("e4"), Sq("e5")), 0);
    EXPECT_EQ(record.m_aBoard[0], 0x5A);
}

} // namespace

}  // namespace chess_predicates_kings_king_zone_patterns_test
