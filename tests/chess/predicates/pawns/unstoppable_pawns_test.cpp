#include <gtest/gtest.h>

#include <string>

#include "chess/board/search_data.h"
#include "chess/predicates/mobility/black_mobility_tests.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/movegen/make_move.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"

namespace chess_predicates_pawns_unstoppable_pawns_test {

namespace {

TEST(IsWhitePawnUnstoppable, KingNearOrOfficersThatCover) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Pd7 kf8"); // two files away on the eighth rank
    EXPECT_FALSE(IsWhitePawnUnstoppable(b, Sq("d7")));
    PlacePieces(b, "Ka1 Pd7 Pg7 kh1"); // no black officer, king far: both
    EXPECT_TRUE(HasUnstoppableWhitePawn(b));
    EXPECT_TRUE(IsWhitePawnUnstoppable(b, Sq("d7")));
    PlacePieces(b, "Ka1 Pd7 kh1 rh8"); // the rook covers d8
    EXPECT_FALSE(HasUnstoppableWhitePawn(b));
}

// A seventh-rank pawn promotes safely onto a square away from the black king
// that Black does not attack once the pawn has left: a promoted queen elsewhere
// on the board, or White's cover of a square next to the king, is no such promotion.
TEST(HasSafeWhitePromotion, PromotionSquareAwayFromTheKingAndUnattacked) {
    struct Case {
        const char* pieces;
        bool safe;
    } cases[] = {
        {"Ka1 Pb7 kh7", true},          // b8 free and far from the king
        {"Ka2 Pb7 kh7 rb1", false},     // the rook sees b8 once the pawn has left b7
        {"Ka1 Pb7 kh7 nc6", false},     // the knight covers b8
        {"Ka1 Pb7 ra8 nb8 kh7", true},  // b8 blocked, but the capture on a8 is free
        {"Ra8 Ka1 Pg7 kh7", false},     // g8 touches the king, though the rook covers it
        {"Ka1 Qd1 kh8", false},         // a queen without a pawn on the seventh rank
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        b.m_nFlags114 |= F114_WHITE_QUEEN_PROMOTED;
        EXPECT_EQ(HasSafeWhitePromotion(b), c.safe) << c.pieces;
    }
}

TEST(BlackPawnCounts, AheadAndAdvanced) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 kh8 pd5 pc4 pe6 pb2 pg3");
    EXPECT_EQ(CountBlackPawnsAhead(b, 3, 1), 3); // d5 on the file; c4 and e6 beside it from rank 3 on
    EXPECT_EQ(CountBlackPawnsAhead(b, 3, 2), 2); // c4 stands on the next rank: beside, not yet counted
    EXPECT_TRUE(IsBlackPawnAheadInZone(b, 6, 1));
    EXPECT_FALSE(IsBlackPawnAheadInZone(b, 0, 5));
    EXPECT_EQ(CountAdvancedBlackPawns(b, false), 1); // b2
    EXPECT_EQ(CountAdvancedBlackPawns(b, true), 2);  // and g3
}

TEST(CanBlackPawnMoveFrom, PinnedOnADiagonalTakesAlongItOnly) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ke5 pd4");
    EXPECT_TRUE(CanBlackPawnMoveFrom(b, Sq("d4")));
    PlacePieces(b, "Kh1 Bb2 ke5 pd4"); // pinned: the push would leave the diagonal
    EXPECT_FALSE(CanBlackPawnMoveFrom(b, Sq("d4")));
    PlacePieces(b, "Kh1 Bc3 ke5 pd4"); // dxc3 stays on it
    EXPECT_TRUE(CanBlackPawnMoveFrom(b, Sq("d4")));
    EXPECT_TRUE(CanBlackPawnCaptureFrom(b, Sq("d4")));
}

TEST(CanBlackPawnMoveFrom, EnPassantOnlyAfterTheDoubleStep) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/4p3/4N3/3P4/4K3 w - - 0 1", 11); // the knight closes e3
    EXPECT_TRUE(CanBlackPawnMoveFrom(PlayByHand(root, "d2-d4"), Sq("e4")));
    SetRootFromFEN(root, "4k3/8/8/8/4p3/3PN3/8/4K3 w - - 0 1", 11);
    EXPECT_FALSE(CanBlackPawnMoveFrom(PlayByHand(root, "d3-d4"), Sq("e4")));
}

TEST(CanBlackPawnCoverSquare, SingleAndDoubleSteps) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 kh8 pc6 pf7");
    EXPECT_TRUE(CanBlackPawnCoverSquare(b, Sq("d4"))); // c6-c5
    EXPECT_TRUE(CanBlackPawnCoverSquare(b, Sq("e4"))); // f7-f5
    EXPECT_FALSE(CanBlackPawnCoverSquare(b, Sq("h4")));
}

