// White's checking answers to a black reply.
#include <gtest/gtest.h>

#include "search/defence/checking_move.h"
#include "search/defence/test_nodes.h"
#include "support/search_fixture.h"

namespace search_defence_checking_move_test {

namespace {

bool HasCheck(const std::string& pieces, const char* from = "a1", const char* to = "a1") {
    return AskKeepingNode(
        NodeWithPieces(pieces, from, to), [](TChessboard& b) { return WhiteHasCheckingMove(b); }, pieces);
}

TEST(WhiteHasCheckingMove, PromotionOnB8) {
    EXPECT_TRUE(HasCheck("Kh1 Pb7 kd7"));         // b8=N checks d7
    EXPECT_TRUE(HasCheck("Kh1 Pb7 ke8"));         // b8=Q sees e8 along the rank
    EXPECT_FALSE(HasCheck("Kh1 Pb7 ke8 nd8"));    // the rank is shut
    EXPECT_FALSE(HasCheck("Kc8 Pb7 ke8"));        // shut by White's own piece
    EXPECT_FALSE(HasCheck("Kh1 Pb7 nb8 kd7"));    // no room to promote, nothing to take
    EXPECT_TRUE(HasCheck("Kh1 Pb7 nb8 rc8 kd7")); // bxc8=Q
}

TEST(WhiteHasCheckingMove, PiecesByKind) {
    struct Case {
        const char* pieces;
        bool check;
    };
    const Case cases[] = {
        {"Kh1 Pd5 ke7", true},          // d5-d6
        {"Kh1 Pd2 ke5", true},          // d2-d4
        {"Kh1 Pd2 Bd3 ke5", false},     // the double step is blocked
        {"Kh1 Pd5 ke7 nd6", false},     // pushes are blocked; nothing to take
        {"Kh1 Pc5 ke7 nd6", true},      // c5xd6
        {"Kh1 Nb1 ke4", true},          // Nc3 or Nd2
        {"Kh1 Bc1 kh8", true},          // Bb2
        {"Kh1 Bb1 kh7 pg6", true},      // Bxg6 takes the lone piece in the way
        {"Kh1 Bb1 kh7 pg6 pf5", false}, // two pieces in the way
        {"Kh1 Ba1 kh7", false},         // other square colour
        {"Kh1 Ra1 kh8 ph7 pg7 ng8", false},
        {"Kh1 Ra2 kh8 pg7", true}, // Ra8 or Rh2
        {"Kh1 Qa3 kh8 pg7 ph7 ng8", false},
        {"Kh1 Qa2 kh8 pg7 ph7", true}, // Qg8
        {"Kb1 Rd1 Pd7 kd8", false},    // the screening pawn cannot leave the file
        {"Kb1 Rd1 Pd7 kd8 pc8", true}, // dxc8
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasCheck(c.pieces), c.check) << c.pieces;
}

TEST(WhiteHasCheckingMove, PinnedPieces) {
    // The knight pinned on the d-file may not jump to c5 or e5.
    EXPECT_FALSE(HasCheck("Kd1 Nd3 kd7 rd5"));
    EXPECT_TRUE(HasCheck("Kd1 Nd3 kd7 rh5"));
    // The pinned bishop takes its pinner along the pin line and sees the king.
    EXPECT_TRUE(HasCheck("Ka1 Bb2 kh8 qc3"));
}

TEST(WhiteHasCheckingMove, EnPassant) {
    EXPECT_TRUE(HasCheck("Kh1 Ph5 kf7 pg5", "g7", "g5")); // hxg6 checks f7
    EXPECT_FALSE(HasCheck("Kh1 Ph5 kf7 pg5", "g6", "g5"));
    // The capture opens the rook's rank on the black king.
    EXPECT_TRUE(HasCheck("Kh1 Ra5 Pb5 kh5 pc5", "c7", "c5"));
    EXPECT_FALSE(HasCheck("Kh1 Ra5 Pb5 kh5 pc5", "c6", "c5"));
}

TEST(WhiteHasCheckingMove, EnPassantUncoversADiagonal) {
    struct Case {
        const char* pieces;
        const char* from;
        const char* to;
        bool check;
    };
    const Case cases[] = {
        // exf6 opens c7-g3.
        {"Kh1 Bc7 Pe5 kg3 pf5 pe6", "f7", "f5", true},
        // exd6 leaves e5, but the pawn landing on d6 shuts the same diagonal.
        {"Kh1 Bc7 Pe5 kg3 pd5 pe6", "d7", "d5", false},
        // cxd6 takes the pawn that shut b3-f7.
        {"Kh1 Bb3 Pc5 kf7 pd5", "d7", "d5", true},
        // The same, but e6 still stands between the taken pawn and the king.
        {"Kh1 Bb3 Pc5 kf7 pd5 pe6", "d7", "d5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasCheck(c.pieces, c.from, c.to), c.check)
            << c.pieces << " after " << c.from << "-" << c.to;
}

TEST(WhiteHasCheckingMove, LongCastlingNeedsAnEmptyB1) {
    TSearchFixture f;
    EXPECT_TRUE(WhiteHasCheckingMove(f.SetRoot("8/8/8/2pk4/8/8/8/R3K3 w Q - 0 1", 5)));
    EXPECT_FALSE(WhiteHasCheckingMove(f.SetRoot("8/8/8/2pk4/8/8/8/Rn2K3 w Q - 0 1", 5)));
}

// Castling rights come from the node's own chain when it has no search root,
// as the move generator reads them: short castling is the only check here,
// the rook a2 covering every king step off the first rank.
TEST(WhiteHasCheckingMove, CastlingRightsOfABareChain) {
    EXPECT_TRUE(HasCheck("Ke1 Rh1 kb1 ra2"));
    // A black bishop on g1 bars the castling.
    EXPECT_FALSE(HasCheck("Ke1 Rh1 kb1 ra2 bg1"));
}

TEST(WhiteHasCheckingEvasion, CheckingAnswers) {
    // The rook a1 checks; the knight interposes on d1 and checks c3.
    EXPECT_TRUE(HasCheck("Kg1 Pf2 Pg2 Ph2 Nb2 kc3 ra1"));
    EXPECT_FALSE(HasCheck("Kg1 Pf2 Pg2 Ph2 Nb2 kb5 ra1"));
    // A white rook behind the white king on the black king's file: any step off the file checks.
    EXPECT_TRUE(HasCheck("Ke2 Re1 ke8 bb5"));
    EXPECT_FALSE(HasCheck("Ke2 Re1 ke8 bb5 pe5"));
}

} // namespace

} // namespace search_defence_checking_move_test
