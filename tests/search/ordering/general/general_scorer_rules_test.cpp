// Single scoring rules of the general scorer: promotions and the main
// diagonal.
#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "search/ordering/general/general_scorer_rules.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_ordering_general_general_scorer_rules_test {

namespace {

TEST(ApplyPromotionRule, SafeCheckingPromotionsComeEarly) {
    struct Case {
        const char* fen;
        const char* move;
        int score, expected;
    } cases[] = {
        // c8 checks along the eighth rank and the king on a8 cannot take.
        {"k7/2P5/8/8/8/8/8/K7 w - - 0 1", "c7c8q", 24, 8},  // a third, 8 ends the rule
        {"k7/2P5/8/8/8/8/8/K7 w - - 0 1", "c7c8q", 21, 7},  // below 8, but a queen costs nothing more
        {"k7/2P5/8/8/8/8/8/K7 w - - 0 1", "c7c8r", 24, 18}, // three quarters
        {"k7/2P5/8/8/8/8/8/K7 w - - 0 1", "c7c8r", 8, 7},   // 6, below 8: one more
        // No check, but the knight checks next from b6: seven eighths.
        {"k7/2P5/8/8/8/8/8/K7 w - - 0 1", "c7c8n", 24, 21},
        // The rook checks next on c5 or h8 though it covers no flight.
        {"8/2P5/8/7k/8/8/8/K7 w - - 0 1", "c7c8r", 24, 18},
        // The knight hits the rook on d6 but has no check next: one more.
        {"8/2P5/3r4/6k1/8/8/8/K7 w - - 0 1", "c7c8n", 24, 25},
        // A knight far from the king, with nothing to hit: one more.
        {"7k/2P5/8/8/8/8/8/K7 w - - 0 1", "c7c8n", 24, 25},
        // The king on d7 takes on c8.
        {"8/2Pk4/8/8/8/8/8/K7 w - - 0 1", "c7c8q", 24, 24},
        {"8/2Pk4/8/8/8/8/8/K7 w - - 0 1", "c7c8b", 24, 25},
        // Not a promotion.
        {"k7/8/8/8/8/8/2P5/K7 w - - 0 1", "c2c3", 24, 24},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 5);
        TChessboard& child = f.Play(root, c.move);
        EXPECT_EQ(ApplyPromotionRule(child, MoveFromUci(c.move), int16_t(c.score)), c.expected)
            << c.fen << " " << c.move << " " << c.score;
    }
}

TEST(ApplyMainDiagonalRule, OpeningClosingAndRookMoves) {
    struct Case {
        const char* child; // the position after the move
        const char* move;
        const char* diagonal;
        int free, score, expected;
    } cases[] = {
        // The pawn leaves d4: b2 to f6 free (5) where 2 were: 244 + 3.
        {"Ba1 Pd5 pg7 kh8 Kh1", "d4d5", "a1", 2, 30, 247},
        // A knight on c3 closes the line down to one free square.
        {"Ba1 Nc3 Pd4 kh8 Kh1", "e2c3", "a1", 2, 30, 1},
        // The line unchanged (6 free from d4): rooks beside its file.
        {"Bd4 Re6 kh8 Kh1", "e2e6", "d4", 6, 30, 8},  // on the black king's side
        {"Bd4 Rc6 kh8 Kh1", "c8c6", "d4", 6, 30, 30}, // on the other side
        {"Bd4 Re6 ke8 Kh1", "e2e6", "d4", 7, 30, 30}, // on the black king's own file
        // Any other move keeping the line: 9 more, at most 244.
        {"Bd4 Nb5 kh8 Kh1", "a3b5", "d4", 6, 30, 39},
        {"Bd4 Nb5 kh8 Kh1", "a3b5", "d4", 6, 236, 244},
        {"Bd4 Nb5 kh8 Kh1", "a3b5", "d4", 6, 235, 244},
        // A move to the square itself halves the score.
        {"Bd4 kh8 Kh1", "b2d4", "d4", 6, 30, 15},
    };
    for (const Case& c : cases) {
        TChessboard child = BoardWithPieces(c.child);
        EXPECT_EQ(ApplyMainDiagonalRule(child, MoveFromUci(c.move), uint8_t(Sq(c.diagonal)), c.free,
                                        int16_t(c.score)),
                  c.expected)
            << c.child << " " << c.move << " " << c.score;
    }
    TChessboard child = BoardWithPieces("Bd4 kh8 Kh1");
    EXPECT_EQ(ApplyMainDiagonalRule(child, MoveFromUci("h1g1"), 0xFF, 0, 30), 30);
}

} // namespace

