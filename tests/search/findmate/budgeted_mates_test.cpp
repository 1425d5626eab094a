#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "search/findmate/budgeted_mates.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace search_findmate_budgeted_mates_test {

namespace {

constexpr int8_t kNone = -1;

TEST(IsMateWithinBudget, BudgetOneIsMateInOneOnly) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", 3);
    EXPECT_TRUE(IsMateWithinBudget(root, 1, kNone, kNone)); // Qc8 mates at once
    // A published mate in two without a mate in one.
    const char* twoMover = "2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 w - - 0 1";
    SetRootFromFEN(root, twoMover, 3);
    EXPECT_FALSE(IsMateWithinBudget(root, 1, kNone, kNone));
    EXPECT_FALSE(IsMateWithinBudgetPromoting(root, 1, kNone, kNone));
    EXPECT_TRUE(IsMateWithinBudget(root, 3, kNone, kNone));
    // One ply left: mate in one only, whatever the budget.
    SetRootFromFEN(root, twoMover, 1);
    EXPECT_FALSE(IsMateWithinBudget(root, 3, kNone, kNone));
}

TEST(IsMateWithinBudget, StalemateNeverCounts) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/2K5/8/1P6/8/8/8/8 w - - 0 1", 3); // b6 stalemates
    EXPECT_FALSE(IsMateWithinBudget(root, 3, kNone, kNone));
    EXPECT_FALSE(IsMateWithinBudgetPromoting(root, 3, kNone, kNone));
}

TEST(IsMateWithinBudget, TrackedManReachingItsGoalIsMet) {
    TStandaloneBoard root;
    // After a quiet White move Black's only move is h7-h6.
    SetRootFromFEN(root, "k7/2K4p/1P6/7P/8/8/4P3/8 w - - 0 1", 3);
    EXPECT_FALSE(IsMateWithinBudget(root, 3, kNone, kNone));
    EXPECT_TRUE(IsMateWithinBudget(root, 3, int8_t(Sq("h7")), int8_t(Sq("h6"))));
    EXPECT_FALSE(IsMateWithinBudget(root, 3, int8_t(Sq("h7")), int8_t(Sq("h5"))));
}

TEST(IsMateWithinBudget, PublishedProblems) {
    int rows = 0;
    for (const auto& p : ReadPublishedDirectmates()) {
        if (p.moves > 3) continue;
        const uint16_t plies = uint16_t(p.moves <= 2 ? 2 * p.moves - 1 : 3);
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, plies);
        if (p.moves <= 2) {
            EXPECT_TRUE(IsMateWithinBudget(root, plies, kNone, kNone)) << p.id;
            EXPECT_TRUE(IsMateWithinBudgetPromoting(root, plies, kNone, kNone)) << p.id;
        } else if (p.shortest) {
            EXPECT_FALSE(IsMateWithinBudget(root, 3, kNone, kNone)) << p.id;
            EXPECT_FALSE(IsMateWithinBudgetPromoting(root, 3, kNone, kNone)) << p.id;
        }
        if (plies == 3) {
            const bool cached = FindMateInTwoCached(root) != 0;
            EXPECT_EQ(IsMateWithinBudget(root, 3, kNone, kNone), cached) << p.id;
            EXPECT_EQ(IsMateWithinBudgetPromoting(root, 3, kNone, kNone), cached) << p.id;
        }
        ++rows;
    }
    EXPECT_GT(rows, 80);
}

// a8=Q is quiet and safe: the promoting form gives Black's replies six plies
// more, enough for the queen's mate; the plain form then wants a mate in one.
TEST(IsMateWithinBudget, ASafeQueenPromotionEarnsPliesInThePromotingFormOnly) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("8/P6k/8/5K2/8/8/8/8 w - - 0 1", 15);
    EXPECT_FALSE(IsMateWithinBudget(root, 3, kNone, kNone));
    EXPECT_TRUE(IsMateWithinBudgetPromoting(root, 3, kNone, kNone));
}

TEST(HasWhiteMoveLeavingSingleReply, AnyMateAnswers) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 3);
    EXPECT_TRUE(HasWhiteMoveLeavingSingleReply(root, Sq("g1"), Sq("h2")));
}

