// White's answers to a check given by a black reply.
#include <gtest/gtest.h>

#include "chess/predicates/checks/check_answers.h"
#include "search/defence/test_nodes.h"

namespace chess_predicates_checks_check_answers_test {

namespace {

TChessboard Checked(const std::string& pieces, const char* from = "a1", const char* to = "a1") {
    return NodeWithPieces(pieces, from, to);
}

bool Parries(const std::string& pieces, const char* from = "a1", const char* to = "a1") {
    TChessboard b = Checked(pieces, from, to);
    return CanWhiteParryCheck(b);
}

// The white king on d4, every flight shut: the knight d2 covers c4 and e4,
// the rook h3 the third rank, the rook h5 d5 and e5, the pawn b6 guards c5.
const std::string kNet = "Kd4 kh8 nd2 rh3 rh5 pb6 pc5";

TEST(CanWhiteParryCheck, EnPassantAgainstTheDoubleStep) {
    for (const char* pawn : {" Pb5", " Pd5"}) {
        SCOPED_TRACE(pawn);
        TChessboard b = Checked(kNet + pawn, "c7", "c5");
        ASSERT_EQ(b.m_chWhiteCheck, Sq("c5"));
        const TNodeSnapshot before(b);
        EXPECT_TRUE(CanWhiteParryCheck(b));
        EXPECT_EQ(before.Differences(b), "");
        // Not after a single step.
        b.m_LastMove = MakeMove4(Sq("c6"), Sq("c5"));
        EXPECT_FALSE(CanWhiteParryCheck(b));
    }
    EXPECT_FALSE(Parries(kNet, "c7", "c5"));
    // The d5 pawn pinned on the king's file cannot take.
    EXPECT_FALSE(Parries(kNet + " Pd5 rd8", "c7", "c5"));
}

TEST(CanWhiteParryCheck, FlightsCapturesAndInterpositions) {
    // A flight is enough, even against a double check.
    EXPECT_TRUE(Parries("Ke1 ke8 re7 bb4"));
    // Double check without a flight: neither taking one checker nor interposing helps.
    TChessboard b = Checked("Kh1 Rg1 Pg2 Qf5 ka8 rh8 nf2");
    ASSERT_EQ(b.m_chWhiteCheck, 64);
    EXPECT_FALSE(CanWhiteParryCheck(b));
    EXPECT_TRUE(Parries("Kh1 Rg1 Pg2 Qf5 ka8 rh8")); // Qh5 interposes
    // Back-rank check by a rook: taken by a bishop, or blocked on f1 or d1.
    EXPECT_FALSE(Parries("Kg1 Pf2 Pg2 Ph2 kh6 ra1"));
    EXPECT_TRUE(Parries("Kg1 Pf2 Pg2 Ph2 Bf6 kh6 ra1"));
    EXPECT_TRUE(Parries("Kg1 Pf2 Pg2 Ph2 Bd3 kh6 ra1"));
    EXPECT_TRUE(Parries("Kg1 Pf2 Pg2 Ph2 Rd8 kh6 ra1"));
    // The pawn b2 checks; the knight d1 pinned on the first rank may not take it,
    // the queen c3 on the checker's own diagonal may.
    EXPECT_FALSE(Parries("Ka1 Pa2 Nd1 kh8 rh1 rh2 pb2 be4"));
    EXPECT_TRUE(Parries("Ka1 Pa2 Nb1 Qc3 kg8 bh8 rh2 pb2"));
}

TEST(FindSkeweredWhitePiece, BehindTheKingOnTheCheckLine) {
    EXPECT_EQ(FindSkeweredWhitePiece(Checked("Kd2 Qe1 kh8 bb4")), Sq("e1"));
    EXPECT_EQ(FindSkeweredWhitePiece(Checked("Kd2 Pe1 kh8 bb4")), NO_SQUARE);
    EXPECT_EQ(FindSkeweredWhitePiece(Checked("Kd2 Qh2 kh8 bb4 ne1")), NO_SQUARE);
    // Worth as much as the checker: lost when it is the last of its class, else when undefended.
    EXPECT_EQ(FindSkeweredWhitePiece(Checked("Kd2 Be1 kh8 bb4")), Sq("e1"));
    EXPECT_EQ(FindSkeweredWhitePiece(Checked("Kd2 Be1 Nh3 kh8 bb4")), NO_SQUARE); // the king guards e1
    EXPECT_EQ(FindSkeweredWhitePiece(Checked("Kd3 Rd1 kh8 rd7")), Sq("d1"));
    EXPECT_EQ(FindSkeweredWhitePiece(Checked("Kd3 Rd1 Rh1 kh8 rd7")), NO_SQUARE);
    EXPECT_EQ(FindSkeweredWhitePiece(Checked("Kd3 Rd1 Rh5 kh8 rd7")), Sq("d1"));
    // A knight checker has no line.
    EXPECT_EQ(FindSkeweredWhitePiece(Checked("Kd2 Qe1 kh8 nb3")), NO_SQUARE);
}

TEST(CanWhiteInterposeOnCheckLine, DistantLineCheckersOnly) {
    EXPECT_TRUE(CanWhiteInterposeOnCheckLine(Checked("Ke1 Nc3 kh8 qe8"))); // Ne2 or Ne4
    EXPECT_FALSE(CanWhiteInterposeOnCheckLine(Checked("Ke1 Nh1 kh8 qe8")));
    EXPECT_FALSE(CanWhiteInterposeOnCheckLine(Checked("Ke1 Nc3 kh8 qe2"))); // next to the king
}

} // namespace

}  // namespace chess_predicates_checks_check_answers_test
