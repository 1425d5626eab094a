// What a promotion wins, and whether Black can take an arriving man.
#include "chess/predicates/pawns/promotion_gain.h"

#include <gtest/gtest.h>

#include <cstring>

#include "chess/predicates/captures/captures.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace chess_predicates_pawns_promotion_gain_test {

namespace {

TPromotionGain White(const char* fen, const char* from, const char* to) {
    TStandaloneBoard root;
    SetRootFromFEN(root, fen, 9);
    const TChessboard before = root;
    const int f = Sq(from), t = Sq(to);
    TPromotionGain g = EvaluateWhitePromotion(root, f & 7, f >> 3, t & 7, t >> 3);
    EXPECT_EQ(std::memcmp(&before, &root, sizeof root), 0) << fen;
    return g;
}

TEST(EvaluateWhitePromotion, ExchangeOnThePromotionSquare) {
    TPromotionGain g = White("r6k/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7", "a8");
    EXPECT_EQ(g.m_nAllowed, 1); // nothing guards a8: the caller adds the rook's 5
    EXPECT_EQ(g.m_nGain, 8);
    // Only the black king on c7 guards b8, and a white knight covers it too.
    g = White("8/1Pk5/N7/8/8/8/8/4K3 w - - 0 1", "b7", "b8");
    EXPECT_EQ(g.m_nAllowed, 1);
    EXPECT_EQ(g.m_nGain, 8);
    g = White("8/1Pk5/8/8/8/8/8/4K3 w - - 0 1", "b7", "b8");
    EXPECT_EQ(g.m_nAllowed, 0); // the king takes and nothing recaptures
    // A lone rook guard and a white recapture: the rook's value less the pawn.
    g = White("1r5k/P7/8/8/8/8/8/R3K3 w - - 0 1", "a7", "a8");
    EXPECT_EQ(g.m_nAllowed, 1);
    EXPECT_EQ(g.m_nGain, 4);
    // A lone guard without a recapture: nothing won.
    g = White("1r5k/P7/8/8/8/8/8/4K3 w - - 0 1", "a7", "a8");
    EXPECT_EQ(g.m_nAllowed, 0);
    // Two guards, White's cheapest recapturer (a knight) below Black's cheapest (a rook).
    g = White("1r5k/P7/1N6/8/8/8/7K/r7 w - - 0 1", "a7", "a8");
    EXPECT_EQ(g.m_nAllowed, 1);
    EXPECT_EQ(g.m_nGain, 1);
}

TEST(EvaluateWhitePromotion, CheckAndPin) {
    // A bishop on h2 checks the king on g1: a capture elsewhere is refused.
    TPromotionGain g = White("r6k/1P6/8/8/8/8/7b/6K1 w - - 0 1", "b7", "a8");
    EXPECT_EQ(g.m_nAllowed, 0);
    EXPECT_EQ(g.m_nGain, 0);
    // Pinned on the seventh rank by a rook against the king on h7.
    g = White("2n5/rP4K1/8/8/8/8/8/k7 w - - 0 1", "b7", "b8");
    EXPECT_EQ(g.m_nAllowed, 0);
}

TEST(EvaluateBlackPromotion, MirrorsTheWhiteTest) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/1p6/R6K b - - 0 1", 10);
    TPromotionGain g = EvaluateBlackPromotion(root, 1, 1, 0, 0);
    EXPECT_EQ(g.m_nAllowed, 1); // takes the rook, nothing recaptures
    EXPECT_EQ(g.m_nGain, 8);
    SetRootFromFEN(root, "4k3/8/8/8/8/8/1p6/7K b - - 0 1", 10);
    g = EvaluateBlackPromotion(root, 1, 1, 1, 0);
    EXPECT_EQ(g.m_nGain, 8);
    // The rook on b5 reaches b1 once the pawn has left b2, and Black cannot retake.
    SetRootFromFEN(root, "4k3/8/8/1R6/8/8/1p6/7K b - - 0 1", 10);
    g = EvaluateBlackPromotion(root, 1, 1, 1, 0);
    EXPECT_EQ(g.m_nAllowed, 0);
    // The same with a black rook behind the pawn: the new queen is recaptured for a rook.
    SetRootFromFEN(root, "4k3/8/8/1R6/8/8/1p6/r6K b - - 0 1", 10);
    g = EvaluateBlackPromotion(root, 1, 1, 1, 0);
    EXPECT_EQ(g.m_nAllowed, 1);
    EXPECT_EQ(g.m_nGain, 4);
}

TEST(CanBlackTakeOnSquare, KingNeedsAnUnguardedSquare) {
    TChessboard b = BoardWithPieces("Ka1 ke5 Rd1");
    EXPECT_FALSE(CanBlackTakeOnSquare(b, 3, 3)); // d4: next to the king, guarded by the rook
    EXPECT_TRUE(CanBlackTakeOnSquare(b, 4, 3));  // e4 is not guarded
    b = BoardWithPieces("Ka1 ke5 Rd1 nb5");
    EXPECT_TRUE(CanBlackTakeOnSquare(b, 3, 3)); // the knight takes on d4
}

// In check from another square Black must answer the check: the knight may
// not take on d4, only the king may, and only a man White does not guard.
TEST(CanBlackTakeOnSquare, InCheckOnlyTheKingTakes) {
    const struct {
        const char* pieces;
        int check; // square of the checker, 64 for a double check
        int file, rank;
        bool takes;
    } cases[] = {
        {"Ka1 ke5 Re1 Pc3 nb5", 4, 3, 3, false},  // d4 guarded by c3: the knight is tied by the check
        {"Ka1 ke5 Re1 nb5", 4, 3, 3, true},       // d4 unguarded: the king takes
        {"Ka1 ke5 Re1 Pc3 nb5", 64, 3, 3, false}, // double check: the same
        {"Ka1 ke5 Rd1 nb5", -1, 3, 3, true},      // no check: the knight takes on d4 though the rook guards it
        {"Ka1 ke5 Nd3 nb4", 19, 3, 2, true},      // the checker itself may be taken by any man
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pieces);
        TChessboard b = BoardWithPieces(c.pieces);
        b.m_chBlackCheck = int8_t(c.check);
        EXPECT_EQ(CanBlackTakeOnSquare(b, c.file, c.rank), c.takes);
    }
}

} // namespace

}  // namespace chess_predicates_pawns_promotion_gain_test