namespace {

TEST(ApplyLoneQueenRule, CapturesGoFirstWhenTheQueenIsToBeKept) {
    TChessboard b = BoardWithPieces("Ka1 Qd4 Pe5 pf5 pd5 ne4 kh8");
    b.m_nHeuristics = SH_SAVEQUEENROOK;
    struct Case {
        const char* move;
        uint8_t mode;
        int score;
        bool applies;
        int byte3;
    } cases[] = {
        {"d4d5", 1, 5, true, 2}, // a pawn taken
        {"d4e4", 1, 5, true, 1}, // a piece taken
        {"d4e4", 1, 0, true, 0},
        {"d4d5", 1, -3, true, 0},  // a negative score stays at the front, never 253 and up
        {"d4c4", 1, 5, false, 99}, // no capture
        {"d4d5", 0, 5, false, 99}, // no lone-queen mode
        {"e5f6", 1, 5, true, 2},   // en passant: the pawn on f5 is taken
    };
    for (const Case& c : cases) {
        uint8_t byte3 = 99;
        EXPECT_EQ(ApplyLoneQueenRule(b, MoveFromUci(c.move), c.mode, int16_t(c.score), byte3), c.applies)
            << c.move << " " << c.score;
        EXPECT_EQ(byte3, c.byte3) << c.move << " " << c.score;
    }
    b.m_nHeuristics = 0;
    uint8_t byte3 = 99;
    EXPECT_FALSE(ApplyLoneQueenRule(b, MoveFromUci("d4d5"), 1, 5, byte3));

    // With the king-on-edge heuristic only under its strict switch.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("8/7k/8/3p4/3Q4/8/8/K7 w - - 0 1", 5, 2, SH_KEEPKINGONTHEEDGE);
    f.data->m_bEdgeStrict = 0;
    EXPECT_FALSE(ApplyLoneQueenRule(root, MoveFromUci("d4d5"), 1, 5, byte3));
    f.data->m_bEdgeStrict = 1;
    EXPECT_TRUE(ApplyLoneQueenRule(root, MoveFromUci("d4d5"), 1, 5, byte3));
    EXPECT_EQ(byte3, 2);
}

TEST(ApplyTwoRooksNetRule, CoverOfTheCutLinesAfterTheMove) {
    // After the move the bishop on c1 covers the a-file (a3) but not the
    // eighth rank: measure 1 with the cut lines (a, 8).
    TChessboard node = BoardWithPieces("ka8 Ka1 Bd2");
    TChessboard child = BoardWithPieces("ka8 Ka1 Bc1");
    const TMove move = MoveFromUci("d2c1");
    struct Case {
        int before, score;
        bool loses;
        int expected;
    } cases[] = {
        {3, 30, false, 90},                      // two less cover: three times
        {2, 30, false, 45},                      // one less: one and a half
        {1, 30, false, 30},                      // unchanged
        {0, 30, false, 20},                      // one more: two thirds
        {-1, 30, false, 10},                     // two more: a third
        {-1, 1, false, 1},                       // never below min(score, 1)
        {-1, 2, false, 1},   {1, 30, true, 480}, // material lost
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyTwoRooksNetRule(node, child, move, 0, 7, c.before, false, c.loses, int16_t(c.score)),
                  c.expected)
            << c.before << " " << c.score;
    // Unchanged full cover: a discovered check by a bishop moving from one cut
    // line to the other comes forward as well.
    TChessboard from = BoardWithPieces("ka8 Ka1 Ba3");
    const TMove along = MoveFromUci("a3c1");
    EXPECT_EQ(ApplyTwoRooksNetRule(from, child, along, 0, 0, 2, true, false, 30), 20);
    EXPECT_EQ(ApplyTwoRooksNetRule(from, child, along, 0, 0, 2, false, false, 30), 30);
}

TEST(ApplyPawnDoubleStepRule, SecondPawnBesideTheReply) {
    struct Case {
        const char* pieces;
        const char* move;
        const char* reply;
        bool marked, check;
        int expected;
    } cases[] = {
        {"Ka1 Pe2 Pf2 pd4 kh8", "e2e4", "d4e3", true, false, 15},     // f2 free to run
        {"Ka1 Pe2 Pf2 pd4 pf3 kh8", "e2e4", "d4e3", true, false, 30}, // f3 blocked
        {"Ka1 Pe2 Pf2 pd4 kh8", "e2e4", "d4e3", false, false, 30},    // not marked
        {"Ka1 Pe2 Pf2 pd4 kh8", "e2e4", "d4e3", true, true, 30},      // a check
        {"Ka1 Pe2 Pf2 pf4 kh8", "e2e4", "f4e3", true, false, 30},     // d2 holds no pawn
        {"Ka1 Pe2 Pd2 pf4 kh8", "e2e4", "f4e3", true, false, 15},
        {"Ka1 Pe2 Pf2 pd4 kh8", "e2e3", "d4e3", true, false, 30}, // a single step
        // On the a-file the square beside would lie off the board (not on h1).
        {"Kc1 Pa2 Ph1 pb4 kh8", "a2a4", "b4a3", true, false, 30},
    };
    for (const Case& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(
            ApplyPawnDoubleStepRule(b, MoveFromUci(c.move), c.marked, c.check, MoveFromUci(c.reply), 30),
            c.expected)
            << c.pieces;
    }
}

TEST(ApplyLateAdditionRule, AddsThenHalvesSafePromotions) {
    struct Case {
        const char* fen;
        const char* move;
        int late;
        bool keep;
        int expected;
    } cases[] = {
        {"k7/2P5/8/8/8/8/8/K7 w - - 0 1", "c7c8q", 4, false, 13}, // (22 + 4) / 2
        {"k7/2P5/8/8/8/8/8/K7 w - - 0 1", "c7c8q", 4, true, 26},
        {"8/2Pk4/8/8/8/8/8/K7 w - - 0 1", "c7c8q", 4, false, 26}, // the king takes on c8
        {"k7/8/8/8/8/8/2P5/K7 w - - 0 1", "c2c3", 4, false, 26},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 5);
        TChessboard& child = f.Play(root, c.move);
        EXPECT_EQ(ApplyLateAdditionRule(child, MoveFromUci(c.move), uint8_t(c.late), c.keep, 22), c.expected)
            << c.fen << " " << c.move;
    }
}

} // namespace

