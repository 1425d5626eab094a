// The base score of a fully scored White move: the analysis terms turned into
// the working score, the delay arithmetic and the queen-approach factor.
#include <gtest/gtest.h>

#include "chess/board/fen.h"
#include "search/ordering/general/general_scorer_base.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_ordering_general_general_scorer_base_test {

namespace {

constexpr uint16_t kQuadruple = 0x4000; // makes the score after the reductions readable (times 4)

TEST(CorrectDelay, ExcessOverTheCapIsTakenAsAByte) {
    TBaseScoreTerms terms;
    terms.nCap = 10;
    // 300 - 10 = 290, taken as a byte 34: nSub 266; the delay grows past 3 and becomes 3.
    TSubDelay sd = CorrectDelay(300, terms, true);
    EXPECT_EQ(sd.nSub, 266);
    EXPECT_EQ(sd.nDelay, 3);
    sd = CorrectDelay(300, terms, false);
    EXPECT_EQ(sd.nSub, 300);
    EXPECT_EQ(sd.nDelay, 0);
    // A list score switches the cap off.
    terms.nListScore = 1;
    EXPECT_EQ(CorrectDelay(300, terms, true).nSub, 300);
    // Adjustment terms: nSub + to - from, delay + (from - to + 3) / 4.
    TBaseScoreTerms adjust;
    adjust.nCap = 255;
    adjust.nDelay = 1;
    adjust.nAdjustFrom = 9;
    adjust.nAdjustTo = 2;
    sd = CorrectDelay(20, adjust, true);
    EXPECT_EQ(sd.nSub, 20 - 1 + 2 - 9);
    EXPECT_EQ(sd.nDelay, 1 + (9 - 2 + 3) / 4);
    // A small excess adds to the delay until it reaches 4.
    TBaseScoreTerms small;
    small.nCap = 5;
    small.nDelay = 1;
    sd = CorrectDelay(8, small, true); // nSub 7, excess 2
    EXPECT_EQ(sd.nSub, 5);
    EXPECT_EQ(sd.nDelay, 3);
}

TEST(ComputeBaseScore, BonusMateSoonPromotionFactorsAndReduction) {
    struct Case {
        const char* pieces;
        int value, bonus, reduction;
        bool mateSoon, safePromotion, rich, poor, promotion;
        uint16_t flags112;
        int expected; // score after the first four steps
    } cases[] = {
        {"Ka1 Rh1 kh8", 2, 3, 0, false, false, false, false, false, 0, 5},
        {"Ka1 Rh1 kh8", 1, 0, 0, true, false, false, false, false, 0, 3},        // a slow mate-soon move
        {"Ka1 Rh1 kh8 Pb7", 1, 0, 0, true, false, false, false, true, 0, 2},     // as a promotion
        {"Ka1 Rh1 Rg1 kh8", 1, 0, 0, true, false, false, false, false, 0, 1},    // two rooks: unchanged
        {"Ka1 Rh1 kh8", 1, 0, 0, true, false, false, false, false, 0x20, 1},     // switched off
        {"Ka1 Rh1 kh8 Pb7", 2, 0, 0, false, true, true, false, false, 0, 32},    // rich, lone piece: x16
        {"Ka1 Rh1 Bb1 kh8 Pb7", 2, 0, 0, false, true, true, true, false, 0, 8},  // rich, two pieces: x4
        {"Ka1 Rh1 kh8 Pb7", 2, 0, 0, false, true, false, true, false, 0, 12},    // poor, lone piece: x6
        {"Ka1 Rh1 Bb1 kh8 Pb7", 2, 0, 0, false, true, false, true, false, 0, 4}, // poor, two pieces: x2
        {"Ka1 Rh1 kh8 Pb7", 2, 0, 0, false, false, true, false, false, 0, 2},    // no safe promotion
        {"Ka1 Rh1 kh8", 3, 0, 1, false, false, false, false, false, 0, 2},
        {"Ka1 Rh1 kh8", 2, 0, 5, false, false, false, false, false, 0, 0}, // never below 0
    };
    for (const Case& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        b.m_nFlags112 = uint16_t(c.flags112 | kQuadruple);
        TBaseScoreTerms t;
        t.nValue = int16_t(c.value);
        t.nBonus = uint8_t(c.bonus);
        t.nReduction = uint8_t(c.reduction);
        t.bMateSoon = c.mateSoon;
        t.bSafePromotionPawn = c.safePromotion;
        t.bPromotionRich = c.rich;
        t.bPromotionPoor = c.poor;
        const TMove move =
            c.promotion ? MakeMove4(Sq("b7"), Sq("b8"), PROMO_QUEEN) : MakeMove4(Sq("h1"), Sq("h2"));
        EXPECT_EQ(ComputeBaseScore(b, b, move, t).nScore, 4 * c.expected) << c.pieces << " " << c.value;
    }
}

TEST(ComputeBaseScore, RichAndPlainFormulas) {
    TBaseScoreTerms t;
    t.nValue = 6;
    t.nCap = 255;
    t.nDelay = 2;
    t.nWeight = 3;
    t.nKingTerm = 1;
    t.nBlackKingFlights = 2;
    TChessboard b = BoardWithPieces("Ka1 Rh1 kh8 pa7 pb7");
    const TMove move = MakeMove4(Sq("h1"), Sq("h2"));
    // Plain: nSub 4, t = 4 + 3 - 1 = 6; 6 + 3 + 2 + 3 x 4 = 23.
    TBaseScore s = ComputeBaseScore(b, b, move, t);
    EXPECT_FALSE(s.bRich);
    EXPECT_EQ(s.nSub, 4);
    EXPECT_EQ(s.nScore, 23);
    // Rich through the king zone: 4 x 3 + 4 x 4 + 2 - 1 = 29.
    t.nKingZoneScore = 8;
    s = ComputeBaseScore(b, b, move, t);
    EXPECT_TRUE(s.bRich);
    EXPECT_EQ(s.nScore, 29);
    // Rich without black king flights.
    t.nKingZoneScore = 0;
    t.nBlackKingFlights = 0;
    EXPECT_EQ(ComputeBaseScore(b, b, move, t).nScore, 29);
    // Rich on material: five white pieces and more than twice Black's material.
    t.nBlackKingFlights = 2;
    TChessboard strong = BoardWithPieces("Ka1 Rh1 Rg1 Bb1 Bc1 Nd1 kh8 pa7");
    EXPECT_TRUE(ComputeBaseScore(strong, strong, move, t).bRich);
    // Rich as a capture with check, an en-passant capture too (e5xd6+ takes
    // the pawn on d5, its arrival square is empty); the same check without a
    // capture stays plain.
    t.bGivesCheck = 1;
    TChessboard passant = BoardWithPieces("Ka1 Pe5 Pf6 ke7 pd5");
    EXPECT_EQ(ComputeBaseScore(passant, passant, MakeMove4(Sq("e5"), Sq("d6")), t).nScore, 29);
    EXPECT_EQ(ComputeBaseScore(passant, passant, MakeMove4(Sq("f6"), Sq("f7")), t).nScore, 23);
}

TEST(ComputeBaseScore, QueenApproachRaisesAPinningMoveByAThird) {
    TBaseScoreTerms t;
    t.nValue = 3;
    t.nDelay = 1;
    t.nCap = 255;
    t.nBlackKingFlights = 3;
    // Plain formula: nSub 2, t 2, 2 + 1 + 3 x 2 = 9. The queen leaves the d-file
    // (beside the black king, open up to d7) for a4, where it pins the knight
    // on c6, which the pawn on b7 guards.
    struct Case {
        const char* fen;
        int expected;
    } cases[] = {
        {"4k3/1p6/2n5/8/8/8/8/3QK3 w - - 0 1", 12},
        // The knight unguarded: White can take it after the move and not before.
        {"4k3/8/2n5/8/8/8/8/3QK3 w - - 0 1", 9},
        // The d-file closed by a white pawn on d4: the queen held no line.
        {"4k3/1p6/2n5/8/3P4/8/8/3QK3 w - - 0 1", 9},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 5);
        TChessboard& child = f.Play(root, "d1a4");
        EXPECT_EQ(ComputeBaseScore(root, child, MoveFromUci("d1a4"), t).nScore, c.expected) << c.fen;
    }
    // A capture or a checking queen move is not raised.
    TSearchFixture f;
    TChessboard& root = f.SetRoot(cases[0].fen, 5);
    TChessboard& child = f.Play(root, "d1a4");
    t.bGivesCheck = 1;
    EXPECT_EQ(ComputeBaseScore(root, child, MoveFromUci("d1a4"), t).nScore, 9);
}

