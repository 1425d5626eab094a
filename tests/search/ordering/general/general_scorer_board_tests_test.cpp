// The board tests of the general White-move scorer, each on a few positions
// that show its rule: the two-rooks net (also through the scorer's facts and
// its restart), the sweeping rook's squares, the queen's lines against a lone
// rook, the unblock figures and the tests of the last stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/analysers/material/small_patterns.h"
#include "search/ordering/general/general_scorer.h"
#include "search/ordering/general/general_scorer_entry.h"
#include "search/ordering/general/general_scorer_stages.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"
#include "search/analysers/pawns/pawn_patterns.h"

namespace search_ordering_general_general_scorer_board_tests_test {

TEST(TwoRooksCornerNet, ARookCuttingTheKingOffMarksThePattern) {
    struct Case {
        const char* fen;
        bool expected;
    } cases[] = {
        // c7 runs along the rank below the king, b1 along the file beside it.
        {"k5b1/2R5/8/8/8/8/8/1R2B1K1 w - - 0 1", true},
        // The bishop on d8 attacks the rook on c7; b1 still cuts the king off.
        {"k2b4/2R5/8/8/8/8/8/1R2B1K1 w - - 0 1", true},
        // c7 alone cuts the king off along the rank.
        {"k5b1/2R5/3R4/8/8/8/8/4B1K1 w - - 0 1", true},
        // Neither rook stands within a line of the king.
        {"k5b1/8/8/8/8/5R2/3R4/4B1K1 w - - 0 1", false},
        // Without a white minor piece it is not the pattern.
        {"k5b1/1R6/8/8/1P6/8/8/1R4K1 w - - 0 1", false},
        // The rook on b7 next to the king, guarded by the bishop on d5.
        {"k5b1/1R6/8/3B4/1P6/8/8/1R4K1 w - - 0 1", true},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        EXPECT_EQ(IsTwoRooksCornerNet(f.SetRoot(c.fen, 9)), c.expected) << c.fen;
    }
}

TEST(TwoRooksCornerNet, TheNetRunsThroughTheScorerFacts) {
    // The black king in the corner, the rooks on c7 and b1 close the eighth
    // rank and the a-file, the white bishop on e1 reaches the a-file at a5:
    // the scorer switches its two-rooks net on and flags the node.
    constexpr uint16_t kNetBit = 0x200;
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k5b1/2R5/8/8/8/8/8/1R2B1K1 w - - 0 1", 9);
    EXPECT_TRUE(IsTwoRooksCornerNet(root));
    const std::vector<TMove> moves = {MoveFromUci("g1f2")};
    TGeneralScorerFacts g;
    CollectGeneralScorerFacts(root, 1, moves.data(), WhiteMoveSortFacts{}, g);
    EXPECT_TRUE(g.bTwoRooksNet);
    EXPECT_EQ(g.chCutRank, 7);
    EXPECT_EQ(g.chCutFile, 0);
    EXPECT_EQ(g.nNetMeasure, 1);
    EXPECT_TRUE(root.m_nFlags114 & kNetBit);

    // With neither rook within a line of the king there is no net.
    TSearchFixture h;
    TChessboard& open = h.SetRoot("k5b1/8/8/8/8/5R2/3R4/4B1K1 w - - 0 1", 9);
    TGeneralScorerFacts o;
    CollectGeneralScorerFacts(open, 1, moves.data(), WhiteMoveSortFacts{}, o);
    EXPECT_FALSE(o.bTwoRooksNet);
    EXPECT_FALSE(open.m_nFlags114 & kNetBit);
}

TEST(TwoRooksCornerNet, AMoveThatClosesTheNetRestartsTheScorer) {
    // No rook yet cuts the black king off (the pawn on b5 stands in the way of
    // the rook on b1), so the net is off when the scorer starts; Rc7 closes it
    // in the child, and the scorer starts over with the net on and the node
    // flagged. Without that move in the list the net stays off.
    constexpr uint16_t kNetBit = 0x200;
    const char* fen = "k5b1/8/8/1P6/8/8/2R5/1R2B1K1 w - - 0 1";
    struct Case {
        std::vector<const char*> moves;
        bool net;
    } cases[] = {
        {{"c2c3", "g1f2"}, false},
        {{"c2c3", "g1f2", "c2c7"}, true},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(fen, 9);
        ASSERT_FALSE(IsTwoRooksCornerNet(root));
        std::vector<TMove> moves;
        for (const char* u : c.moves)
            moves.push_back(MoveFromUci(u));
        WhiteMoveSortFacts facts;
        uint8_t hints = 0;
        bool handOver = false;
        EXPECT_EQ(ScoreWhiteMovesGeneral(root, int(moves.size()), moves.data(), facts, hints, handOver),
                  int(moves.size()));
        EXPECT_EQ((root.m_nFlags114 & kNetBit) != 0, c.net) << c.moves.size();
    }
}

TEST(PawnTests, SpareMoves) {
    struct Rating {
        const char* fen;
        int expected;
    } ratings[] = {
        {"k7/8/8/8/8/8/8/7K b - - 0 1", 0},
        // b6 pushes (1); d5 pushes and can take on e4 (2); g3 is blocked by g2.
        {"k7/8/1p6/3p4/4N3/6p1/6P1/7K b - - 0 1", 3},
    };
    for (const Rating& r : ratings) {
        TSearchFixture f;
        EXPECT_EQ(CountBlackPawnMoves(f.SetRoot(r.fen, 9)), r.expected) << r.fen;
    }
}

TEST(LastStageKingTests, PawnTempo) {
    struct Case {
        const char* fen;
        bool pawnNextToKing;
    } cases[] = {
        {"4k3/6Kp/8/8/8/8/8/8 b - - 0 1", false},
        {"7k/8/5K2/8/8/8/8/8 b - - 0 1", false},
        // A pawn next to the black king that can still push.
        {"8/8/8/8/8/2pk4/8/K7 b - - 0 1", true},
        // A blocked pawn next to the king gives no tempo.
        {"8/8/8/8/3k4/2p5/2P5/K7 b - - 0 1", false},
        {"8/8/8/4k3/8/8/PP6/KB6 b - - 0 1", false},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& b = f.SetRoot(c.fen, 9);
        EXPECT_EQ(HasSafeBlackPawnMoveNearKing(b), c.pawnNextToKing) << c.fen;
    }
}

} // namespace search_ordering_general_general_scorer_board_tests_test
