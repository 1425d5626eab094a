// The head of the ordering's per-reply loop: the reply made on the child
// record, repetitions of the line, checks that mate White, and what the
// frame is told to do next.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "search/defence/ordering/reply_head.h"
#include "search/defence/test_nodes.h"
#include "support/search_fixture.h"

namespace search_defence_ordering_reply_head_test {

namespace {

struct THead {
    EReplyStep step;
    int result;
    uint8_t score;        // the reply's score byte afterwards
    TDefenceFrame frame;  // the loop state afterwards
    TDefenceReplyInfo reply;
};

// The head of `uci` played at `node` (Black to move) by the member given,
// after the frame has made the reply on the child record.
template <EDefenceKind Kind = EDefenceKind::FindMate, bool bSmall = false>
THead Head(TChessboard& node, const std::string& uci, bool repetitionSeen = false) {
    TMove list[1] = {MoveFromUci(uci)};
    THead h{};
    h.frame.m_bRepetitionSeen = repetitionSeen ? 1 : 0;
    h.frame.m_pNode = &node;
    h.frame.m_pSearchData = node.m_pSearchData;
    h.frame.m_pMoves = list;
    h.frame.m_nCount = 1;
    TChessboard& child = ChildOnNextRecord(node);
    TMove copy = list[0];
    EXPECT_GT(MakeBlackMove(child, copy, 0), 0) << uci;
    const bool light = node.m_nPlies <= 13;
    h.step = RunReplyHead<Kind, bSmall, false>(h.frame, child, list[0], h.reply, light);
    h.result = h.frame.m_nResult;
    h.score = list[0].score;
    return h;
}

// A knight goes out and back for each side: the node is the position after
// White's knight has come home; Black's Nf6-g8 restores the root.
struct TKnightShuffle {
    TSearchFixture fx;
    TChessboard* node;
    TKnightShuffle(uint16_t rootPlies, bool safeMode, uint8_t relaxStage = 0,
                   const char* fen = "6nk/8/8/8/8/8/8/R5NK w - - 0 1") {
        fx.problem.m_bSafeMode.store(safeMode ? 1 : 0);
        TChessboard& root = fx.SetRoot(fen, rootPlies, relaxStage);
        fx.problem.m_nPliesCopy = uint16_t(rootPlies + 2); // the solve started above the line
        TChessboard& a = fx.Play(root, "g1f3");
        TChessboard& b = fx.Play(a, "g8f6");
        node = &fx.Play(b, "f3g1");
    }
};

TEST(RunReplyHead, RepetitionInQuickModeEndsTheCall) {
    TKnightShuffle line(25, false);
    TSearchData& sd = *line.fx.data;
    const uint16_t plies = line.node->m_nPlies;
    sd.m_aDepthMark[plies] = 0;
    const THead h = Head(*line.node, "f6g8");
    EXPECT_EQ(h.step, EReplyStep::EndCall);
    EXPECT_EQ(h.result, -3);
    // The mark of the node's plies rises to the root's plies, and never falls.
    EXPECT_EQ(sd.m_aDepthMark[plies], 25);
    sd.m_aDepthMark[plies] = 40;
    EXPECT_EQ(Head(*line.node, "f6g8").result, -3);
    EXPECT_EQ(sd.m_aDepthMark[plies], 40);
    // Another reply repeats nothing and goes on to be scored.
    const THead other = Head(*line.node, "f6e4");
    EXPECT_EQ(other.step, EReplyStep::GoOn);
    EXPECT_EQ(other.reply.m_chMovedPiece, BN);
    EXPECT_EQ(other.reply.m_chToFile, 4);
    EXPECT_EQ(other.reply.m_chToRank, 3);
}

TEST(RunReplyHead, RepetitionInSafeModeIsDeferred) {
    // Distance 4 at a node with 22 plies left: noted for the end of the pass.
    TKnightShuffle line(25, true);
    const THead h = Head(*line.node, "f6g8");
    EXPECT_EQ(h.step, EReplyStep::NextReply);
    EXPECT_EQ(h.frame.m_bRepetitionSeen, 1);
    EXPECT_EQ(h.frame.m_nRepetitionDepth, 25);
    // The pass without heuristics defers the same way.
    TKnightShuffle relaxed(25, false, 2);
    EXPECT_EQ(Head(*relaxed.node, "f6g8").frame.m_bRepetitionSeen, 1);
    // Below 14 plies the safe contexts do not look for repetitions at all.
    TKnightShuffle shallow(15, true);
    const THead s = Head(*shallow.node, "f6g8");
    EXPECT_EQ(s.step, EReplyStep::GoOn);
    EXPECT_EQ(s.frame.m_bRepetitionSeen, 0);
}

TEST(RunReplyHead, RepeatedPositionBeyondTheProblemsPliesIsIgnored) {
    TKnightShuffle line(25, false);
    line.fx.problem.m_nPliesCopy = 24;
    EXPECT_EQ(Head(*line.node, "f6g8").step, EReplyStep::GoOn);
    // A node outside any problem (the short mate tests of free-standing
    // boards) has no bound for its line: no repetition is judged.
    TKnightShuffle free(25, false);
    free.node->m_pProblem = nullptr;
    EXPECT_EQ(Head(*free.node, "f6g8").step, EReplyStep::GoOn);
}

// Both kings walk a triangle: the child repeats the root six plies up.
struct TKingTriangle {
    TSearchFixture fx;
    TChessboard* node;
    TKingTriangle(uint16_t rootPlies, bool safeMode) {
        fx.problem.m_bSafeMode.store(safeMode ? 1 : 0);
        TChessboard& root = fx.SetRoot("7k/8/8/8/8/8/8/R6K w - - 0 1", rootPlies, 0);
        fx.problem.m_nPliesCopy = uint16_t(rootPlies + 2); // the solve started above the line
        TChessboard* x = &root;
        for (const char* m : {"h1g1", "h8g8", "g1g2", "g8g7", "g2h1"})
            x = &fx.Play(*x, m);
        node = x;
    }
};

TEST(RunReplyHead, DistantRepetitionInSafeMode) {
    // 20 plies left at the node: the reply is searched first (-128), unscored.
    TKingTriangle deep(25, true);
    ASSERT_EQ(deep.node->m_nPlies, 20);
    const THead h = Head(*deep.node, "g7h8");
    EXPECT_EQ(h.step, EReplyStep::NextReply);
    EXPECT_EQ(h.score, 0x80);
    EXPECT_EQ(h.frame.m_bRepetitionSeen, 0);
    // 14 plies left: the repeated root must itself repeat an earlier position,
    // and it has no parent, so the reply is scored as usual.
    TKingTriangle shallow(19, true);
    ASSERT_EQ(shallow.node->m_nPlies, 14);
    EXPECT_EQ(Head(*shallow.node, "g7h8").step, EReplyStep::GoOn);
    // In quick mode the distance does not matter.
    TKingTriangle quick(19, false);
    EXPECT_EQ(Head(*quick.node, "g7h8").result, -3);
}

TEST(RunReplyHead, IrreversibleMovesAndCastlingRightsBreakRepetitions) {
    // The node's own move claimed as a pawn move: the walk stops there.
    TKnightShuffle pawn(25, false, 0, "6nk/p7/8/8/8/8/P7/R5NK w - - 0 1");
    pawn.node->m_LastMove = MoveFromUci("a2a3");
    EXPECT_EQ(Head(*pawn.node, "f6g8").step, EReplyStep::GoOn);
    // The black king leaves e8 and comes back while the root could castle
    // king-side: the rights are gone, so the position is a new one.
    TSearchFixture fx;
    TChessboard* x = &fx.SetRoot("4k2r/8/8/8/8/8/5K2/R5N1 w k - 0 1", 25, 0);
    fx.problem.m_nPliesCopy = 27; // the solve started above the line
    for (const char* m : {"g1f3", "e8f8", "f3g1"})
        x = &fx.Play(*x, m);
    EXPECT_EQ(Head(*x, "f8e8").step, EReplyStep::GoOn);
    // With the rook on g8 there is nothing to castle with: a repetition.
    TSearchFixture gx;
    x = &gx.SetRoot("4k1r1/8/8/8/8/8/5K2/R5N1 w - - 0 1", 25, 0);
    gx.problem.m_nPliesCopy = 27;
    for (const char* m : {"g1f3", "e8f8", "f3g1"})
        x = &gx.Play(*x, m);
    EXPECT_EQ(Head(*x, "f8e8").result, -3);
}

TEST(FindLineNodeWithPlies, TheTopStackRecordIsNeverReadPastTheStack) {
    TKnightShuffle line(25, false);
    // The record above 599 plies does not exist; the walk up finds nothing.
    EXPECT_EQ(FindLineNodeWithPlies(*line.node, 599), nullptr);
    // A ply count of the line is found by the walk (or on the stack).
    const TChessboard* root = FindLineNodeWithPlies(*line.node, 25);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_nPlies, 25);
}

// Black's rook mates on the first rank: no flight, no capture, no block.
const char* kBackRank = "Q2r4/8/8/4k3/8/8/6PP/6K1 w - - 0 1";

TEST(RunReplyHead, CheckThatMatesWhite) {
    struct Case {
        uint16_t rootPlies; // the node has one ply fewer
        const char* fen;
        EReplyStep step;
        int result;
    } cases[] = {
        {15, kBackRank, EReplyStep::EndCall, -2},
        {21, kBackRank, EReplyStep::EndCall, -2},
        // At 12 plies left the check tests are left out: the reply is scored.
        {13, kBackRank, EReplyStep::GoOn, 0},
        // The king has h2: a check met by a king move gives no verdict.
        {15, "Q2r4/8/8/4k3/8/8/6P1/6K1 w - - 0 1", EReplyStep::GoOn, 0},
        {17, "Q2r4/8/8/4k3/8/8/6P1/6K1 w - - 0 1", EReplyStep::GoOn, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " plies " + std::to_string(c.rootPlies));
        TSearchFixture fx;
        TChessboard& root = fx.SetRoot(c.fen, c.rootPlies, 2);
        TChessboard& node = fx.Play(root, "g1h1");
        const THead h = Head(node, "d8d1");
        EXPECT_EQ(h.step, c.step);
        EXPECT_EQ(h.result, c.result);
        // The small shape never judges checks.
        EXPECT_EQ((Head<EDefenceKind::FindMate, true>(node, "d8d1").step), EReplyStep::GoOn);
    }
}

TEST(RunReplyHead, KindsAndTheDeferredRepetition) {
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot(kBackRank, 15);
    TChessboard& node = fx.Play(root, "g1h1");
    // The forced-mate ordering ends on the mate as well; the best-defence
    // ordering goes on to score the reply.
    const THead forced = Head<EDefenceKind::ForcedMate>(node, "d8d1");
    EXPECT_EQ(forced.step, EReplyStep::EndCall);
    EXPECT_EQ(forced.result, -2);
    EXPECT_EQ(Head<EDefenceKind::BestDefence>(node, "d8d1").step, EReplyStep::GoOn);
    // After a deferred repetition a quiet reply is judged but not scored; a
    // mating reply still ends the call.
    EXPECT_EQ(Head(node, "d8d7", true).step, EReplyStep::NextReply);
    EXPECT_EQ(Head(node, "d8d1", true).result, -2);
}

} // namespace

}  // namespace search_defence_ordering_reply_head_test
