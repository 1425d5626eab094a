// Single scoring rules of the general scorer: promotions and the main
// diagonal.
#include <gtest/gtest.h>

#include "search/ordering/general_scorer_rules.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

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
        {"k7/2P5/8/8/8/8/8/K7 w - - 0 1", "c7c8n", 24, 25}, // no check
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