// A slow quiet move of a king off the edge scores as a special mate only when
// no Black reply survives it: after every legal reply the black king is left
// without a flight square (a reply that leaves White no win survives).
TEST(ComputeBaseScore, SpecialMateWhenNoReplySurvives) {
    TBaseScoreTerms t;
    t.nCap = 255;
    t.nKingTerm = 1;
    t.nBlackKingFlights = 2;
    struct Case {
        const char* fen;
        const char* move;
        bool special;
    } cases[] = {
        // After Qb6 Black has only its pawn moves, and the king none.
        {"k7/2K4p/8/8/8/8/8/1Q6 w - - 0 1", "b1b6", true},
        // After Qh1 both Ka7 and Kb8 are mated in two, but on a7 the king
        // still has b8: a flight square survives.
        {"k7/8/2K5/8/8/8/8/6Q1 w - - 0 1", "g1h1", false},
        // Only the knight on h1 can move, and the king stays shut in after
        // each of its moves, though no mate follows soon.
        {"7k/5K2/5N2/8/8/8/P7/1B5n w - - 0 1", "a2a3", true},
        // Without the king's help the black king walks away.
        {"k7/8/8/8/8/8/8/K5Q1 w - - 0 1", "g1h1", false},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 7);
        root.m_nFlags114 = uint16_t(root.m_nFlags114 | F114_EDGE_MASK);
        TChessboard& child = f.Play(root, c.move);
        const TBaseScore s = ComputeBaseScore(root, child, MoveFromUci(c.move), t);
        EXPECT_EQ(s.bSpecialMate, c.special) << c.fen;
        if (c.special) EXPECT_EQ(s.nScore, 1) << c.fen;
    }
}

} // namespace

}  // namespace search_ordering_general_general_scorer_base_test