namespace {

TEST(ApplyKeyFigureMoveRule, KeptBackUnlessAttacked) {
    const TMove move = MoveFromUci("d4d5");
    const uint8_t key = uint8_t(Sq("d4"));
    struct Case {
        uint8_t keySquare;
        bool attacked, fixed;
        int score, expected;
    } cases[] = {
        {key, false, false, 10, 14},  {key, false, true, 10, 32}, // + 22 in all
        {key, true, false, 10, 6},    {key, true, false, 3, 0},
        {key, true, true, 10, 10},    {uint8_t(Sq("e4")), false, true, 10, 10},
        {0xFF, false, false, 10, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyKeyFigureMoveRule(move, c.keySquare, c.attacked, c.fixed, int16_t(c.score)), c.expected)
            << int(c.keySquare) << " " << c.attacked << " " << c.fixed;
}

TEST(ApplyKingAndColourPlayRule, ColourPlayAndKingSteppingBack) {
    TChessboard b = BoardWithPieces("Ka1 Rh1 ph5 kh8");
    EXPECT_EQ(ApplyKingAndColourPlayRule(b, MoveFromUci("h1h2"), 5), 5);
    b.m_nColorPlay = 2;
    EXPECT_EQ(ApplyKingAndColourPlayRule(b, MoveFromUci("h1h2"), 5), 15);
    EXPECT_EQ(ApplyKingAndColourPlayRule(b, MoveFromUci("h1h5"), 5), 5); // a capture
    EXPECT_EQ(ApplyKingAndColourPlayRule(b, MoveFromUci("a1b1"), 5), 5); // the king, with no ancestors
    TChessboard passant = BoardWithPieces("Ka1 Pe5 pd5 kh8");
    passant.m_nColorPlay = 2;
    EXPECT_EQ(ApplyKingAndColourPlayRule(passant, MoveFromUci("e5d6"), 5), 5); // takes the pawn on d5

    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/8/8/8/8/8/K6R w - - 0 1", 7);
    TChessboard& node = f.Play(f.Play(root, "a1b2"), "a8b8");
    EXPECT_EQ(ApplyKingAndColourPlayRule(node, MoveFromUci("b2a2"), 5), 4); // next to a1
    EXPECT_EQ(ApplyKingAndColourPlayRule(node, MoveFromUci("b2c3"), 5), 5);
    EXPECT_EQ(ApplyKingAndColourPlayRule(node, MoveFromUci("b2a2"), 1), 1);
    EXPECT_EQ(ApplyKingAndColourPlayRule(node, MoveFromUci("h1h2"), 5), 5);
}

TEST(ApplyMarkedDiscoveredCheckRule, FarKnightsAndReturningBishops) {
    TChessboard b = BoardWithPieces("Ka1 Nc3 Ng6 kh8");
    TMove far = MoveFromUci("c3b1");
    far.promo |= MOVE_MARK_80;
    EXPECT_EQ(ApplyMarkedDiscoveredCheckRule(b, far, true, 10), 12); // 7 steps: + (7 - 2) / 2
    EXPECT_EQ(ApplyMarkedDiscoveredCheckRule(b, far, false, 10), 10);
    EXPECT_EQ(ApplyMarkedDiscoveredCheckRule(b, MoveFromUci("c3b1"), true, 10), 10); // no mark
    TMove near = MoveFromUci("g6e5");
    near.promo |= MOVE_MARK_80;
    EXPECT_EQ(ApplyMarkedDiscoveredCheckRule(b, near, true, 10), 10); // 3 steps

    struct Case {
        const char* fen;
        const char* move;
        int expected;
    } cases[] = {
        {"6k1/8/8/8/8/8/R7/K4B2 w - - 0 1", "c4d5", 28},   // on the king's diagonal, far from h8
        {"6k1/8/8/8/8/8/R7/K4B2 w - - 0 1", "c4f7", 29},   // on it, near h8
        {"6k1/8/8/8/8/8/R7/K4B2 w - - 0 1", "c4e2", 30},   // off it
        {"6k1/8/8/8/2p5/8/R7/K4B2 w - - 0 1", "c4d5", 30}, // the checking move was a capture
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 7);
        TChessboard& node = f.Play(f.Play(root, "f1c4"), "g8h8");
        TMove move = MoveFromUci(c.move);
        move.promo |= MOVE_MARK_80;
        EXPECT_EQ(ApplyMarkedDiscoveredCheckRule(node, move, true, 30), c.expected) << c.fen << " " << c.move;
    }
    // The check came from f5xe6 en passant, a capture though e6 was empty.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("8/4p2k/8/5P2/8/8/8/KB6 b - - 0 1", 8);
    TChessboard& parent = f.Play(f.Play(root, "e7e5"), "f5e6");
    ASSERT_EQ(parent.m_chBlackCheck, Sq("b1"));
    TChessboard& node = f.Play(parent, "h7h8");
    TMove move = MoveFromUci("b1e4");
    move.promo |= MOVE_MARK_80;
    EXPECT_EQ(ApplyMarkedDiscoveredCheckRule(node, move, true, 30), 30);
}

} // namespace

