#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "chess/board/setup.h"
#include "search/analysers/pawns/promotions.h"
#include "support/board_builder.h"

namespace search_analysers_pawns_promotions_test {

namespace {

// The position with its check states, White to move.
void PlaceWhiteToMove(TChessboard& b, const char* pieces) {
    PlacePieces(b, pieces);
    UpdateCheckStates(b);
    b.m_nPlies = 3;
}

TEST(WhitePromotions, QueenPromotionsOnly) {
    TStandaloneBoard b;
    PlaceWhiteToMove(b, "Ka1 Pb7 rc8 kh5");
    TMove list[64];
    EXPECT_EQ(Tuples(list, GenerateWhitePromotions(b, 0, list)),
              (std::vector<MoveTuple>{M("b7", "b8", 12), M("b7", "c8", 12)}));
}

TEST(WhitePromotions, CasesThatDropACandidate) {
    struct Case {
        const char* pieces;
        std::vector<MoveTuple> expected;
        const char* why;
    } cases[] = {
        {"Kh7 Pc7 ra7 nb8 nd8 kh1", {}, "pinned along the seventh rank: every move leaves it"},
        {"Kh8 Pc7 ra8 ke5", {M("c7", "c8", 12)}, "in check along the eighth rank: the push steps between"},
        {"Kh8 Pc7 rd8 bb8 ke5", {M("c7", "d8", 12)}, "in check: taking the checker, nothing else"},
        {"Kh8 Pc7 nf7 bb8 ke5", {}, "in check from a knight: no promotion helps"},
        {"Kh1 Pc7 qb8 nd8 ka8 pa7 pb7",
         {M("c7", "b8", 12)},
         "a queen with two free squares takes on c8 and d8"},
        {"Kh1 Pc7 qb8 ka8 pa7 pb7",
         {M("c7", "c8", 12), M("c7", "b8", 12)},
         "a queen with more free squares does not stop it"},
        {"Kh1 Pc7 Pg7 bh8 kd4",
         {M("c7", "c8", 12), M("g7", "g8", 12), M("g7", "h8", 12)},
         "pawns in square order"},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlaceWhiteToMove(b, c.pieces);
        TMove list[64];
        EXPECT_EQ(Tuples(list, GenerateWhitePromotions(b, 0, list)), c.expected) << c.pieces << ": " << c.why;
    }
}

TEST(WhitePromotions, DoubleCheckAndMovesAlreadyListed) {
    TStandaloneBoard b;
    PlaceWhiteToMove(b, "Kh8 Pb7 ra8 ng6 kd4");
    ASSERT_EQ(b.m_chWhiteCheck, 64);
    TMove list[64];
    EXPECT_EQ(GenerateWhitePromotions(b, 0, list), 0);
    PlaceWhiteToMove(b, "Ka1 Pb7 rc8 kh5");
    list[0] = MakeMove4(Sq("b7"), Sq("c8"), PROMO_QUEEN | MOVE_MARK_20, 77);
    list[1] = MakeMove4(Sq("b7"), Sq("b8"), PROMO_QUEEN);
    EXPECT_EQ(GenerateWhitePromotions(b, 2, list), 2);
    list[1] = MakeMove4(Sq("b7"), Sq("b8"), PROMO_ROOK);
    list[2].score = 0x33;
    ASSERT_EQ(GenerateWhitePromotions(b, 2, list), 3);
    EXPECT_EQ(list[2].from, Sq("b7"));
    EXPECT_EQ(list[2].to, Sq("b8"));
    EXPECT_EQ(list[2].promo, PROMO_QUEEN);
    EXPECT_EQ(list[2].score, 0x33); // byte 3 is the caller's
}

TEST(WhitePromotions, NearlyTrappedQueen) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 kh8 qa8 pa7 pb7 Nb8");
    EXPECT_TRUE(IsBlackQueenNearlyTrapped(b, Sq("a8"))); // only b8, with a white knight
    PlacePieces(b, "Ka1 kh8 qa8 pa7 pb7");
    EXPECT_FALSE(IsBlackQueenNearlyTrapped(b, Sq("a8"))); // b8 .. g8
    EXPECT_FALSE(IsBlackQueenNearlyTrapped(b, Sq("h8"))); // not a queen
}

TEST(PawnMovesFrom6th, ThreatsOfACheckingPromotion) {
    struct Case {
        const char* pieces;
        std::vector<MoveTuple> expected;
        const char* why;
    } cases[] = {
        {"Ka1 Pd6 kh8", {M("d6", "d7")}, "d8 checks along the eighth rank"},
        {"Ka1 Pd6 kh8 rg8", {}, "the rook on g8 blocks the rank"},
        {"Ka1 Pd6 ke8", {}, "d7 is next to the king and not defended"},
        {"Ka1 Pd6 Rd1 Bb6 ke8", {M("d6", "d7")}, "d7 and d8 next to the king are defended"},
        {"Ka1 Pd6 Nb6 ke8", {}, "d8 next to the king is not defended"},
        {"Ka1 Pd6 Nb6 Nc6 ke8", {M("d6", "d7")}, "the knights defend d7 and d8"},
        {"Ka1 Pd6 be7 ka8", {M("d6", "e7")}, "dxe7 threatens e8 along the rank"},
        {"Ka1 Pd6 be7 ka8 nc6", {}, "the knight guards e7 and d8"},
        {"Ka1 Pd6 kh4", {M("d6", "d7")}, "d8 on a diagonal of the king"},
        {"Ka1 Pd6 kd1 pd3", {}, "the king's file is closed"},
        {"Ka1 Pd6 kc2", {}, "no line from c2 to d8"},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlaceWhiteToMove(b, c.pieces);
        const TChessboard before = b;
        TMove list[64];
        EXPECT_EQ(Tuples(list, GenerateWhitePawnMovesFrom6th(b, 0, list)), c.expected)
            << c.pieces << ": " << c.why;
        EXPECT_EQ(0, std::memcmp(&before, &b, sizeof before)) << c.pieces;
    }
}

TEST(PawnMovesFrom6th, InCheckAndAlreadyListed) {
    TStandaloneBoard b;
    // White in check from the rook on e7: only the capture of the checker remains.
    PlaceWhiteToMove(b, "Ke1 Pd6 re7 ka8");
    ASSERT_EQ(b.m_chWhiteCheck, Sq("e7"));
    TMove list[64];
    EXPECT_EQ(Tuples(list, GenerateWhitePawnMovesFrom6th(b, 0, list)),
              (std::vector<MoveTuple>{M("d6", "e7")}));
    PlaceWhiteToMove(b, "Ka1 Pd6 kh8");
    list[0] = MakeMove4(Sq("d6"), Sq("d7"));
    EXPECT_EQ(GenerateWhitePawnMovesFrom6th(b, 1, list), 1);
    PlaceWhiteToMove(b, "Ka1 Pd5 kh8");
    EXPECT_EQ(GenerateWhitePawnMovesFrom6th(b, 1, list), 1);
}

} // namespace

}  // namespace search_analysers_pawns_promotions_test
