// White's safe move of the set-up analyses: a threatening move (a short mate
// threat or a squeeze) that is legal and leaves its piece where Black cannot
// take it. A plain safe waiting move is not enough.
#include <gtest/gtest.h>

#include "search/analysers/candidate/safe_white_move.h"
#include "search/analysers/searches/threat_moves.h"
#include "search/heuristics/kings/king_edge_helpers.h"
#include "search/probes/safe_mode.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_probes_safe_white_move_test {

namespace {

// With Rb2 boxed in behind Black's pawns and the white king and knight
// tied, White's one threat is Rxb5 (Rb8 mate after a pass), and a6xb5 takes
// the rook back.
constexpr const char* kOnlyThreatIsLost = "6kn/5ppp/p7/1p6/4p1p1/2pp2p1/1R4PP/6NK w - - 0 1";

TEST(HasSafeWhiteMove, OnlyAThreatWhosePieceStaysCounts) {
    const struct {
        const char* fen;
        bool safe;
    } cases[] = {
        // Nothing threatens, however safe the king's steps or the knight's jumps.
        {"k7/8/8/8/8/8/8/K7 w - - 0 1", false},
        {"7k/8/8/8/8/2p5/8/K1N5 w - - 0 1", false},
        {"6k1/5ppp/8/8/8/8/5PPP/6K1 w - - 0 1", false},
        {kOnlyThreatIsLost, false},
        // Kg1-h1 keeps Ra8 mate in hand, and nothing can take the king.
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", true},
    };
    for (const auto& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 15);
        EXPECT_EQ(HasSafeWhiteMove(root), c.safe) << c.fen;
    }
}

// The bare kings: White's only moves are plain king steps, which the safe
// unrepeated move leaves out too, so the rules that ask for neither of the two
// see a White without a spare move.
TEST(HasSafeWhiteMove, KingStepsAloneGiveNeitherSafeMove) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/8/8/8/8/8/K7 w - - 0 1", 15);
    EXPECT_FALSE(HasSafeUnrepeatedWhiteMove(root, 255, 0));
    EXPECT_FALSE(HasSafeWhiteMove(root));
}

// Rxb5 is White's one threat, but it gives no check: the single-reply test
// takes its move from White's checks that Black cannot take, and there is
// none here, however few squares Rxb5 leaves the black king.
TEST(WhiteMoveLeavingSingleReply, AQuietThreatIsNoCandidate) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot(kOnlyThreatIsLost, 15);
    TMove threats[256];
    ASSERT_EQ(ListThreateningWhiteMoves(root, threats), 1);
    EXPECT_TRUE(IsSameMove(threats[0], Mv("b2", "b5")));
    TMove move{};
    EXPECT_FALSE(FindWhiteMoveLeavingSingleReply(root, move));
}

} // namespace

} // namespace search_probes_safe_white_move_test
