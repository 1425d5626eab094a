#include "search/analysers/forced_mate/material_grade.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace search_analysers_forced_mate_material_grade_test {

namespace {

struct GradeCase {
    const char* fen;
    int u;
    int t;
    int expected;
    const char* what;
};

TEST(GradeForcedMateByMaterial, GradesByMaterialAndKingSurroundings) {
    const GradeCase cases[] = {
        {"6k1/8/8/8/8/8/P7/Q3K3 w - - 0 1", 20, 37, 1, "t above 36 with t < 2u - 2"},
        {"6k1/8/8/8/8/8/8/B3K3 w - - 0 1", 3, 10, 2, "neither queen nor rook, no promotion"},
        {"6k1/8/8/8/8/8/8/R3K3 w - - 0 1", 5, 13, 4, "a lone rook without pawns against t >= 5u/2"},
        {"6k1/8/8/8/8/8/8/R3K3 w - - 0 1", 5, 12, 4, "t = 5u/2 still gives 4"},
        {"6k1/8/8/8/8/8/8/R3K3 w - - 0 1", 5, 11, 2, "t below 5u/2 gives 2"},
        {"6k1/8/8/8/8/8/8/RB1NK3 w - - 0 1", 11, 40, 2, "a rook with two minor pieces gives 2"},
        {"6k1/8/8/8/8/8/P7/Q3K3 w - - 0 1", 10, 25, 2, "2u < t with a queen"},
        {"6k1/8/8/8/8/8/P7/R3K3 w - - 0 1", 6, 13, 3, "2u < t without a queen"},
        {"6k1/8/8/8/8/8/P7/Q3K3 w - - 0 1", 20, 36, 1,
         "t = 36: only two white attacks around the black king"},
        {"6k1/8/8/8/8/8/P7/Q3K3 w - - 0 1", 20, 34, 0, "a queen well ahead"},
        {"6k1/8/8/8/8/8/P7/Q3K3 w - - 0 1", 10, 19, 1, "nothing decides: 1"},
    };
    for (const GradeCase& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        const TNodeSnapshot before(b);
        EXPECT_EQ(GradeForcedMateByMaterial(b, int16_t(c.u), int16_t(c.t), 0), c.expected) << c.what;
        EXPECT_EQ(before.Differences(b), "") << c.what;
    }
}

TEST(GradeForcedMateByMaterial, RookFlagGivesTwoWithoutAQueen) {
    TStandaloneBoard b;
    // Rook and pawn, t = 10 (not above 2u = 12, not above 2u - 2 = 10).
    SetRootFromFEN(b, "6k1/8/8/8/8/8/P7/R3K3 w - - 0 1", 9);
    EXPECT_EQ(GradeForcedMateByMaterial(b, 6, 10, 1), 2);
    EXPECT_EQ(GradeForcedMateByMaterial(b, 6, 10, 0), 1);
}

TEST(DefenderApproach, FirstSquareOnTheWayByKind) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "3n2k1/4p3/8/8/8/8/8/RN2K2B w - - 0 1", 9);
    struct Case {
        const char* from;
        const char* to;
        int expected;
    } const cases[] = {
        {"e1", "g3", Sq("f2")},  // king: one step
        {"a1", "c1", Sq("b1")},  // rook: the blocker next to the target's file
        {"a1", "a4", Sq("a4")},  // rook along its file
        {"a1", "d5", NO_SQUARE}, // rook: neither line within one
        {"h1", "b7", Sq("c6")},  // bishop: first square next to the target
        {"b1", "d4", Sq("d2")},  // knight: two files first
        {"b1", "d5", NO_SQUARE}, // knight: four ranks away
        {"e7", "d5", Sq("d6")},  // black pawn towards another file
        {"e7", "e6", Sq("d6")},  // black pawn on its own file
        {"e7", "e3", NO_SQUARE}, // black pawn: too far
        {"d8", "d8", Sq("d7")},  // knight at its target: one rank in
        {"b1", "b1", Sq("b2")},  // the same on the first rank
        {"c3", "c4", NO_SQUARE}, // an empty square
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDefenderApproachSquare(b, Sq(c.from), Sq(c.to)), c.expected) << c.from << "-" << c.to;
    EXPECT_EQ(GetDefenderApproachSquare(b, 64, Sq("a1")), NO_SQUARE);
    EXPECT_EQ(GetDefenderApproachSquare(b, Sq("a1"), 255), NO_SQUARE);
}

TEST(DefenderApproach, StoppingTheDefender) {
    TStandaloneBoard b;
    // The black knight on d4 is taken by the queen; the one on a6 by nobody.
    SetRootFromFEN(b, "6k1/8/n7/8/3n4/8/8/3QK3 w - - 0 1", 9);
    EXPECT_TRUE(CanWhiteStopDefender(b, Sq("d4"), Sq("f6")));
    EXPECT_FALSE(CanWhiteStopDefender(b, Sq("a6"), Sq("c7")));
    // A black rook heading from a5 to h5 passes c5, which the d4 pawn
    // attacks and onto which the c4 pawn can step.
    SetRootFromFEN(b, "6k1/8/8/r7/2PP4/8/8/4K3 w - - 0 1", 9);
    EXPECT_TRUE(CanWhiteStopDefender(b, Sq("a5"), Sq("h5")));
    // Without the c4 pawn nothing can step onto the way.
    SetRootFromFEN(b, "6k1/8/8/r7/3P4/8/8/4K3 w - - 0 1", 9);
    EXPECT_FALSE(CanWhiteStopDefender(b, Sq("a5"), Sq("h5")));
    EXPECT_FALSE(CanWhiteStopDefender(b, Sq("a5"), 255));
}

TEST(CornerHold, RookJoinsAndTheKingIsHeld) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "6k1/8/8/8/8/8/8/r3K3 w - - 0 1", 9);
    EXPECT_TRUE(CanBlackRookJoinKing(b, Sq("a1")));
    SetRootFromFEN(b, "6k1/8/8/8/8/8/P7/rB2K3 w - - 0 1", 9);
    EXPECT_FALSE(CanBlackRookJoinKing(b, Sq("a1")));
    // On the king's file but not next to it.
    SetRootFromFEN(b, "6k1/8/8/6r1/8/8/8/4K3 w - - 0 1", 9);
    EXPECT_FALSE(CanBlackRookJoinKing(b, Sq("g5")));
    EXPECT_EQ(CountWhiteForcesNearBlackKing(b), 0);
    // The g1 rook can run up to its king behind the pawns that hold the centre.
    SetRootFromFEN(b, "7k/8/2p2p2/2p2p2/8/8/8/KB1n2r1 w - - 0 1", 9);
    EXPECT_TRUE(IsBlackKingHeldInCorner(b));
    // With the white king within three steps it is not.
    SetRootFromFEN(b, "7k/8/2p2pK1/2p2p2/8/8/8/1B1n2r1 w - - 0 1", 9);
    EXPECT_FALSE(IsBlackKingHeldInCorner(b));
    // Not in a corner: never held.
    SetRootFromFEN(b, "r5k1/r7/8/2pppp2/8/8/8/K7 w - - 0 1", 9);
    EXPECT_FALSE(IsBlackKingHeldInCorner(b));
    SetRootFromFEN(b, "6k1/8/8/8/8/8/P7/Q3K3 w - - 0 1", 9);
    EXPECT_EQ(CountWhiteForcesNearBlackKing(b), 1);
}

} // namespace

}  // namespace search_analysers_forced_mate_material_grade_test
