// Mating checks against playing every move: the published one- and
// two-movers, the nodes below some of them, and hand-made positions for the
// rules of the test of one move.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/mates/mating_checks.h"
#include "support/board_builder.h"
#include "support/mate_checks.h"
#include "support/movegen_reference.h"
#include "support/node_checks.h"
#include "support/shared_data.h"

namespace chess_predicates_mates_mating_checks_test {

namespace {

TMove RecordedMove(const TChessboard& node) {
    return node.m_pSearchData->m_MatingMove;
}

// Compares both searches with the brute force at the node: a claim must be
// confirmed, and without the king-zone pre-test the answers must agree.
struct Comparison {
    int asked = 0, found = 0, failures = 0;
    std::string first;
    void At(TChessboard& node) {
        ++asked;
        uint8_t has = HasMatingCheck(node);
        node.m_pSearchData->m_MatingMove = MakeMove4(0, 0);
        uint8_t recorded = FindMatingCheck(node);
        bool ok = has == recorded;
        if (recorded) {
            ++found;
            ok = ok && IsMatingCheckByEveryMove(node, RecordedMove(node)) &&
                 ConfirmMatingCheck(node, RecordedMove(node));
        } else {
            ok = ok && RecordedMove(node).AsU32() == 0;
        }
        if (!MateInOnePreTestApplies(node)) ok = ok && (has != 0) == HasMatingCheckByEveryMove(node);
        if (!ok && failures++ == 0)
            first = GetLastMoveText(node).text + " plies " + std::to_string(node.m_nPlies);
    }
};

TEST(MatingChecks, PublishedOneMovers) {
    int checked = 0;
    for (const auto& p : ReadPublishedDirectmates()) {
        if (p.moves != 1) continue;
        for (int plies : {1, 3}) {
            TStandaloneBoard root;
            SetRootFromFEN(root, p.fen, plies);
            // Every mate is a mating check; with one ply left nothing else is.
            EXPECT_TRUE(MateByEveryMove(root)) << p.id;
            EXPECT_EQ(HasMatingCheck(root), 1) << p.id;
            ASSERT_EQ(FindMatingCheck(root), 1) << p.id;
            EXPECT_TRUE(IsMatingCheckByEveryMove(root, RecordedMove(root))) << p.id;
            ++checked;
        }
    }
    EXPECT_GE(checked, 8);
}

TEST(MatingChecks, OnePlyLeftMeansMateInOne) {
    Comparison c;
    for (const auto& p : ReadPublishedDirectmates()) {
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 1);
        c.At(root);
        if (!MateInOnePreTestApplies(root)) {
            EXPECT_EQ(HasMatingCheck(root) != 0, MateByEveryMove(root)) << p.id;
        }
    }
    EXPECT_EQ(c.failures, 0) << c.first;
}

TEST(MatingChecks, PublishedTwoMovers) {
    Comparison c;
    for (const auto& p : ReadPublishedDirectmates()) {
        if (p.moves != 2) continue;
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 5);
        c.At(root);
    }
    EXPECT_EQ(c.failures, 0) << c.first;
    EXPECT_GT(c.asked, 30);
}

TEST(MatingChecks, NodesBelowSomeTwoMovers) {
    Comparison c;
    int trees = 0;
    for (const auto& p : ReadPublishedDirectmates()) {
        if (p.moves != 2 || trees++ == 3) continue;
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 5);
        for (TMove m : PseudoLegalMoves(root)) {
            TChessboard& child = ChildOnNextRecord(root);
            if (!MakeWhiteMove<false>(child, m)) continue;
            for (TMove r : PseudoLegalMoves(child)) {
                TChessboard& grandchild = ChildOnNextRecord(child);
                if (MakeBlackMove<false>(grandchild, r, 0) == 1) c.At(grandchild);
            }
        }
    }
    EXPECT_EQ(c.failures, 0) << c.first;
    EXPECT_GT(c.found, 20);
    EXPECT_GT(c.asked, 500);
}

struct Case {
    const char* name;
    const char* fen;
    int plies;
    int expected;
    const char* from; // the move FindMatingCheck records, or null
    const char* to;
};

