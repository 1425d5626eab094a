// The mate-threat ladder, the box rule of the threat filters and the pawn
// advances after a queen capture.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "chess/board/search_data.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "search/analysers/pawns/threat_test_choice.h"
#include "search/forced_mate_lists/threat_filters.h"
#include "search/forced_mate_lists/threat_tests.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_forced_mate_lists_threat_tests_test {

namespace {

std::set<std::string> Texts(const TMove* moves, int n) {
    std::set<std::string> out;
    for (int i = 0; i < n; ++i)
        out.insert(TSearchFixture::MoveText(moves[i]));
    return out;
}

TEST(ThreatLadder, BlackInCheckNeverThreatened) {
    // Black to move in check from the rook; a pass is impossible.
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("7k/8/6K1/8/8/8/8/7R b - - 0 1", 10);
    ASSERT_NE(root.m_chBlackCheck, -1);
    EXPECT_FALSE(ThreatensMateOnePlus(root));
    EXPECT_FALSE(ThreatensMateTwoPlus(root));
    EXPECT_FALSE(ThreatensMateThree(root));
    EXPECT_FALSE(ThreatensMate(root));
    EXPECT_FALSE(ThreatensMateFive(root));
}

TEST(ThreatLadder, DepthsAfterAPass) {
    // After a black pass White mates in two (1.Ng5...), not in one.
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 b - - 0 1", 10);
    EXPECT_TRUE(ThreatensMateTwoPlus(root));
    // The pass record has 9 plies; the search ran on a copy cut to 5.
    const TChessboard* pass = NextStackRecord(root);
    EXPECT_EQ(pass->m_nPlies, 9);
    EXPECT_EQ(NextStackRecord(*pass)->m_nPlies, 5);
    EXPECT_TRUE(ThreatensMateThree(root));
    EXPECT_TRUE(ThreatensMate(root));
    EXPECT_TRUE(ThreatensMateFive(root));
    // Two plies: the pass record has one, so only a mate in one counts.
    TChessboard& shortRoot = fx.SetRoot("2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 b - - 0 1", 2);
    EXPECT_FALSE(ThreatensMateTwoPlus(shortRoot));
}

// The five-move threat is one budget of the quicker-mate search on the pass
// record: after Black's pass White mates in three (Nd1-f2), the search's
// nodes are not counted, and the record and the quicker-mate bookkeeping are
// left as they were. With a single ply after the pass there is no threat.
TEST(ThreatLadder, FiveMoveThreatIsOneQuickerMateBudget) {
    const char* fen = "1n6/7Q/P1Pk4/5P2/1P6/2P1N3/8/K2N4 b - - 0 1";
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot(fen, 16);
    const TChessboard before = root;
    const uint64_t nodes = fx.problem.m_nNodes.load();
    EXPECT_TRUE(ThreatensMateFive(root));
    EXPECT_EQ(fx.problem.m_nNodes.load(), nodes);
    EXPECT_EQ(std::memcmp(&root, &before, sizeof root), 0);
    EXPECT_EQ(fx.data->m_nQuickerMateNesting, 0);
    EXPECT_EQ(fx.data->m_shQuickerMateSavedMoves, 0);
    TChessboard& one = fx.SetRoot(fen, 2);
    EXPECT_FALSE(ThreatensMateFive(one));
}

TEST(ThreatFilters, ChecksNeedNoMateTest) {
    // With one ply left no threat test can hold (no pass fits) and the box
    // rule needs more plies: the filter lists exactly White's legal checks.
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("7k/8/8/8/8/8/1R6/K7 w - - 0 1", 1);
    TMove moves[256];
    const int n = AddThreatMovesForFFMFour<false>(root, 0, moves);
    EXPECT_EQ(Texts(moves, n), (std::set<std::string>{"b2b8", "b2h2"}));
}

TEST(ThreatFilters, BoxRuleNeedsThreePlies) {
    // Black's king on h8 has no flight (king f7, pawn h6) and its pawn no
    // move; White is ahead and nothing of White's hangs.
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("7k/5K1p/7P/8/8/8/8/1Q6 b - - 0 1", 4);
    const TMove none = MakeMove4(Sq("b1"), Sq("b1"));
    EXPECT_TRUE(BoxesInBlackKing(root, none, 0, TBoxInAllowance::Officer));
    root.m_nPlies = 2;
    EXPECT_FALSE(BoxesInBlackKing(root, none, 0, TBoxInAllowance::Officer));
}

TEST(ThreatFilters, AnOfficerWonNearTheKingByTheMembersWithTheRule) {
    // Bc1xg5 wins the knight three squares from the black king; Black cannot
    // take back, and the bishop neither checks nor threatens a mate. The plain
    // rule admits the capture, the "#1+" rule only with a white rook or queen
    // on the board, and the "#1" list has no such rule.
    struct Case {
        const char* fen;
        bool plain, onePlus, one;
    } const cases[] = {
        {"7k/8/8/6n1/8/8/PP6/K1B5 w - - 0 1", true, false, false},
        {"7k/8/8/6n1/8/8/PP6/KRB5 w - - 0 1", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TSearchFixture fx;
        TChessboard& root = fx.SetRoot(c.fen, 9);
        TMove moves[256];
        EXPECT_EQ(Texts(moves, AddThreatMovesForFFM<false>(root, 0, moves)).count("c1g5"), c.plain ? 1u : 0u);
        EXPECT_EQ(Texts(moves, AddThreatMovesForFFMOnePlus<false>(root, 0, moves)).count("c1g5"), c.onePlus ? 1u : 0u);
        EXPECT_EQ(Texts(moves, AddQuietWhiteMovesForFFM(root, 0, moves)).count("c1g5"), c.one ? 1u : 0u);
    }
}

TEST(PawnAdvances, PliesNeeded) {
    // White's b7 pawn promotes after White took the queen; every black king
    // move leaves White a mate threat.
    TSearchFixture fx;
    TMove moves[256];
    TChessboard& three = fx.SetRoot("8/1P6/8/8/8/k7/8/2K4R w - - 0 1", 3);
    EXPECT_EQ(AddPawnAdvancesAfterQueenCaptureTwo(three, 0, moves), 0);
    TChessboard& five = fx.SetRoot("8/1P6/8/8/8/k7/8/2K4R w - - 0 1", 5);
    const int n = AddPawnAdvancesAfterQueenCaptureTwo(five, 0, moves);
    EXPECT_EQ(Texts(moves, n), (std::set<std::string>{"b7b8q"}));
    // Listed already: not again.
    EXPECT_EQ(AddPawnAdvancesAfterQueenCaptureTwo(five, uint8_t(n), moves), n);
}

TEST(PawnAdvances, Candidates) {
    // A 7th-rank push is a queen promotion even onto a covered square; a
    // 6th-rank push needs the square two ahead free of Black's cover (the
    // rook on a8 covers c8 and e8).
    TSearchFixture fx;
    TMove moves[48];
    TChessboard& covered = fx.SetRoot("r7/1P6/2P1P3/8/8/k7/8/2K5 w - - 0 1", 5);
    int n = ListPawnAdvanceCandidates(covered, moves);
    EXPECT_EQ(Texts(moves, n), (std::set<std::string>{"b7b8q", "b7a8q"}));
    TChessboard& free = fx.SetRoot("8/1P6/2P1P3/8/8/k7/8/2K5 w - - 0 1", 5);
    n = ListPawnAdvanceCandidates(free, moves);
    EXPECT_EQ(Texts(moves, n), (std::set<std::string>{"b7b8q", "c6c7", "e6e7"}));
}

} // namespace

}  // namespace search_forced_mate_lists_threat_tests_test