// The given squares are Black's: the one reply that escapes a check must be
// that move (Ra8+ leaves only Kh7, Rh1+ only Kg8; neither is mated at once).
TEST(HasWhiteMoveLeavingSingleReply, TheOneEscapingReplyMustBeTheGivenMove) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/5K2/8/8/8/8/R7 w - - 0 1", 3);
    EXPECT_TRUE(HasWhiteMoveLeavingSingleReply(root, Sq("h8"), Sq("h7")));
    EXPECT_TRUE(HasWhiteMoveLeavingSingleReply(root, Sq("h8"), Sq("g8")));
    EXPECT_FALSE(HasWhiteMoveLeavingSingleReply(root, Sq("a1"), Sq("a8"))) << "a White move is no reply";
    EXPECT_FALSE(HasWhiteMoveLeavingSingleReply(root, Sq("h8"), Sq("g7")));
}

// Only White's checks are tried: the quiet 1.Qf5 leaves Black a single
// reply that escapes the short mates (...Be4), but no check does that here.
TEST(HasWhiteMoveLeavingSingleReply, AQuietMoveDoesNotCount) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/4BK2/8/8/3Q4/6b1/8 w - - 0 1", 5);
    EXPECT_FALSE(HasWhiteMoveLeavingSingleReply(root, Sq("g2"), Sq("e4")));
}

TEST(HasBlackReplyEscaping, TheKeyMoveIsNeverTried) {
    TStandaloneBoard root;
    // Black's only legal move is Kh8-h7 (g8 and g7 are held): with it as the
    // key nothing is left to escape; without a key the step escapes.
    SetRootFromFEN(root, "7k/8/5K2/8/8/8/8/6R1 b - - 0 1", 4);
    EXPECT_FALSE(HasBlackReplyEscaping(root, uint16_t(Sq("h8") << 8 | Sq("h7"))));
    EXPECT_TRUE(HasBlackReplyEscaping(root, uint16_t(Sq("a1") << 8 | Sq("a2"))));
}

// The sea-snake's pendulum test asks it with the reverse of Black's approach
// move as the key (here the black king's b8-a8, so that Kb8 does not count).
TEST(HasBlackReplyEscaping, FreeRepliesBesideTheReverseOfTheApproach) {
    struct Case {
        const char* fen;
        bool reverseIsKey;
        bool free;
    } cases[] = {
        {"k7/8/1K6/8/8/8/8/7R b - - 0 1", false, false}, // Kb8 only, and Rh8 mates
        {"k7/8/2K5/8/8/8/8/7R b - - 0 1", false, true},  // Ka7 meets no mate in one
        {"k7/8/K7/8/8/8/8/7R b - - 0 1", false, true},   // Kb8, and Rh8+ Kc7
        {"k7/8/K7/8/8/8/8/7R b - - 0 1", true, false},   // ... but Kb8 goes back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TSearchFixture fx;
        TChessboard& node = fx.SetRoot(c.fen, 10, 1, 0);
        const uint16_t key = c.reverseIsKey ? uint16_t(Sq("a8") << 8 | Sq("b8")) : uint16_t(Sq("h8") << 8 | Sq("h8"));
        EXPECT_EQ(HasBlackReplyEscaping(node, key), c.free);
    }
}

// Only a reply that checks White is put to the mate-in-two test: a quiet
// reply that White cannot answer with a mate in one gets away.
TEST(HasBlackReplyEscaping, AQuietReplyWithoutMateInOneEscapes) {
    // Black: Kh8, Na3; White: Kg6, Rb1. Kg8 and Nc2 are mated by Rb8; Nb5
    // blocks the file, and although Rxb5 and Rb8 mate in two it escapes the
    // short mates here; Nxb1 escapes anyway.
    TSearchFixture f;
    TChessboard& node = f.Play(f.SetRoot("7k/8/7K/8/8/n7/8/1R6 w - - 0 1", 5), "h6g6");
    EXPECT_TRUE(HasBlackReplyEscaping(node, 0));
    EXPECT_TRUE(HasBlackReplyEscaping(node, uint16_t(Sq("a3") << 8 | Sq("b1"))));

    // Only king moves, each mated at once.
    TSearchFixture g;
    TChessboard& lost = g.Play(g.SetRoot("7k/8/7K/8/8/8/8/1R6 w - - 0 1", 5), "h6g6");
    EXPECT_FALSE(HasBlackReplyEscaping(lost, 0));
}

TEST(TryBlackMovesFromSquare, EmptySquareAndMatedMoves) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "6k1/5ppp/8/8/8/8/8/R5K1 b - - 0 1", 4);
    EXPECT_FALSE(TryBlackMovesFromSquare(root, Sq("e4"), false));
    EXPECT_TRUE(TryBlackMovesFromSquare(root, Sq("h7"), false)); // h6 makes luft
    EXPECT_FALSE(TryBlackMovesFromSquare(root, Sq("h7"), true)); // no capture
}

} // namespace

}  // namespace search_findmate_budgeted_mates_test
