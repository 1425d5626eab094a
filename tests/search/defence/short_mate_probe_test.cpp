// The short-mate probe after a black reply (its depth, its gates, its run)
// and the cut of a reply that lets the surrounded black king out.
#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/move_lists/defence_probes.h"
#include "problems/problem.h"
#include "search/defence/short_mate_probe.h"
#include "support/board_builder.h"
#include "support/node_snapshot.h"
#include "support/search_fixture.h"

namespace search_defence_short_mate_probe_test {

namespace {

// Root and plies left of a free-standing node with the given men.
TChessboard Node(const char* pieces, int rootPlies, int plies) {
    TChessboard b = BoardWithPieces(pieces);
    b.m_nRootPlies = uint16_t(rootPlies);
    b.m_nPlies = uint16_t(plies);
    return b;
}

TEST(ChooseShortMateBound, ByRootLengthPliesAndMaterial) {
    constexpr const char* kMany = "Kh1 Qd1 Ra1 Bc1 Nb1 Pa2 Pb2 ke8 qd8 ra8 pa7 pb7";
    struct Case {
        const char* label;
        const char* pieces;
        int root, plies, expected;
    } cases[] = {
        {"short problem", kMany, 13, 11, 2},
        {"short problem, fewer plies", kMany, 13, 10, 2},
        {"deep in a middle-length problem", kMany, 21, 13, 2},
        {"near the root of a middle-length problem", kMany, 21, 15, 4},
        {"first reply after the key", kMany, 40, 38, 8},
        {"long problem, within six plies of the root", kMany, 31, 25, 6},
        {"long problem, further down", kMany, 31, 23, 4},
        // Few men, two pawns a step from promotion: at most six.
        {"few men, pawns about to promote", "Kh1 Rd1 Pg7 ke8 pb2", 40, 38, 6},
        {"few men, one such pawn", "Kh1 Rd1 Pg6 ke8 pb2", 40, 38, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseShortMateBound(Node(c.pieces, c.root, c.plies)), c.expected) << c.label;

    // While the best-defence analysis runs: at most four.
    TChessProblem problem;
    TChessboard b = Node(kMany, 40, 38);
    b.m_pProblem = &problem;
    problem.m_bUseAnalysedPositions = 1;
    EXPECT_EQ(ChooseShortMateBound(b), 4);
}

TEST(ChooseShortMateBound, LateCaptureOfAnOfficer) {
    // Deep in a problem of 21 plies the bound drops to two, unless one of the
    // last nine moves took an officer while at most one is left.
    TChessboard parent = Node("Kh1 Rd4 ke8 pa7", 21, 14);
    TChessboard child = Node("Kh1 ke8 pa7", 21, 13);
    EXPECT_EQ(ChooseShortMateBound(child), 2);
    child = Node("Kh1 ke8 rd4", 21, 13); // the black rook took on d4
    child.m_LastMove = MakeMove4(Sq("d8"), Sq("d4"));
    child.m_pPrev = &parent;
    EXPECT_EQ(ChooseShortMateBound(child), 4);
    // A pawn taken is no officer.
    parent = Node("Kh1 Pd4 ke8 rd8", 21, 14);
    EXPECT_EQ(ChooseShortMateBound(child), 2);
}

// A reply on a problem of 13 plies: after d2-d3 and Kh8-g8 White, its king
// shut in and its pawns blocked, has no move: no mate.
TEST(ProbeShortMateAfterDefence, RunsOnlyOutsideOtherShortSearches) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/1r6/8/8/3p4/p7/P2P4/K7 w - - 0 1", 13);
    TChessboard& child = f.Play(f.Play(root, "d2d3"), "h8g8");
    ASSERT_EQ(child.m_nPlies, 11);

    f.data->m_nShortMateDepth = 99;
    f.data->m_nShortMateNesting = 1;
    EXPECT_EQ(ProbeShortMateAfterDefence(child), 0);
    f.data->m_nShortMateNesting = 0;
    f.data->m_nQuickerMateNesting = 1;
    EXPECT_EQ(ProbeShortMateAfterDefence(child), 0);
    f.data->m_nQuickerMateNesting = 0;
    EXPECT_EQ(f.data->m_nShortMateDepth, 99); // nothing was searched

    const TNodeSnapshot before(child);
    EXPECT_EQ(ProbeShortMateAfterDefence(child), 2); // the verdict: no mate
    EXPECT_EQ(before.Differences(child), "");
    EXPECT_EQ(f.data->m_nShortMateNesting, 0);
}

TEST(ProbeShortMateAfterDefence, ShortProblemsAndMatesInOneAreLeftAlone) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/8/8/8/8/8/KQ6 w - - 0 1", 11);
    EXPECT_EQ(ProbeShortMateAfterDefence(f.Play(f.Play(root, "a1a2"), "h8g8")), 0); // 11 plies at the root

    TSearchFixture g;
    // After Kh6-g6 and Kh8-g8 White mates at once with Ra1-a8.
    TChessboard& mate = g.Play(g.Play(g.SetRoot("7k/8/7K/8/8/8/8/R7 w - - 0 1", 13), "h6g6"), "h8g8");
    g.data->m_nShortMateDepth = 99;
    EXPECT_EQ(ProbeShortMateAfterDefence(mate), 0);
    EXPECT_EQ(g.data->m_nShortMateDepth, 99);
}

TEST(TestBlackKingSurroundedCut, FlightsBeforeAndAfterTheReply) {
    {
        // The king on e5, then e4, has eight flights both times and no mate follows: cut.
        TSearchFixture f;
        TChessboard& child = f.Play(f.Play(f.SetRoot("8/8/8/4k3/8/8/8/K6R w - - 0 1", 9), "h1h2"), "e5e4");
        EXPECT_FALSE(TestBlackKingSurroundedCut(child, nullptr)); // the heuristic is off
        child.m_nHeuristics |= SH_ASSERTBLACKKINGSURROUNDED;
        const TNodeSnapshot before(child);
        EXPECT_TRUE(TestBlackKingSurroundedCut(child, nullptr));
        EXPECT_EQ(before.Differences(child), "");
        EXPECT_EQ(f.data->m_nHeuristicsTestNesting, 0);
        // Without the position before the reply: no cut.
        TChessboard alone = child;
        alone.m_pPrev = nullptr;
        EXPECT_FALSE(TestBlackKingSurroundedCut(alone, nullptr));
    }
    {
        // Boxed between the rooks on the 4th and 6th ranks (two flights), the
        // king is let out by Ra8xa6 (five flights): no cut.
        TSearchFixture f;
        TChessboard& child = f.Play(f.Play(f.SetRoot("r7/8/R7/4k3/R7/8/8/7K w - - 0 1", 9), "h1g1"), "a8a6");
        child.m_nHeuristics |= SH_ASSERTBLACKKINGSURROUNDED;
        EXPECT_FALSE(TestBlackKingSurroundedCut(child, nullptr));
        EXPECT_EQ(f.data->m_nHeuristicsTestNesting, 0);
    }
}

} // namespace

}  // namespace search_defence_short_mate_probe_test
