#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "chess/predicates/mates/register_probes.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace chess_predicates_mates_next_record_probes_test {

namespace {

struct Node {
    TStandaloneBoard root;
    Node(const std::string& fen, int plies) { SetRootFromFEN(root, fen, plies); }
};

TEST(AllBlackRepliesAllowMateInOne, WithoutRepliesMateCountsAndStalemateDoesNot) {
    Node mated("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 10);
    EXPECT_TRUE(AllBlackRepliesAllowMateInOne(mated.root));
    EXPECT_TRUE(AllBlackRepliesMatedShort(mated.root));
    Node stalemate("k7/P7/1K6/8/8/8/8/8 b - - 0 1", 10);
    EXPECT_FALSE(AllBlackRepliesAllowMateInOne(stalemate.root));
    EXPECT_FALSE(AllBlackRepliesMatedShort(stalemate.root));
}

TEST(AllBlackRepliesMatedShort, MateInTwoAfterEveryReply) {
    // After Ka7 or Kb8 White mates in two, not at once.
    Node n("k7/8/2K5/8/8/8/8/7Q b - - 0 1", 10);
    TNodeSnapshot before(n.root);
    EXPECT_TRUE(AllBlackRepliesMatedShort(n.root));
    EXPECT_FALSE(AllBlackRepliesAllowMateInOne(n.root));
    EXPECT_EQ(before.Differences(n.root), "");
}

TEST(AllBlackRepliesMatedShort, OnlyKingMoveMatedInTwoAndFreeKingEscapes) {
    // Black's only move is Kb8, after which Rc8 mates.
    Node boxed("k7/2R5/1K6/8/8/8/8/8 b - - 0 1", 6);
    EXPECT_TRUE(AllBlackRepliesMatedShort(boxed.root));
    // With the white king far away the black king's moves escape.
    Node free("k7/8/8/8/8/8/8/K6R b - - 0 1", 6);
    EXPECT_FALSE(AllBlackRepliesMatedShort(free.root));
}

TEST(CanBlackMoveWhileWhitePasses, WhiteInCheckAnswersAtOnce) {
    Node n("4k3/8/8/8/8/8/8/r3K3 w - - 0 1", 9);
    ASSERT_NE(n.root.m_chWhiteCheck, -1);
    EXPECT_TRUE(CanBlackMoveWhileWhitePasses(n.root));
    EXPECT_EQ(CountBlackMovesWhileWhitePasses(n.root), 1);
}

TEST(CanBlackMoveWhileWhitePasses, QuietMovesAndChecksWhiteCannotTakeCount) {
    Node quiet("7k/6pp/8/8/8/8/8/4K3 b - - 0 1", 10);
    EXPECT_TRUE(CanBlackMoveWhileWhitePasses(quiet.root));
    EXPECT_EQ(CountBlackMovesWhileWhitePasses(quiet.root), 5); // Kg8, g6, g5, h6, h5
    // Rg2+ does not count (the king takes the rook), every other rook move and
    // king step does (Ra1+ among them): 14 rook moves and 5 king steps, less Rg2+.
    Node check("4k3/8/8/8/8/8/r7/6K1 b - - 0 1", 10);
    EXPECT_TRUE(CanBlackMoveWhileWhitePasses(check.root));
    EXPECT_EQ(CountBlackMovesWhileWhitePasses(check.root), 18);
    Node stalemate("k7/P7/1K6/8/8/8/8/8 b - - 0 1", 10);
    EXPECT_FALSE(CanBlackMoveWhileWhitePasses(stalemate.root));
    EXPECT_EQ(CountBlackMovesWhileWhitePasses(stalemate.root), 0);
}

TEST(CountBlackMovesWhileWhitePasses, ReplyAfterWhichWhiteCannotWinCountsOnceMoreWhenAccepted) {
    // Kxb2 is Black's only move and leaves White the bare king: one for that,
    // and one more because White, passing, has no check to punish.
    Node n("8/8/8/8/8/8/1R6/k6K b - - 0 1", 10);
    TChessboard& child = ChildOnNextRecord(n.root);
    TMove take = MakeMove4(Sq("a1"), Sq("b2"));
    ASSERT_LT(MakeBlackMove(child, take, 0), 0);
    EXPECT_TRUE(CanBlackMoveWhileWhitePasses(n.root));
    EXPECT_EQ(CountBlackMovesWhileWhitePasses(n.root), 2);
}

// Black passes at the ancestor and White's threat is looked for; the record
// of the line below the ancestor comes back as it was.
TEST(MateAfterBlackPassAtAncestor, ThreatsAfterTheBlackPass) {
    struct Case {
        const char* fen;
        const char* reply;
        bool threat;
    } cases[] = {
        {"6k1/5ppp/1p6/8/8/8/8/R5K1 b - - 0 1", "b6-b5", true},    // Ra8 mates after the pass
        {"6k1/5ppp/1p6/8/8/8/8/2R3K1 b - - 0 1", "b6-b5", true},   // Rc8 as well
        {"6k1/5p1p/1p4p1/8/8/8/8/R5K1 b - - 0 1", "b6-b5", false}, // the king has g7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 10);
        TChessboard& child = PlayByHand(root, c.reply);
        const TChessboard before = child;
        EXPECT_EQ(IsMateAfterBlackPassAtAncestor(child, root) != 0, c.threat);
        EXPECT_EQ(std::memcmp(&before, &child, sizeof before), 0);
    }
    // Black in check at the ancestor: no pass.
    TStandaloneBoard checked;
    SetRootFromFEN(checked, "R5k1/5p1p/6p1/8/8/8/8/6K1 b - - 0 1", 10);
    TChessboard& escape = PlayByHand(checked, "g8-g7");
    EXPECT_EQ(IsMateAfterBlackPassAtAncestor(escape, checked), 0);
}

} // namespace

} // namespace chess_predicates_mates_next_record_probes_test