namespace {

TEST(ApplyEdgeKnightCheckRule, OnlyDirectKnightChecksFromTheEdge) {
    TChessboard b = BoardWithPieces("Ka1 Nf6 Nc6 kg8");
    struct Case {
        const char* move;
        bool check, discovered;
        int score, expected;
    } cases[] = {
        {"f6h7", true, false, 5, 6},  // h7 is on the edge
        {"c6e7", true, false, 5, 5},  // e7 is not
        {"f6h7", true, true, 5, 5},   // a discovered check
        {"f6h7", false, false, 5, 5}, // no check
        {"f6h7", true, false, 1, 1},  // scores below 2 stay
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyEdgeKnightCheckRule(b, MoveFromUci(c.move), c.check, c.discovered, int16_t(c.score)),
                  c.expected)
            << c.move;
}

TEST(ApplyLoneRookAgainstPawnsRule, MovesAtOrAboveTheFirstPawnGoBack) {
    TChessboard b = BoardWithPieces("Ka1 Rh1 pc3 pf5 kh8");
    const uint8_t first = uint8_t(Sq("c3"));
    EXPECT_EQ(ApplyLoneRookAgainstPawnsRule(b, MoveFromUci("h1h3"), 1, first, 2, 10), 14);
    EXPECT_EQ(ApplyLoneRookAgainstPawnsRule(b, MoveFromUci("h1h2"), 1, first, 2, 10), 10); // below its rank
    EXPECT_EQ(ApplyLoneRookAgainstPawnsRule(b, MoveFromUci("h1h3"), 0, first, 2, 10), 10); // no delay
    TChessboard c = BoardWithPieces("Ka1 Rc1 pc3 pf5 kh8");
    EXPECT_EQ(ApplyLoneRookAgainstPawnsRule(c, MoveFromUci("c1c3"), 1, first, 2, 10), 10); // onto the pawn
    TChessboard d = BoardWithPieces("Ka1 Rh1 Pa2 pc3 kh8");
    EXPECT_EQ(ApplyLoneRookAgainstPawnsRule(d, MoveFromUci("h1h3"), 1, first, 2, 10), 10); // a white pawn
    TChessboard e = BoardWithPieces("Ka1 Rh1 Bb1 pc3 kh8");
    EXPECT_EQ(ApplyLoneRookAgainstPawnsRule(e, MoveFromUci("h1h3"), 1, first, 2, 10), 10); // a second piece
}

TEST(ApplyLooseLastMoverRule, TakingItWithThePreviousMover) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/8/8/8/8/8/K6R w - - 0 1", 7);
    TChessboard& rook = f.Play(root, "h1h5");
    TChessboard& node = f.Play(rook, "a8b8");
    EXPECT_EQ(ApplyLooseLastMoverRule(node, MoveFromUci("h5b5"), 10), 11);
    // A black piece that just moved, taken by the rook that moved before.
    TSearchFixture g;
    TChessboard& r2 = g.SetRoot("k5n1/8/8/8/8/8/8/K6R w - - 0 1", 7);
    TChessboard& n2 = g.Play(g.Play(r2, "h1h5"), "g8f6");
    EXPECT_EQ(ApplyLooseLastMoverRule(n2, MoveFromUci("h5f5"), 10), 11); // not its square
    TChessboard& n3 = g.Play(g.Play(r2, "h1h6"), "g8f6");
    EXPECT_EQ(ApplyLooseLastMoverRule(n3, MoveFromUci("h6f6"), 10), 1);
    EXPECT_EQ(ApplyLooseLastMoverRule(r2, MoveFromUci("h1h6"), 10), 11); // no parent
}

