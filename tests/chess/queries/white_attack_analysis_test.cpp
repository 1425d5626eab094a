#include <gtest/gtest.h>

#include <string>

#include "chess/board/search_data.h"
#include "chess/queries/white_attack_analysis.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace {

// White to move; the answer for the target square, with the node unchanged.
int Analyse(TChessboard& b, const char* target) {
    TNodeSnapshot before(b);
    const int answer = AnalyseWhiteAttackOnSquare(b, FileOf(Sq(target)), RankOf(Sq(target)));
    EXPECT_EQ(before.Differences(b), "") << target;
    return answer;
}

int AnalysePieces(const std::string& pieces, const char* target) {
    TStandaloneBoard b;
    PlacePieces(b, pieces);
    b.m_nPlies = b.m_nRootPlies = 9;
    return Analyse(b, target);
}

TEST(AnalyseWhiteAttackOnSquare, EachKindOfMoveBringsAPieceToBear) {
    EXPECT_EQ(AnalysePieces("Kh8 Ra1 ke5", "c3"), 1); // through c1 (or a3)
    EXPECT_EQ(AnalysePieces("Kh8 Pb2 ka8", "c4"), 1); // b2-b3
    EXPECT_EQ(AnalysePieces("Kh8 Pb2 pb3 ka8", "c4"), 0);
    EXPECT_EQ(AnalysePieces("Kh8 Pb2 ke8", "a5"), 1);     // b2-b4
    EXPECT_EQ(AnalysePieces("Kh1 Pg7 ka1", "c8"), 1);     // g8 = Q along the last rank
    EXPECT_EQ(AnalysePieces("Kh1 Pg7 nf8 ka1", "c8"), 1); // g8 still free
    EXPECT_EQ(AnalysePieces("Kh1 Pg7 nd8 ka1", "c8"), 0); // d8 closes the rank
}

TEST(AnalyseWhiteAttackOnSquare, LoneDistantKingAndPinnedKnight) {
    EXPECT_EQ(AnalysePieces("Kh8 ka1", "c3"), 0);
    EXPECT_EQ(AnalysePieces("Ka1 Nc3 ka8", "e3"), 1);     // Nc3-d5 (or -d1, -b5): a jump away from e3
    EXPECT_EQ(AnalysePieces("Ka1 Nc3 qe5 ka8", "e3"), 0); // pinned on the long diagonal
}

TEST(AnalyseWhiteAttackOnSquare, RookTakesTheOnePieceInItsWay) {
    EXPECT_EQ(AnalysePieces("Kh8 Rc1 pc2 ka8", "c5"), 1);
    EXPECT_EQ(AnalysePieces("Kh8 Rc1 Bc2 ka8", "c5"), 1); // the bishop steps off the file
    EXPECT_EQ(AnalysePieces("Kh8 Rc1 pc2 pc3 ka8", "c5"), 0);
}

TEST(AnalyseWhiteAttackOnSquare, BishopUncoversTheRookBehindIt) {
    EXPECT_EQ(AnalysePieces("Kh8 Ra4 Bc4 ka8", "e4"), 1); // on T's rank
    EXPECT_EQ(AnalysePieces("Kh8 Re1 Be3 ka8", "e6"), 1); // on T's file
}

TEST(AnalyseWhiteAttackOnSquare, KingTwoSquaresAwayNeedsAFreeCommonNeighbour) {
    EXPECT_EQ(AnalysePieces("Kc1 ka8", "e2"), 1);
    EXPECT_EQ(AnalysePieces("Kc1 rd8 ka8", "e2"), 0); // d1 and d2 both attacked by the rook
}

TEST(AnalyseWhiteAttackOnSquare, CastledRookAttacksAlongItsNewLines) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/4K2R w K - 0 1", 9);
    EXPECT_EQ(Analyse(root, "f4"), 1);
    // c1 only through castling: the king's steps to d1 and d2, and those that
    // would uncover the rook (to d2, e2, f2), are all taken by Black.
    SetRootFromFEN(root, "3rk3/8/8/8/6n1/2n5/8/4K2R w K - 0 1", 9);
    EXPECT_EQ(Analyse(root, "c1"), 1);
    // The rook that went h1-h2-h1 has lost the right.
    TChessboard& back =
        PlayByHand(PlayByHand(PlayByHand(PlayByHand(root, "h1-h2"), "e8-f8"), "h2-h1"), "f8-e8");
    EXPECT_EQ(Analyse(back, "c1"), 0);
}

} // namespace
