// The forced two-ply exchange of the set-up: no line where the position does
// not force one, and the root's flag word and key as they were.
#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "search/analysers/forced_mate/threat_line.h"
#include "support/board_builder.h"
#include "support/node_snapshot.h"
#include "support/search_fixture.h"

namespace search_analysers_forced_mate_threat_line_test {

namespace {

TEST(FindThreatLine, NoLineLeavesTheRootAsItWas) {
    const char* fens[] = {
        "k7/8/8/3q4/8/8/8/3RK3 w - - 0 1",      // White has safe moves to spare
        "k7/8/8/3q4/4q3/8/8/3RK3 w - - 0 1",    // two free black queens
        "k7/8/8/8/8/8/8/4K3 w - - 0 1",         // no officers
        "k7/8/8/3q4/8/8/4r3/3RK3 w - - 0 1",    // White in check from e2
    };
    for (const char* fen : fens) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(fen, 21, 2, SH_KEEPKINGONTHEEDGE);
        root.m_nSubproblemKey = GetSubproblemKey(root);
        const TNodeSnapshot snapshot(root);
        EXPECT_EQ(FindThreatLine(root), nullptr) << fen;
        EXPECT_EQ(CountFlightsAfterThreatLine(root), 255) << fen;
        EXPECT_EQ(snapshot.Differences(root), "") << fen;
    }
    TSearchFixture f;
    TChessboard& last = f.SetRoot("k7/8/8/3q4/8/8/8/3RK3 w - - 0 1", 1);
    EXPECT_EQ(FindThreatLine(last), nullptr); // one ply left
}

TEST(FindThreatLine, KnightTakesTheQueenAndIsTakenBack) {
    TSearchFixture f;
    // Every knight move loses the knight; Nxd5 is the only capture of the queen,
    // and the knight on b6 takes back. The blocked pawns keep White from a bare king.
    TChessboard& root = f.SetRoot("8/1p2k3/1n6/3q4/1Np4p/1p5P/7K/8 w - - 0 1", 21);
    const TNodeSnapshot snapshot(root);
    TChessboard* line = FindThreatLine(root);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_aBoard[Sq("d5")], BN);
    EXPECT_EQ(line->m_aBoard[Sq("b6")], EMPTY);
    EXPECT_EQ(line->m_aPieceCounts[CNT_BQ], 0);
    EXPECT_EQ(line->m_aPieceCounts[CNT_WN], 0);
    EXPECT_EQ(snapshot.Differences(root), "");
    EXPECT_NE(CountFlightsAfterThreatLine(root), 255);
}

TEST(FindThreatLine, TheQueenBesideTheKingKeepsItsFlightUntilTaken) {
    TSearchFixture f;
    // Rxg7 is White's one capture of the queen beside the king; the queen still
    // shuts the g-file, so g8 is a flight until the rook takes. Bf8 and the king
    // both take back on g7, so Black's one clear win is Nb3xa1 of the boxed rook.
    TChessboard& root = f.SetRoot("5b1k/6qp/8/8/2p5/pn1p1p1p/P4PRP/RB4K1 w - - 0 1", 21);
    const TNodeSnapshot snapshot(root);
    TChessboard* line = FindThreatLine(root);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_aBoard[Sq("g7")], WR);
    EXPECT_EQ(line->m_aBoard[Sq("a1")], BN);
    EXPECT_EQ(line->m_aPieceCounts[CNT_WR], 1);
    EXPECT_EQ(snapshot.Differences(root), "");
    EXPECT_EQ(CountFlightsAfterThreatLine(root), 1); // the rook on g7 can be taken
}

TEST(FindLoneBlackWinningCapture, EveryAttackerIsWeighedLifted) {
    struct Case {
        const char* fen;
        const char* square; // nullptr: none
        const char* attacker;
    } cases[] = {
        // The king alone takes the knight.
        {"8/8/4k3/3N4/8/8/8/K7 b - - 0 1", "d5", "e6"},
        // The bishop on g8 covers d5 through the king's own square: the king
        // that takes there stays on the bishop's line.
        {"6B1/8/4k3/3N4/8/8/8/K7 b - - 0 1", nullptr, nullptr},
        // A pinned knight is weighed as well; its capture is refused only when
        // it is played.
        {"8/k7/1n6/2BN4/8/8/8/K7 b - - 0 1", "d5", "b6"},
        // The rook and the queen behind it both win the knight: no single answer.
        {"k7/8/8/3N4/8/7K/3r4/3q4 b - - 0 1", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(c.fen, 20);
        const TNodeSnapshot snapshot(node);
        int attacker = -1;
        const int square = FindLoneBlackWinningCapture(node, attacker);
        EXPECT_EQ(square, c.square ? Sq(c.square) : -1) << c.fen;
        if (c.attacker) EXPECT_EQ(attacker, Sq(c.attacker)) << c.fen;
        EXPECT_EQ(snapshot.Differences(node), "") << c.fen;
    }
}

} // namespace

}  // namespace search_analysers_forced_mate_threat_line_test
