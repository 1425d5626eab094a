// The board tests of the pawn-race and black-pawn rules: the stalemating
// blockade in front of a black pawn, the white man giving check, and White's
// hold on the squares below a black pawn.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "search/ordering/endgame/endgame_pawn_race_rules.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"
#include "search/analysers/kings/king_zone_patterns.h"

namespace search_ordering_endgame_endgame_pawn_race_board_tests_test {

namespace {

// The black king on a1 has a2 and b2 taken by the white king on b3 and b1 by
// the knight on d2: a white man arriving on h1 in front of the pawn on h2
// stalemates Black.
TEST(EndgamePawnRaceBoardTests, WouldBlockStalemate) {
    struct Case {
        const char* what;
        const char* pieces;
        std::vector<const char*> movers;
        bool expected;
    } cases[] = {
        {"knight blocks, no flight", "Kb3 Nd2 Ng3 ka1 ph2", {"g3"}, true},
        {"b1 is free", "Kb3 Ng3 ka1 ph2", {"g3"}, false},
        {"Black keeps a knight", "Kb3 Nd2 Ng3 ka1 ph2 nh8", {"g3"}, false},
        {"square in front taken", "Kb3 Nd2 Ng3 Bh1 ka1 ph2", {"g3"}, false},
        {"another pawn can step", "Kb3 Nd2 Ng3 ka1 ph2 pe5", {"g3"}, false},
        {"another pawn is blocked", "Kb3 Nd2 Ng3 ka1 ph2 pe5 Pe4", {"g3"}, true},
        {"another pawn can take a second man", "Kb3 Nd2 Ng3 Nf4 ka1 ph2 pe5 Pe4", {"g3"}, false},
        // The man that goes to h1 no longer stands where the pawn could take it,
        // unless more than one man is listed.
        {"the mover stood diagonally in front", "Kb3 Nd2 Nf4 ka1 ph2 pe5 Pe4", {"f4"}, true},
        {"two men listed", "Kb3 Nd2 Nf4 ka1 ph2 pe5 Pe4", {"f4", "d2"}, false},
        // The mover frees the other pawn by walking away from in front of it.
        {"the mover blocked the other pawn", "Kb3 Nd2 Ne4 ka1 ph2 pe5", {"e4"}, false},
        // The white king itself steps in front: from h1 it takes g1 and g2.
        {"the king blocks", "Ka8 Re8 Nd3 kf1 ph2", {"a8"}, true},
    };
    for (const Case& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        const TChessboard before = b;
        std::vector<uint8_t> movers;
        for (const char* s : c.movers)
            movers.push_back(uint8_t(Sq(s)));
        EXPECT_EQ(WouldBlockStalemate(b, 7, 1, movers.data(), int(movers.size())), c.expected) << c.what;
        EXPECT_EQ(std::memcmp(&b, &before, sizeof b), 0) << c.what << ": the board is put back";
        if (movers.size() == 1) {
            EXPECT_EQ(WouldBlockStalemateBy(b, 7, 1, movers[0]), c.expected) << c.what;
        }
    }
    TChessboard b = BoardWithPieces("Kb3 Nd2 Ng3 ka1 ph2");
    EXPECT_FALSE(WouldBlockStalemateBy(b, 7, 1, 200)) << "a square off the board";
}

TEST(EndgamePawnRaceBoardTests, FindWhiteChecker) {
    struct Case {
        const char* pieces;
        const char* checker; // "" none
    } cases[] = {
        {"Ka1 ke5 Pd4", "d4"},   {"Ka1 ke5 Pf4", "f4"},   {"Ka1 ke5 Bh8", "h8"}, {"Ka1 ke5 Bh8 pg7", ""},
        {"Ka1 ke5 Re1", "e1"},   {"Ka1 ke5 Be1", ""},     {"Ka1 ke5 Qb8", "b8"}, {"Ka1 ke5 Nf3", "f3"},
        {"Ka1 ke5 Rh5 ng5", ""}, {"Ka1 ke5 Pe4 Nc3", ""}, {"Ka1 ke5 Rd4", ""},   {"Ka1 ke5 Qe8", "e8"},
    };
    for (const Case& c : cases) {
        const TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(FindWhiteChecker(b), *c.checker ? Sq(c.checker) : 255) << c.pieces;
    }
}

TEST(EndgamePawnRaceBoardTests, FindCheckingWhitePiece) {
    TChessboard b = BoardWithPieces("Ka1 ke5 Re1");
    EXPECT_EQ(FindCheckingWhitePiece(b), 255) << "not in check";
    b.m_chBlackCheck = int8_t(Sq("e1"));
    EXPECT_EQ(FindCheckingWhitePiece(b), Sq("e1"));
    b.m_chBlackCheck = 64; // no parent: the board is searched
    EXPECT_EQ(FindCheckingWhitePiece(b), Sq("e1"));

    // A discovered double check: the knight that moved, not the rook that the
    // board search meets first.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("4k3/8/8/8/4N3/8/8/K3R3 w - - 0 1", 9);
    TChessboard& child = f.Play(root, "e4d6");
    ASSERT_EQ(child.m_chBlackCheck, 64);
    EXPECT_EQ(FindCheckingWhitePiece(child), Sq("d6"));
    EXPECT_EQ(FindWhiteChecker(child), Sq("e1"));
}

// The rook on c8 reaches c1 only past the black pawn on c2.
TEST(EndgamePawnRaceBoardTests, WhiteHoldBelowThePawn) {
    TChessboard b = BoardWithPieces("Ka1 kh8 Rc8 pc2");
    const TChessboard before = b;
    EXPECT_TRUE(DoesWhiteAttackRegionWithout(b, 2, 2, 0, Sq("c2")));
    EXPECT_FALSE(DoesWhiteAttackRegionWithout(b, 2, 2, 0, 255));
    EXPECT_TRUE(DoesWhiteControlRegionSquareWithout(b, 2, 2, 0, Sq("c2")));
    EXPECT_FALSE(DoesWhiteControlRegionSquareWithout(b, 2, 2, 0, 255));
    EXPECT_FALSE(DoesWhiteAttackRegionWithout(b, 5, 5, 1, Sq("c2"))) << "nothing on the f-file";
    EXPECT_EQ(std::memcmp(&b, &before, sizeof b), 0);

    // Black guards c1 with its knight: the region test wants a square Black
    // does not attack, the path test does not.
    TChessboard guarded = BoardWithPieces("Ka1 kh8 Rc8 pc2 ne2");
    EXPECT_TRUE(DoesWhiteAttackRegionWithout(guarded, 2, 2, 0, Sq("c2")));
    EXPECT_FALSE(DoesWhiteControlRegionSquareWithout(guarded, 2, 2, 0, Sq("c2")));
}

TEST(EndgamePawnRaceBoardTests, SquareBelowNeedsTwoAttackersByTheBlackKing) {
    struct Case {
        const char* pieces;
        bool expected;
    } cases[] = {
        // The rook alone holds c1, which the black king on d2 also touches.
        {"Kh1 kd2 Rc8", false},
        // A second attacker (the bishop on a3) makes it White's.
        {"Kh1 kd2 Rc8 Ba3", true},
        // With the white king next to c1 as well one attacker is enough.
        {"Kb2 kd1 Rc8", true},
        // Away from the black king one attacker is enough.
        {"Kh1 kh8 Rc8", true},
        // A black piece covering c1 takes it out.
        {"Kh1 kh8 Rc8 na2", false},
        // The rook on c8 stands behind the one on c7: an x-ray attacker counts
        // as the second one beside the direct one.
        {"Kh1 kd2 Rc7 Rc8", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DoesWhiteControlRegionSquare(BoardWithPieces(c.pieces), 2, 2, 0), c.expected) << c.pieces;
}

} // namespace

}  // namespace search_ordering_endgame_endgame_pawn_race_board_tests_test
