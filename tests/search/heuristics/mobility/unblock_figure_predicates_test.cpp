#include "search/heuristics/mobility/unblock_figure_predicates.h"

#include <gtest/gtest.h>

#include <string>

#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_heuristics_mobility_unblock_figure_predicates_test {

namespace {

std::string SquaresOf(const TChessboard& node) {
    return std::string(reinterpret_cast<const char*>(node.m_aBoard), 64);
}

} // namespace

TEST(UnblockFigurePredicates, RookLineBacking) {
    struct Case {
        const char* fen;
        const char* square;
        bool backed;
    };
    const Case cases[] = {
        {"7k/8/8/8/8/8/8/R3N2K w - - 0 1", "e1", true},   // the rook sees the knight directly
        {"7k/8/8/8/8/8/8/R1B1N2K w - - 0 1", "e1", true}, // through one piece
        {"7k/8/8/8/8/8/8/RBB1N2K w - - 0 1", "e1", false}, // two pieces between
        {"4Q3/8/8/k7/8/4p3/8/4N2K w - - 0 1", "e1", true}, // a queen on the file, through a black pawn
        {"7k/8/8/Q7/8/8/8/4N2K w - - 0 1", "e1", false},  // a diagonal does not count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TSearchFixture fx;
        EXPECT_EQ(IsSquareOnWhiteMajorLine(fx.SetRoot(c.fen, 9), FileOf(Sq(c.square)), RankOf(Sq(c.square))), c.backed);
    }
}

TEST(UnblockFigurePredicates, QueensNearTheBlackKing) {
    struct Case {
        const char* fen;
        int queens;
    };
    const Case cases[] = {
        {"k7/8/8/8/8/7Q/8/7K w - - 0 1", 0},   // Qh3: no line ends next to the king
        {"k7/8/8/8/8/7Q/8/1Q5K w - - 0 1", 1}, // Qb1 up the free b-file to b7
        {"k7/2Q5/8/8/8/7Q/8/1Q5K w - - 0 1", 2}, // Qc7 two king steps away
        {"k7/1p6/8/8/8/8/8/1Q5K w - - 0 1", 0}, // the file up to the rank next to him must be empty
        {"k7/8/8/8/8/8/5Q2/7K w - - 0 1", 1},  // Qf2 walks the diagonal to a7
        {"k7/8/8/8/3p4/8/5Q2/7K w - - 0 1", 0}, // a man on the diagonal ends the walk
        {"k7/8/1p6/8/8/8/8/1Q5K w - - 0 1", 0}, // but not pass one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TSearchFixture fx;
        EXPECT_EQ(CountWhiteQueensNearBlackKing(fx.SetRoot(c.fen, 9)), c.queens);
    }
}

TEST(UnblockFigurePredicates, BlockedRooksAndQueensAmongTheWatchedFigures) {
    TSearchFixture fx;
    TChessboard& node = fx.SetRoot("r1bq3k/8/8/8/8/8/8/6RK w - - 0 1", 9);
    fx.data->m_nUnblockFigures = 4;
    const uint8_t squares[8] = {uint8_t(Sq("a8")), uint8_t(Sq("c8")), NO_SQUARE, uint8_t(Sq("d8")),
                                uint8_t(Sq("g1")), NO_SQUARE, NO_SQUARE, NO_SQUARE};
    for (int i = 0; i < 8; ++i) node.m_aFigureSquares[i] = squares[i];
    // The rook and the queen; the bishop, the empty entry and the entry beyond the count do not count.
    EXPECT_EQ(CountBlackMajorUnblockFigures(node), 2);
    fx.data->m_nUnblockFigures = 1;
    EXPECT_EQ(CountBlackMajorUnblockFigures(node), 1);
    // The further rooks and queens the search data counts are added.
    fx.data->m_nExtraMajorFigures = 2;
    EXPECT_EQ(CountBlackMajorUnblockFigures(node), 3);
}