TEST(MatingChecks, HandMadePositions) {
    const Case cases[] = {
        {"mate with one ply left", "6k1/5ppp/8/8/8/8/8/K3R3 w - - 0 1", 1, 1, "e1", "e8"},
        {"the lower square first", "6k1/5ppp/8/8/8/8/8/K2RR3 w - - 0 1", 1, 1, "d1", "d8"},
        // Re8+ Nf8 Rxf8#.
        {"a check that does not mate, one ply", "6k1/3n1ppp/8/2B5/8/8/8/K3R3 w - - 0 1", 1, 0, nullptr,
         nullptr},
        {"a check, then mate after every reply", "6k1/3n1ppp/8/2B5/8/8/8/K3R3 w - - 0 1", 3, 1, "e1", "e8"},
        // Re8+ Nxe8 Rxe8# still fails: the knight takes the checker.
        {"the checker can be taken", "6k1/5ppp/5n2/8/8/8/4R3/K3R3 w - - 0 1", 3, 0, nullptr, nullptr},
        {"castling", "8/8/8/8/4ppp1/4pkp1/8/2N1K2R w K - 0 1", 1, 1, "e1", "g1"},
        {"an evasion that mates", "Rr5k/6pp/8/8/8/8/8/1K6 w - - 0 1", 1, 1, "a8", "b8"},
        {"in check, no evasion checks", "1r5k/6pp/8/8/8/8/8/1K5R w - - 0 1", 3, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, c.plies);
        EXPECT_EQ(HasMatingCheck(root), c.expected) << c.name;
        EXPECT_EQ(HasMatingCheckByEveryMove(root), c.expected == 1) << c.name;
        root.m_pSearchData->m_MatingMove = MakeMove4(0, 0);
        EXPECT_EQ(FindMatingCheck(root), c.expected) << c.name;
        TMove expected = c.from ? Mv(c.from, c.to) : MakeMove4(0, 0);
        EXPECT_TRUE(IsSameMove(RecordedMove(root), expected)) << c.name;
    }
}

TEST(MatingChecks, AFollowUpMateCountsOnlyWithPliesLeft) {
    // Ng6+ leaves only Kh7, after which Rh1 mates.
    const char* fen = "7k/5K2/8/4N3/8/8/8/R7 w - - 0 1";
    TStandaloneBoard deep;
    SetRootFromFEN(deep, fen, 3);
    EXPECT_EQ(IsMatingCheck(deep, 4, 4, 6, 5), 1); // Ne5-g6
    TStandaloneBoard last;
    SetRootFromFEN(last, fen, 1);
    EXPECT_EQ(IsMatingCheck(last, 4, 4, 6, 5), 0);
    EXPECT_EQ(IsMatingCheck(deep, 0, 0, 0, 1), 0); // Ra1-a2: no check at all
}

// The pawns on g7 and h7 are marked as blocked: a7-a6 and a7-a5 lose to Rf8#
// (the bishop covers g8), but g7xf6 is a reply too, after which nothing mates.
TEST(AllBlackRepliesAllowMateInOne, MarkedPawnTakesTheThreat) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/p5pp/5R2/8/2B5/8/8/1K6 b - - 0 1", 2);
    EXPECT_EQ(AllBlackRepliesAllowMateInOne(root), 0);
    root.m_aBoard[Sq("g7")] |= BLOCKED_PAWN_MARK;
    root.m_aBoard[Sq("h7")] |= BLOCKED_PAWN_MARK;
    EXPECT_EQ(AllBlackRepliesAllowMateInOne(root), 0);
    TStandaloneBoard far;
    SetRootFromFEN(far, "7k/p5pp/8/8/2B5/8/8/1K3R2 b - - 0 1", 2);
    far.m_aBoard[Sq("g7")] |= BLOCKED_PAWN_MARK;
    far.m_aBoard[Sq("h7")] |= BLOCKED_PAWN_MARK;
    EXPECT_EQ(AllBlackRepliesAllowMateInOne(far), 1); // a7-a6 and a7-a5 only: Rf8#
}

TEST(IsCheckingMoveWithoutEscape, MateIsRecorded) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 3);
    root.m_pSearchData->m_MatingMove = TMove{};
    ASSERT_TRUE(IsCheckingMoveWithoutEscape(root, 0, 0, 0, 7));
    EXPECT_EQ(root.m_pSearchData->m_MatingMove.from, Sq("a1"));
    EXPECT_EQ(root.m_pSearchData->m_MatingMove.to, Sq("a8"));
    EXPECT_FALSE(IsCheckingMoveWithoutEscape(root, 0, 0, 0, 6)); // Ra7 gives no check
    // A checker Black can take is no way into the net: Ra8+ Nxa8.
    TStandaloneBoard taken;
    SetRootFromFEN(taken, "6k1/2n2ppp/8/8/8/8/8/R5K1 w - - 0 1", 3);
    taken.m_pSearchData->m_MatingMove = TMove{};
    EXPECT_FALSE(IsCheckingMoveWithoutEscape(taken, 0, 0, 0, 7));
    EXPECT_EQ(taken.m_pSearchData->m_MatingMove.from, 0);
}

TEST(MatingChecks, TheNodeStaysAsItWas) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "6k1/3n1ppp/8/2B5/8/8/8/K3R3 w - - 0 1", 3);
    TChessboard before = root;
    ASSERT_EQ(HasMatingCheck(root), 1);
    ASSERT_EQ(FindMatingCheck(root), 1);
    EXPECT_EQ(std::memcmp(&before, &root, sizeof before), 0);
}

} // namespace

}  // namespace chess_predicates_mates_mating_checks_test
