// The entry tests of the forced-mate run: the one-move-threat mode's fit, the
// nearly shut-in black heavy pieces, and the small mate search in the
// ordering's order.
#include <gtest/gtest.h>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "problems/solving_control.h"
#include "search/analysers/forced_mate/forced_mate_entry.h"
#include "support/board_builder.h"
#include "support/node_snapshot.h"
#include "support/search_fixture.h"

namespace search_analysers_forced_mate_forced_mate_entry_test {

namespace {

TEST(SuitsForcedMateThreatMode, KingOffTheEdgeFewFlightsAndMaterialBehind) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Qd1 Rf1 ke5 qa8 ra7 pe4");
    b.m_nPlies = 21;
    EXPECT_TRUE(SuitsForcedMateThreatMode(b, 14, 15, 2));
    EXPECT_FALSE(SuitsForcedMateThreatMode(b, 16, 15, 2)); // White's material above Black's
    EXPECT_FALSE(SuitsForcedMateThreatMode(b, 14, 15, 4)); // too many flights
    PlacePieces(b, "Ka1 Qd1 Rf1 ke8 qa8 ra7");
    EXPECT_FALSE(SuitsForcedMateThreatMode(b, 14, 15, 0)); // king on the edge
    PlacePieces(b, "Ka1 Qd1 ke5 qa8 ra7");
    EXPECT_FALSE(SuitsForcedMateThreatMode(b, 9, 15, 0)); // one officer, no pawn near the king
    PlacePieces(b, "Ka1 Qd1 Pd4 ke5 qa8 ra7");
    EXPECT_TRUE(SuitsForcedMateThreatMode(b, 10, 15, 0));
}

TEST(IsBlackRookHemmedIn, NeedsABlackOfficerBesideAndOneSafeDirection) {
    TStandaloneBoard b;
    // The rook on a8: b8 held by its own knight, a7 free but a6 and below covered by the white rook.
    PlacePieces(b, "Kh1 Rb1 ka1 ra8 nb8 pa7");
    b.m_nPlies = 21;
    EXPECT_FALSE(IsBlackRookHemmedIn(b, Sq("a8"))); // no safe step at all
    PlacePieces(b, "Kh1 Rc1 kh8 ra8 nb7");
    b.m_nPlies = 21;
    EXPECT_FALSE(IsBlackRookHemmedIn(b, Sq("a8"))); // the a-file and b8 are open: two directions
    PlacePieces(b, "Kh1 Rb1 kh8 ra8 ");
    b.m_nPlies = 21;
    EXPECT_FALSE(IsBlackRookHemmedIn(b, Sq("a8"))); // no black officer beside
    PlacePieces(b, "Kh1 Rb1 kh8 ra8 na7");
    b.m_nPlies = 21;
    EXPECT_TRUE(IsBlackRookHemmedIn(b, Sq("a8"))); // only along the eighth rank (b8 is covered, c8 free)
    PlacePieces(b, "Kh1 kh8 ra8 nb8 pb7 pa6");
    b.m_nPlies = 21;
    EXPECT_FALSE(IsBlackRookHemmedIn(b, Sq("a8"))); // a7 is safe but a dead end: no way out at all
}

TEST(HasHemmedInBlackHeavyPiece, QueenWithOneSafeDirectionAndNoWhiteQueenBeside) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 kh8 ra1");
    EXPECT_FALSE(HasHemmedInBlackHeavyPiece(b)); // a free rook, no officer beside it
    PlacePieces(b, "Kh1 kh8 ph7");
    EXPECT_FALSE(HasHemmedInBlackHeavyPiece(b)); // no queen, no rook
    // The queen on a8 boxed by its own pawns and knight: only b8 and further along the rank.
    PlacePieces(b, "Kh1 kh8 qa8 pa7 pb7 nb6");
    b.m_nPlies = 21;
    EXPECT_TRUE(HasHemmedInBlackHeavyPiece(b));
}

TEST(FindMateWithOrderedMoves, MateInOneAtTheTopLeavesTheNodeAlone) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("6k1/5ppp/8/8/8/8/8/4R1K1 w - - 0 1", 9);
    const TNodeSnapshot snapshot(root);
    EXPECT_EQ(FindMateWithOrderedMoves(root, 5, 1), 1);
    EXPECT_EQ(snapshot.Differences(root), "");
}

TEST(FindMateWithOrderedMoves, NoMateWithoutMatingMaterial) {
    TSearchFixture f;
    // The black pawn is blocked; White has only king moves and Black always Kb8 or Ka8.
    TChessboard& root = f.SetRoot("k7/p7/P7/8/8/8/8/4K3 w - - 0 1", 5);
    const TNodeSnapshot snapshot(root);
    EXPECT_EQ(FindMateWithOrderedMoves(root, 2, 1), 0);
    EXPECT_EQ(snapshot.Differences(root), "");
}

// A stop heard while the probe searches cuts it short, and a probe cut short
// found nothing: it must never read as a mate.
TEST(FindMateWithOrderedMoves, StopReadsAsNoMate) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/7R w - - 0 1", 5);
    EXPECT_EQ(FindMateWithOrderedMoves(root, 2, 1), 1); // Kb6 and Rh8
    StoreSolvingState(&f.problem, 3, -1);
    const TNodeSnapshot snapshot(root);
    EXPECT_EQ(FindMateWithOrderedMoves(root, 2, 1), 0);
    EXPECT_EQ(snapshot.Differences(root), "");
    // A stop aimed at another thread is not this probe's.
    StoreSolvingState(&f.problem, 3, 5);
    EXPECT_EQ(FindMateWithOrderedMoves(root, 2, 1), 1);
}

} // namespace

}  // namespace search_analysers_forced_mate_forced_mate_entry_test
