// Black pawns about to promote and the pin test of a pawn's move, as the
// ordering of Black's replies asks them before scoring the replies.
#include <gtest/gtest.h>

#include "search/defence/promotion_defence_tests.h"
#include "search/defence/promotion_tests.h"
#include "search/defence/test_nodes.h"
#include "support/node_checks.h"

namespace search_defence_promotion_defence_tests_test {

namespace {

uint8_t Promoting(const std::string& fen, int plies = 10) {
    TStandaloneBoard root;
    SetRootFromFEN(root, fen, plies);
    const TNodeSnapshot before(root);
    const uint8_t square = FindPromotingBlackPawn(root);
    EXPECT_EQ(before.Differences(root), "") << fen;
    return square;
}

TEST(FindPromotingBlackPawn, SecondRankPawns) {
    struct Case {
        const char* fen;
        const char* expected; // nullptr: none
        const char* why;
    } cases[] = {
        {"7k/8/8/8/8/8/1pK5/8 b - - 0 1", nullptr, "the white king takes on b1"},
        {"7k/8/8/8/8/8/1pK5/R7 b - - 0 1", "b2", "bxa1 lands out of White's reach"},
        {"K7/8/8/8/8/8/3p3k/8 b - - 0 1", "d2", "the push is free"},
        {"K7/8/8/8/8/8/R2p3k/8 b - - 0 1", nullptr, "every promotion of the pawn is pinned"},
        {"K7/8/8/8/8/8/p1p4k/8 b - - 0 1", "a2", "the lower pawn first"},
        {"7K/8/8/1k6/8/8/p7/1R6 b - - 0 1", "a2", "in check: taking the checker on b1 promotes"},
        {"7K/8/8/1k6/8/8/p7/1R5R b - - 0 1", nullptr, "in check: the other rook takes back"},
        {"K7/8/8/8/1k6/2P5/6p1/8 b - - 0 1", "g2", "in check by a pawn: the pawn White cannot stop"},
    };
    for (const Case& c : cases) {
        const uint8_t expected = c.expected ? uint8_t(Sq(c.expected)) : NO_SQUARE;
        EXPECT_EQ(Promoting(c.fen), expected) << c.why;
    }
}

// A pawn marked as blocked promotes by taking, never by its push.
TEST(FindPromotingBlackPawn, BlockedPawnPromotesOnlyByTaking) {
    struct Case {
        const char* fen;
        const char* pawn;
        bool found;
    } cases[] = {
        {"7k/8/8/8/8/8/1pK5/R7 b - - 0 1", "b2", true}, // bxa1
        {"K7/8/8/8/8/8/3p3k/8 b - - 0 1", "d2", false}, // only the push
    };
    for (const Case& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 10);
        root.m_aBoard[Sq(c.pawn)] = BP | BLOCKED_PAWN_MARK;
        EXPECT_EQ(FindPromotingBlackPawn(root), c.found ? uint8_t(Sq(c.pawn)) : NO_SQUARE) << c.fen;
    }
}

TEST(FindPromotingBlackPawn, ThirdRankPawns) {
    // c3-c2 cannot be stopped: the rook reaches neither c1 nor the first
    // rank, and has no check on the king behind its own pawn.
    const char* running = "K7/8/8/7R/7p/2p5/p7/k7 b - - 0 1";
    EXPECT_EQ(Promoting(running), Sq("c3"));
    // With one ply left no step is tried, whatever the position.
    TStandaloneBoard root;
    SetRootFromFEN(root, running, 2);
    root.m_nPlies = 1;
    EXPECT_EQ(FindPromotingBlackPawn(root), NO_SQUARE);
    // A rook that reaches the first rank stops it; one on the second rank covers c2.
    EXPECT_EQ(Promoting("K2R4/8/8/8/8/2p5/p7/k7 b - - 0 1"), NO_SQUARE);
    EXPECT_EQ(Promoting("K7/8/8/8/8/2p5/p6R/k7 b - - 0 1"), NO_SQUARE);
    // Beside the white king on the first rank: the black rook covers d2 and
    // d1 behind the pawn and White has no man to take on either.
    EXPECT_EQ(Promoting("8/3r4/8/8/8/3p4/8/2K4k b - - 0 1"), Sq("d3"));
    // A pawn whose push square is occupied is no threat, though Black covers d1.
    EXPECT_EQ(Promoting("8/3r4/8/8/8/3pn3/3N4/2K4k b - - 0 1"), NO_SQUARE);
    // Beside the white king the pawn may still run by a capture on the far
    // side: dxe2 and e1 cannot be covered (d1 and d2 are White's own).
    EXPECT_EQ(Promoting("7k/8/8/8/8/3p4/3PN3/2KN4 b - - 0 1"), Sq("d3"));
}

TEST(IsPawnMovePinned, LinesAndEdges) {
    TChessboard b = NodeWithPieces("Ka8 Ra2 pd2 kh2");
    EXPECT_TRUE(IsPawnMovePinned(b, Sq("d2"), Sq("d1"), Sq("h2"), false));
    EXPECT_TRUE(IsPawnMovePinned(b, Sq("d2"), Sq("c1"), Sq("h2"), false));
    // An edge pawn with its king off the edge: nothing can stand beyond it.
    b = NodeWithPieces("Ka8 Rb1 pa2 kf2");
    EXPECT_FALSE(IsPawnMovePinned(b, Sq("a2"), Sq("b1"), Sq("f2"), false));
    // A white pawn pinned on a diagonal may take the pinner, not push.
    b = NodeWithPieces("Kc5 Pe7 kh7 bf8");
    EXPECT_TRUE(IsPawnMovePinned(b, Sq("e7"), Sq("e8"), Sq("c5"), true));
    EXPECT_FALSE(IsPawnMovePinned(b, Sq("e7"), Sq("f8"), Sq("c5"), true));
    EXPECT_FALSE(IsPawnMovePinned(b, Sq("e7"), Sq("e8"), Sq("c4"), true)); // no line with the king
}

TEST(HasSecureWhitePromotion, InCheckOnlyTheCheckerCounts) {
    // The rook on c8 checks the king on c3: g7-g8 does not answer it.
    auto secure = [](const std::string& pieces) {
        return AskKeepingNode(
            NodeWithPieces(pieces), [](TChessboard& b) { return HasSecureWhitePromotion(b); }, pieces);
    };
    EXPECT_FALSE(secure("Kc3 Pg7 ka5 rc8"));
    EXPECT_TRUE(secure("Kc3 Pb7 ka5 rc8"));
    EXPECT_TRUE(secure("Kc3 Pd7 ka5 rc8"));
}

} // namespace

}  // namespace search_defence_promotion_defence_tests_test
