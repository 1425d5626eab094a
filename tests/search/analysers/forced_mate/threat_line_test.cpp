// The forced two-ply exchange of the set-up: no line where the position does
// not force one, and the root's flag word and key as they were.
#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/analysers/forced_mate/threat_line.h"
#include "search/heuristics/subproblem_key.h"
#include "support/node_snapshot.h"
#include "support/search_fixture.h"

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

} // namespace
