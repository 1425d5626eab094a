// The running-pawns stage of the defence ordering on single replies: how
// surely White wins a running black pawn after the reply, against what the
// node analysis found, and the replies that block or clear its road.
#include <gtest/gtest.h>

#include <string>

#include "scoring_stage_fixture.h"
#include "search/defence/ordering/scoring_running_pawns.h"

namespace search_defence_ordering_scoring_running_pawns_test {

namespace {

struct Listed {
    const char* square;
    uint8_t flag; // what the node analysis found: 0, 1 or 2
};

int Fine(const char* fen, const char* whiteMove, const char* reply, std::initializer_list<Listed> pawns,
         bool classified = true, const char* markedBlocked = nullptr) {
    TScoringStageRun run(fen, 20, whiteMove);
    if (markedBlocked) run.node->m_aBoard[Sq(markedBlocked)] |= BLOCKED_PAWN_MARK;
    for (const Listed& p : pawns) {
        const int i = run.facts.m_aRunningBlackPawns.Add(uint8_t(Sq(p.square)));
        run.facts.m_aRunningPawnFlags[i] = p.flag;
    }
    run.facts.m_bRaceClassified = classified;
    run.Make(reply);
    ScoreRunningPawnsStage(run.frame, run.facts, run.reply);
    EXPECT_EQ(run.frame.m_shCoarse, 0);
    return run.frame.m_shFine;
}

// The pawn c3 runs; nobody can take it. (The white rook h4 keeps White's
// winning material on the board.)
TEST(OrderingRunningPawns, BlockingAndClearingTheRoad) {
    const char* blocker = "k7/8/8/8/7R/2p5/8/n6K w - - 0 1";
    // The knight lands on c2, in front of the pawn: +2 (road blocked) +1 (in front).
    EXPECT_EQ(Fine(blocker, "h1h2", "a1c2", {{"c3", 0}}), 3);
    // A knight move elsewhere leaves the road as it was.
    EXPECT_EQ(Fine(blocker, "h1h2", "a1b3", {{"c3", 0}}), 0);
    // Leaving c2 clears the road: -2.
    EXPECT_EQ(Fine("k7/8/8/8/7R/2p5/2n5/7K w - - 0 1", "h1h2", "c2a1", {{"c3", 0}}), -2);
    // Without the race classification only the piece in front counts.
    EXPECT_EQ(Fine(blocker, "h1h2", "a1c2", {{"c3", 0}}, false), 1);
}

TEST(OrderingRunningPawns, PawnRepliesGetNoRoadTerms) {
    // Another pawn moves while the knight still blocks c3's road, and lands
    // in front of nothing listed: no term.
    EXPECT_EQ(Fine("k7/8/8/1p6/7R/2p5/2n5/7K w - - 0 1", "h1h2", "b5b4", {{"c3", 0}}), 0);
    // A pawn that takes onto b4, in front of the listed b5, is no blocker either.
    EXPECT_EQ(Fine("k7/8/8/1pp5/1N5R/8/8/7K w - - 0 1", "h1h2", "c5b4", {{"b5", 0}}), 0);
    // Nor is a pawn marked as blocked, which may still take.
    EXPECT_EQ(Fine("k7/8/8/1pp5/1N5R/8/8/7K w - - 0 1", "h1h2", "c5b4", {{"b5", 0}}, true, "c5"), 0);
}

// A black pawn marked as blocked may still take: it is a pawn all the same,
// so its capture in front of a running pawn earns no blocker's term.
TEST(OrderingRunningPawns, BlockedPawnCaptureIsAPawnReply) {
    TScoringStageRun run("k7/8/8/1pp5/1N5R/8/8/7K w - - 0 1", 20, "h1h2");
    const int i = run.facts.m_aRunningBlackPawns.Add(uint8_t(Sq("b5")));
    run.facts.m_aRunningPawnFlags[i] = 0;
    run.facts.m_bRaceClassified = true;
    run.node->m_aBoard[Sq("c5")] = uint8_t(BP | BLOCKED_PAWN_MARK);
    run.Make("c5b4");
    ASSERT_EQ(run.reply.m_chMovedPiece, uint8_t(BP | BLOCKED_PAWN_MARK));
    ScoreRunningPawnsStage(run.frame, run.facts, run.reply);
    EXPECT_EQ(run.frame.m_shFine, 0);
}

// The listed pawn itself moves: to the first rank it has arrived (no term,
// whatever the node found); elsewhere it is judged on its new square.
TEST(OrderingRunningPawns, MovedPawnIsJudgedWhereItLands) {
    // c2c1 promotes: the node's flag 2 would otherwise give 2 x (0 - 2).
    EXPECT_EQ(Fine("k7/8/8/8/7R/8/2p5/6K1 w - - 0 1", "g1h1", "c2c1q", {{"c2", 2}}), 0);
    // c3c2 checks the king d1, which takes it for sure: 2 x (2 - 0).
    EXPECT_EQ(Fine("k7/8/8/8/7R/2p5/8/4K3 w - - 0 1", "e1d1", "c3c2", {{"c3", 0}}), 4);
    // The same push where the node already saw the pawn lost: no change.
    EXPECT_EQ(Fine("k7/8/8/8/7R/2p5/8/4K3 w - - 0 1", "e1d1", "c3c2", {{"c3", 2}}), 0);
}

// White's king a4 stands next to b3; the knight e1 reaches f3. With White in
// check from another piece only the king can take.
TEST(OrderingRunningPawns, CheckFromAnotherPieceLeavesOnlyTheKing) {
    const char* fen = "7r/7k/8/2P5/K7/1p3p2/8/4N3 w - - 0 1";
    // h8h4 checks along the fourth rank.
    EXPECT_EQ(Fine(fen, "c5c6", "h8h4", {{"b3", 0}}), 4);  // the king takes b3: 2 x (2 - 0)
    EXPECT_EQ(Fine(fen, "c5c6", "h8h4", {{"f3", 1}}), -2); // f3 is safe now: 2 x (0 - 1)
    // A quiet reply: the knight takes f3 and Black cannot take back.
    EXPECT_EQ(Fine(fen, "c5c6", "h8g8", {{"f3", 1}}), 2);
}

} // namespace

}  // namespace search_defence_ordering_scoring_running_pawns_test