TEST(CanBlackPromoteWithThreat, SinglePromotionDecides) {
    TStandaloneBoard b;
    // The pawn b2 can only push; b1 is guarded by the rook h1 alone and by no black man.
    PlacePieces(b, "Ka3 Rh1 pb2 kh7");
    EXPECT_TRUE(CanBlackPromoteWithThreat(b, Sq("h1")));
    PlacePieces(b, "Ka3 Rh1 Rb8 pb2 kh7"); // the rook b8 covers b1 as well
    EXPECT_FALSE(CanBlackPromoteWithThreat(b, Sq("h1")));
}

} // namespace

namespace {

TEST(PawnRaces, SeventhRankPromotesWhateverTheMaterial) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Pb7 ka5 qd1 rd2");
    b.m_nPlies = b.m_nRootPlies = 9;
    EXPECT_TRUE(CanWhitePawnPromoteSafely(b, Sq("b7")));
    // b8 attacked by the rook d8: no longer at once, and Black's pieces stop the race.
    PlacePieces(b, "Kh1 Pb7 ka5 qd1 rd8");
    EXPECT_FALSE(CanWhitePawnPromoteSafely(b, Sq("b7")));
}

TEST(PawnRaces, PromoteInTimeCountsWhitesMoves) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Pa5 kh8");
    b.m_nPlies = 5; // three White moves: from rank 5 (index 4) 7 - 4 = 3
    EXPECT_TRUE(CanWhitePawnPromoteInTime(b));
    PlacePieces(b, "Kh1 Pa4 kh8");
    b.m_nPlies = 5;
    EXPECT_FALSE(CanWhitePawnPromoteInTime(b));
}

TEST(PawnRaces, PathReachAndMobileBlackPawns) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Pc2 kh8 Nd3 pc5");
    EXPECT_FALSE(CanWhitePawnPathReach(b, 2, 1, Sq("d2"))); // the pawn's own rank
    EXPECT_FALSE(CanWhitePawnPathReach(b, 2, 1, Sq("c3"))); // no push onto the start while the pawn holds it
    EXPECT_TRUE(CanWhitePawnPathReach(b, 2, 1, Sq("c2")));  // the start itself
    EXPECT_TRUE(CanWhitePawnPathReach(b, 2, 1, Sq("c6")));  // past the black pawn c5
    EXPECT_TRUE(CanWhitePawnPathReach(b, 2, 1, Sq("d3")));  // one rank up, a file aside
    EXPECT_TRUE(CanWhitePawnPathReach(b, 2, 1, Sq("e4")));  // on through the white piece on d3
    EXPECT_FALSE(CanWhitePawnPathReach(b, 2, 1, Sq("f4")));
    PlacePieces(b, "Kh1 kh8 pa5 pb5 Pb4 pc6 Bc5");
    // a5 pushes (or takes b4); b5 and c6 are blocked with nothing to take.
    EXPECT_EQ(CountOtherMobileBlackPawns(b, Sq("h1")), 1);
    EXPECT_EQ(CountOtherMobileBlackPawns(b, Sq("a5")), 0);
}

// The race estimate of the special-heuristics test tolerates one free black
// officer where the safe-promotion test tolerates none; elsewhere they agree.
TEST(CanWhitePawnPromoteSafely, AListedKnightBoxedInByItsPawnsIsNoDefender) {
    // The g8 knight, the only black officer, stands on the blocked-figure
    // list with every jump held by its own pawns; the black king is behind
    // the b5 pawn, which is three steps from promotion with three moves left.
    TStandaloneBoard root;
    SetRootFromFEN(root, "6n1/4p3/5p1p/1P6/8/7k/8/K7 w - - 0 1", 7);
    TSearchData& sd = *root.m_pSearchData;
    sd.m_nUnblockFigures = 1;
    sd.m_aUnblockSquares[0] = sd.m_aUnblockOrigins[0] = uint8_t(Sq("g8"));
    sd.m_nInactiveKnights = 1;
    TChessboard& after = PlayByHand(PlayByHand(root, "a1-a2"), "h3-h2");
    EXPECT_TRUE(CanWhitePawnPromoteSafely(after, Sq("b5")));
}

TEST(CanWhitePawnPromoteSafely, OneFreeOfficerStopsTheRace) {
    struct Case {
        const char* fen;
        const char* pawn;
        int plies;
        bool safe;
    };
    const Case cases[] = {
        {"7k/2P5/8/8/8/8/7q/K7 w - - 0 1", "c7", 5, true},    // the free promotion square
        {"2r4k/2P5/8/8/8/8/8/K7 w - - 0 1", "c7", 5, false}, // blocked, a rook behind
        {"8/8/7K/2P5/8/8/4k3/8 w - - 0 1", "c5", 9, true},    // a pure race
        {"r7/8/7K/2P5/8/8/4k3/8 w - - 0 1", "c5", 9, false},  // one free rook, the king behind
        {"7k/8/8/2P5/8/8/8/Kb6 w - - 0 1", "c5", 9, false},  // a bishop and the king in front
    };
    for (const Case& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, c.plies);
        EXPECT_EQ(CanWhitePawnPromoteSafely(root, Sq(c.pawn)), c.safe) << c.fen;
    }
}

} // namespace

}  // namespace chess_predicates_pawns_unstoppable_pawns_test