TEST(ApplyPinnedPiecesRule, FreedPiecesComeForward) {
    EXPECT_EQ(ApplyPinnedPiecesRule(2, 0, 10), 8);
    EXPECT_EQ(ApplyPinnedPiecesRule(2, 1, 1), 0);
    EXPECT_EQ(ApplyPinnedPiecesRule(1, 1, 10), 10);
    EXPECT_EQ(ApplyPinnedPiecesRule(0, 0, 10), 10);
    EXPECT_EQ(ApplyPinnedPiecesRule(1, 2, 10), 10);
}

} // namespace

namespace {

TEST(ApplyQueenOnEighthRule, LongDiagonalTargetsAndShortQueenMoves) {
    struct Case {
        const char* pieces;
        const char* move;
        bool pattern;
        int expected; // from 64
    } cases[] = {
        {"Qh8 Ka1 bc3 ke7", "h8c3", true, 4},   // onto the first black piece of a1-h8
        {"Qh8 Ka1 bc3 ke7", "h8d4", true, 64},  // another square
        {"Qh8 Ka1 bc3 ke7", "h8c3", false, 64}, // the pattern is off
        {"Qg8 Ka1 bc4 kd6", "g8f7", true, 4},   // c4 is off h1-a8: a short queen move
        {"Qg8 Ka1 kd6", "g8f7", true, 4},       // a short diagonal queen move
        {"Qg8 Ka1 kd6", "g8d5", true, 64},      // three steps
        {"Qh8 Ka1 kb2", "h8c3", true, 64},      // the black king is the first black piece: b2
        {"Qg8 Ka1 kd6", "g8g4", true, 64},      // not diagonal
        {"Qg8 Ka1 bf3 kd6", "a1b2", true, 64},  // f3 on h1-a8, but another target
        {"Qg8 Ka1 bf3 kd6", "g8f7", true, 64},
        {"Qd4 Ra2 Ka1 kh5", "a2a8", true, 4}, // queen off the eighth rank: up its own file
        {"Qd4 Ra2 Ka1 kh5", "a2b2", true, 64},
    };
    for (const Case& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(ApplyQueenOnEighthRule(b, MoveFromUci(c.move), c.pattern, 64), c.expected)
            << c.pieces << " " << c.move;
    }
}

} // namespace

}  // namespace search_ordering_general_general_scorer_rules_test