TEST(UnblockFigurePredicates, PawnTakesWithMate) {
    struct Case {
        const char* fen;
        int plies;
        bool found;
    };
    const Case cases[] = {
        // fxg7 mates: the rook guards g7 and the bishop g8.
        {"7k/6bp/5P2/3B4/8/8/8/K5R1 w - - 0 1", 5, true},
        // Without the rook Kxg7, and no mate in one follows.
        {"7k/6bp/5P2/3B4/8/8/8/K7 w - - 0 1", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TSearchFixture fx;
        TChessboard& node = fx.SetRoot(c.fen, uint16_t(c.plies));
        const std::string before = SquaresOf(node);
        EXPECT_EQ(CanWhitePawnMoveToSquareWin(node, Sq("g7")), c.found);
        EXPECT_EQ(SquaresOf(node), before);
    }
    TSearchFixture fx;
    // No white pawn can go to the square.
    EXPECT_FALSE(CanWhitePawnMoveToSquareWin(fx.SetRoot("7k/6bp/5P2/3B4/8/8/8/K5R1 w - - 0 1", 5), Sq("h8")));
}

TEST(UnblockFigurePredicates, FigureTakeableWithWinningPawn) {
    struct Case {
        const char* fen;
        const char* square;
        bool takeable;
    };
    const Case cases[] = {
        // The knight hangs to the rook and the a-pawn runs home.
        {"7k/8/P7/8/3n4/8/8/2KR4 w - - 0 1", "d4", true},
        // A black pawn defends the knight.
        {"7k/8/P7/4p3/3n4/8/8/2KR4 w - - 0 1", "d4", false},
        // Black keeps a second officer.
        {"6rk/8/P7/8/3n4/8/8/2KR4 w - - 0 1", "d4", false},
        // White has no pawn.
        {"7k/8/8/8/3n4/8/8/2KR4 w - - 0 1", "d4", false},
        // The lone black bishop still stands on the square: the safe
        // promotion estimate lets it join the race, so the pawn backs up nothing.
        {"8/8/8/4P3/3b4/8/k7/3R3K w - - 0 1", "d4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TSearchFixture fx;
        EXPECT_EQ(CanWhitePawnBackUpSquare(fx.SetRoot(c.fen, 11), Sq(c.square)), c.takeable);
    }
}

TEST(UnblockFigurePredicates, ForcedPromotionThroughTheSquare) {
    struct Case {
        const char* fen;
        int plies;
        bool forced;
    };
    const Case cases[] = {
        // Rxb8+ and a8 queens whatever Black does.
        {"1r5k/P7/8/8/8/8/8/1R4K1 w - - 0 1", 9, true},
        // Only Black's recaptures on the square count: the bishop that keeps a8
        // covered cannot take back on b8.
        {"1r5k/P7/8/8/4b3/8/8/1R4K1 w - - 0 1", 9, true},
        // No pawn on the seventh rank.
        {"1r5k/8/P7/8/8/8/8/1R4K1 w - - 0 1", 9, false},
        // Too few plies.
        {"1r5k/P7/8/8/8/8/8/1R4K1 w - - 0 1", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TSearchFixture fx;
        TChessboard& node = fx.SetRoot(c.fen, uint16_t(c.plies));
        const std::string before = SquaresOf(node);
        EXPECT_EQ(CanWhiteCaptureOnSquareKeepingPromotion(node, Sq("b8")), c.forced);
        EXPECT_EQ(SquaresOf(node), before);
    }
}

TEST(UnblockFigurePredicates, RecaptureThatStopsThePromotion) {
    TSearchFixture fx;
    // Rxe8+ Rxe8: the rook on e8 now covers c8 and the c-pawn has no capture.
    TChessboard& node = fx.SetRoot("r3r2k/2P5/8/8/8/8/8/4R2K w - - 0 1", 9);
    const std::string before = SquaresOf(node);
    EXPECT_FALSE(CanWhiteCaptureOnSquareKeepingPromotion(node, Sq("e8")));
    EXPECT_EQ(SquaresOf(node), before);
    // Without the second black rook nothing takes back.
    EXPECT_TRUE(CanWhiteCaptureOnSquareKeepingPromotion(fx.SetRoot("4r2k/2P5/8/8/8/8/8/4R2K w - - 0 1", 9), Sq("e8")));
}

TEST(CanWhiteCaptureOnSquareKeepingPromotion, BlackRecapturesDecide) {
    const struct {
        const char* fen;
        int plies;
        bool keeps;
    } cases[] = {
        {"6k1/6q1/8/4n3/8/8/8/4RK2 w - - 0 1", 5, false},   // no pawn on the seventh rank
        {"6k1/1P6/8/4n3/8/8/8/4RK2 w - - 0 1", 5, true},    // Rxe5 and nothing takes back
        {"6k1/1P4q1/8/4n3/8/8/8/4RK2 w - - 0 1", 5, false}, // Qxe5 covers b8
        {"6k1/1P4q1/8/4n3/8/8/8/4RKR1 w - - 0 1", 5, true}, // the queen is pinned on the g-file
        {"6k1/1P6/8/4n3/8/8/8/4RK2 w - - 0 1", 2, false},   // too few plies left
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, c.plies);
        EXPECT_EQ(CanWhiteCaptureOnSquareKeepingPromotion(b, Sq("e5")), c.keeps) << c.fen;
    }
}

}  // namespace search_heuristics_mobility_unblock_figure_predicates_test
