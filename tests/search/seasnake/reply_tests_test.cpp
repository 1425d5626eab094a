#include "search/seasnake/reply_tests.h"

#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/free_piece_moves.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_seasnake_reply_tests_test {

namespace {

TEST(FreePieceMoves, PassChainCasesOfBothTests) {
    const struct {
        const char* fen;
        int plies;
        int expected;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", 9, 1},  // White passes in check from a rook: it takes
        {"k7/ppB5/8/8/8/8/3p4/4K3 w - - 0 1", 9, 0}, // a pawn checks and no piece can move
        {"k7/8/8/8/8/8/8/4K3 w - - 0 1", 9, 1},     // the black king alone counts
        {"k7/ppB5/8/8/8/8/8/4K3 b - - 0 1", 10, 0}, // only pawn moves
        {"k7/8/1K6/8/8/8/8/7R b - - 0 1", 10, 0},   // Kb8 is met by Rh8 mate
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, c.plies);
        EXPECT_EQ(HasBlackPieceMoveWithoutQuickMate(b), c.expected) << c.fen;
        EXPECT_EQ(HasBlackPieceMoveWithoutMateInOne(b), c.expected) << c.fen;
    }
}

TEST(AllBlackMovesAllowQuickMate, RepliesThatCountAndTheProtectedPiece) {
    const struct {
        const char* fen;
        bool withPair;
        int expected;
    } cases[] = {
        {"k7/2K5/1Q6/8/8/8/8/8 b - - 0 1", false, 1},    // no playable reply
        {"k7/8/1K6/8/8/8/8/7R b - - 0 1", false, 1},     // Kb8 Rh8 mate
        {"k7/8/8/8/8/8/8/4K2R b - - 0 1", false, 0},     // the king walks away
        {"k7/8/1K6/3r4/8/8/8/7R b - - 0 1", false, 0},   // the rook's moves escape
        {"k7/8/1K6/3r4/8/8/8/7R b - - 0 1", true, 1},    // ... unless it is the protected piece
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 10);
        const uint8_t pair[2] = {uint8_t(Sq("d5")), NO_SQUARE};
        EXPECT_EQ(AllBlackMovesAllowQuickMate(b, c.withPair ? pair : nullptr), c.expected) << c.fen;
    }
    // Under the sea-snake the pendulum piece is the protected one.
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/8/1K6/3r4/8/8/8/7R b - - 0 1", 10);
    SeaSnakeRecord& r = b.m_pSearchData->m_SeaSnake;
    ClearSeaSnakeRecord(r);
    r.m_chPendulumSquare2 = uint8_t(Sq("d6"));
    r.m_chPendulumSquare1 = uint8_t(Sq("d5"));
    r.m_chPendulumPiece = BR;
    b.m_nHeuristics |= SH_SEASNAKE;
    EXPECT_EQ(AllBlackMovesAllowQuickMate(b, nullptr), 1);
}

TEST(ReplyAvoidingQuickerMate, PromotionEscapeSearchAndMate) {
    const struct {
        const char* fen;
        const char* white;
        int expected;
    } cases[] = {
        {"7k/8/8/8/8/8/1p6/2N3K1 w - - 0 1", "g1h1", 1}, // bxc1 promotes where White cannot take
        {"k7/8/1K6/8/8/8/7R/8 w - - 0 1", "h2h1", 0},    // Kb8 Rh8 mate
        {"k7/8/8/8/8/8/7R/4K3 w - - 0 1", "h2h1", 1},    // no quick mate
    };
    for (const auto& c : cases) {
        TSearchFixture fx;
        TChessboard& root = fx.SetRoot(c.fen, 11);
        ClearSeaSnakeRecord(fx.data->m_SeaSnake);
        TChessboard& node = fx.Play(root, c.white);
        EXPECT_EQ(HasBlackReplyAvoidingQuickerMate(node), c.expected) << c.fen;
    }
}

} // namespace

}  // namespace search_seasnake_reply_tests_test
