#include "search/heuristics/branches/lines_checks_losses.h"

#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "problems/problem.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace search_heuristics_branches_lines_checks_losses_test {

namespace {

using Branch = TBranchVerdict (*)(TChessboard&, TMove*, bool&);

TBranchVerdict RunBranch(Branch branch, TChessboard& node, TMove* reply = nullptr) {
    bool undecided = false;
    TNodeSnapshot before(node);
    const TBranchVerdict verdict = branch(node, reply, undecided);
    EXPECT_FALSE(undecided);
    EXPECT_EQ(before.Differences(node), "");
    return verdict;
}

// A root with a problem attached and one or two hand-played moves.
struct Line {
    TChessProblem problem;
    TStandaloneBoard root;
    TChessboard* node;
    Line(const char* fen, int plies) : node(&root) {
        SetRootFromFEN(root, fen, plies);
        root.m_pProblem = &problem;
    }
    Line& Play(const char* from, const char* to, int promo = 0) {
        const TMove m = Mv(from, to, promo);
        MadeMove made = node->WhiteToMove() ? PlayWhite(*node, m) : PlayBlack(*node, m);
        EXPECT_GT(made.result, 0) << from << to;
        node = made.node;
        return *this;
    }
    TSearchData& Data() { return *root.m_pSearchData; }
};

TEST(KeyLines, LinePiecesStayOffTheKeyLines) {
    struct Case {
        const char* from;
        const char* to;
        TBranchVerdict file; // key file c
        TBranchVerdict diagonal; // key diagonal a8-h1 (given by b7 and g2)
    } cases[] = {
        {"c8", "c3", TBranchVerdict::Cut, TBranchVerdict::HandOn},    // the rook along the c-file
        {"c8", "d8", TBranchVerdict::HandOn, TBranchVerdict::HandOn},  // off it
        {"e4", "c2", TBranchVerdict::HandOn, TBranchVerdict::HandOn},  // the bishop leaves the diagonal
        {"e4", "b7", TBranchVerdict::HandOn, TBranchVerdict::Cut},     // the bishop along the diagonal
    };
    for (const Case& c : cases) {
        Line line("2r4k/8/8/8/4b3/8/8/K7 b - - 0 1", 6);
        line.problem.m_chKeyLineFile = 2;
        line.problem.m_shKeyDiagonal = int16_t(Sq("b7") | (Sq("g2") << 8));
        line.Play(c.from, c.to);
        EXPECT_EQ(RunBranch(&RunKeyLineBranch, *line.node), c.file) << c.from << c.to;
        EXPECT_EQ(RunBranch(&RunKeyDiagonalBranch, *line.node), c.diagonal) << c.from << c.to;
    }
    // A pawn is no line piece: promoting along the c-file (c2-c1), or taking
    // along the a1-h8 diagonal (b2xa1), it becomes one only on arrival.
    Line push("7k/8/8/8/7K/8/1pp5/R7 b - - 0 1", 6);
    push.problem.m_chKeyLineFile = 2;
    push.Play("c2", "c1", QUEEN);
    EXPECT_EQ(push.node->m_aBoard[Sq("c1")], BQ);
    EXPECT_EQ(RunBranch(&RunKeyLineBranch, *push.node), TBranchVerdict::HandOn);
    Line take("7k/8/8/8/7K/8/1pp4R/R7 b - - 0 1", 6);
    take.problem.m_chKeyLineFile = 2;
    take.problem.m_shKeyDiagonal = int16_t(Sq("c3") | (Sq("f6") << 8));
    take.Play("b2", "a1", QUEEN);
    EXPECT_EQ(take.node->m_aBoard[Sq("a1")], BQ);
    EXPECT_EQ(RunBranch(&RunKeyDiagonalBranch, *take.node), TBranchVerdict::HandOn);
    // The position test runs the branch while its bit is on.
    Line wired("2r4k/8/8/8/4b3/8/8/K7 b - - 0 1", 6);
    wired.problem.m_chKeyLineFile = 2;
    wired.Play("c8", "c3");
    EXPECT_EQ(TestSpecialHeuristics(*wired.node, nullptr), SHTEST_PASSED);
    wired.node->m_nHeuristics = SH_KEYLINE;
    EXPECT_EQ(TestSpecialHeuristics(*wired.node, nullptr), SHTEST_DOUBTFUL);
    // No key diagonal set: nothing to keep Black off.
    Line none("2r4k/8/8/8/4b3/8/8/K7 b - - 0 1", 6);
    none.Play("e4", "b7");
    EXPECT_EQ(RunBranch(&RunKeyDiagonalBranch, *none.node), TBranchVerdict::HandOn);
}

TEST(QueenChecks, OneSquareAlongTheEdgeIsHarmless) {
    // 1...Qh1+ 2.Kd2, then the queen checks again.
    Line edge("k7/8/8/7q/8/8/8/3K4 b - - 0 1", 8);
    edge.Play("h5", "h1").Play("d1", "d2").Play("h1", "h2");
    EXPECT_EQ(RunBranch(&RunQueenCheckTwiceBranch, *edge.node), TBranchVerdict::HandOn);
    Line away("k7/8/8/7q/8/8/8/3K4 b - - 0 1", 8);
    away.Play("h5", "h1").Play("d1", "d2").Play("h1", "h6");
    EXPECT_EQ(RunBranch(&RunQueenCheckTwiceBranch, *away.node), TBranchVerdict::Cut);
    // A first check is not judged.
    Line first("k7/8/8/7q/8/8/8/3K4 b - - 0 1", 8);
    first.Play("h5", "h1");
    EXPECT_EQ(RunBranch(&RunQueenCheckTwiceBranch, *first.node), TBranchVerdict::HandOn);
}

// Repeated queen checks: a queen that White wins goes on; with a second white
// queen only a third check in a row is judged, and it is cut unless White can
// take the queen.
TEST(QueenChecks, WonQueenAndSecondWhiteQueen) {
    const struct {
        const char* fen;
        const char* moves[5][2];
        int count;
        TBranchVerdict verdict;
    } kCases[] = {
        // 1...Qh1+ 2.Kd2 Qh6+: the knight on g4 takes the queen.
        {"k7/8/8/7q/6N1/8/8/3K4 b - - 0 1", {{"h5", "h1"}, {"d1", "d2"}, {"h1", "h6"}}, 3, TBranchVerdict::HandOn},
        // The same two checks against two white queens: not yet judged.
        {"k7/8/8/7q/8/8/8/1QQK4 b - - 0 1", {{"h5", "h1"}, {"d1", "d2"}, {"h1", "h6"}}, 3, TBranchVerdict::HandOn},
        // 3.Kd3 Qh3+: the third check in a row, and no white piece takes on h3.
        {"k7/8/8/7q/8/8/8/1QQK4 b - - 0 1",
         {{"h5", "h1"}, {"d1", "d2"}, {"h1", "h6"}, {"d2", "d3"}, {"h6", "h3"}},
         5,
         TBranchVerdict::Cut},
    };
    for (const auto& c : kCases) {
        Line line(c.fen, 10);
        for (int i = 0; i < c.count; ++i)
            line.Play(c.moves[i][0], c.moves[i][1]);
        EXPECT_EQ(RunBranch(&RunQueenCheckTwiceBranch, *line.node), c.verdict) << c.fen << " after " << c.count;
    }
}

TEST(LostFigures, OfficersLostSinceTheStart) {
    // Black's pawn takes the rook c6; White keeps the queen. Black has two
    // knights, so no rescue search runs, and the king has flights: a counted
    // loss is cut.
    struct Case {
        int start;   // white non-pawn pieces at the start, the king included
        int allowed; // officers White may lose before the heuristic applies
        TBranchVerdict expected;
    } cases[] = {
        {3, 0, TBranchVerdict::Cut},    // the first officer White lost
        {4, 0, TBranchVerdict::Cut},    // the second
        {2, 0, TBranchVerdict::HandOn}, // a start count that is no higher than now
        {3, 1, TBranchVerdict::HandOn}, // one loss allowed: the first is free
        {4, 1, TBranchVerdict::Cut},    // but not the second
    };
    for (const Case& c : cases) {
        Line line("1n2k1n1/3p4/2R5/8/8/8/8/Q6K b - - 0 1", 6);
        line.problem.m_aStartMaterial[SM_WHITE_OFFICERS] = uint8_t(c.start);
        line.Data().m_nFiguresAllowedToLose = uint8_t(c.allowed);
        line.Play("d7", "c6");
        EXPECT_EQ(RunBranch(&RunDontLoseFiguresBranch, *line.node), c.expected) << c.start << ' ' << c.allowed;
    }
}

TEST(LostFigures, PawnsAndExchanges) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        int mode;
        TBranchVerdict expected;
    } cases[] = {
        {"1n2k3/3p4/2P5/8/8/8/8/B5NK b - - 0 1", "d7", "c6", 2, TBranchVerdict::Cut},    // a pawn taken on the sixth rank
        {"1n2k3/8/3p4/2P5/8/8/8/B5NK b - - 0 1", "d6", "c5", 2, TBranchVerdict::HandOn}, // ... on the fifth
        {"1n2k3/3p4/2P5/8/8/8/8/B5NK b - - 0 1", "d7", "c6", 0, TBranchVerdict::HandOn}, // pawns do not count in mode 0
        {"1n2k3/3p4/2P5/8/8/8/8/B5NK b - - 0 1", "d7", "c6", 1, TBranchVerdict::Cut},    // they do in mode 1
    };
    for (const Case& c : cases) {
        Line line(c.fen, 6);
        line.Data().m_nDontLoseFiguresMode = uint8_t(c.mode);
        line.Play(c.from, c.to);
        EXPECT_EQ(RunBranch(&RunDontLoseFiguresBranch, *line.node), c.expected) << c.fen << " mode " << c.mode;
    }
    // A pawn taken en passant is lost as well, though its square was not the target.
    Line passant("1n2k3/8/8/8/3p4/8/2P5/B5NK w - - 0 1", 7);
    passant.Data().m_nDontLoseFiguresMode = 1;
    passant.Play("c2", "c4").Play("d4", "c3");
    EXPECT_EQ(RunBranch(&RunDontLoseFiguresBranch, *passant.node), TBranchVerdict::Cut);
    // An exchange never counts: White took the knight on c6, Black took back.
    Line exchange("1n2k3/3p4/2n5/8/8/8/8/Q1R4K w - - 0 1", 7);
    exchange.Data().m_nDontLoseFiguresMode = 1;
    exchange.Play("c1", "c6").Play("d7", "c6");
    EXPECT_EQ(RunBranch(&RunDontLoseFiguresBranch, *exchange.node), TBranchVerdict::HandOn);
}

TEST(LostFigures, QuickerMateWithEdgeSettingRestoresTheNode) {
    for (bool deferred : {false, true}) {
        Line line("k7/8/1K6/8/8/8/8/7R w - - 0 1", 3);
        TChessboard& root = line.root;
        TSearchData& sd = line.Data();
        root.m_nHeuristics = SH_DONTLOSEANYFIGURES;
        sd.m_bEdgeStrict = sd.m_bEdgeAlmostStrict = 1;
        sd.m_nWithinEdgeC = 2;
        sd.m_bWithinEdgeA = 1;
        sd.m_bEdgeInclCorner = 0;
        root.m_nSubproblemKey = 0x1234;
        if (deferred) root.m_nFlags114 |= 0x100;
        TNodeSnapshot before(root);
        EXPECT_EQ(QuickerMateWithEdgeSetting9(root), 1); // Rh8 mates
        EXPECT_EQ(before.Differences(root), "");
        EXPECT_EQ(root.m_nHeuristics, uint32_t(SH_DONTLOSEANYFIGURES));
        EXPECT_EQ(root.m_nSubproblemKey, 0x1234u);
        EXPECT_EQ(root.m_nFlags114 & 0x100, deferred ? 0x100 : 0);
        EXPECT_EQ(sd.m_bEdgeStrict, 1);
        EXPECT_EQ(sd.m_bEdgeAlmostStrict, 1);
        EXPECT_EQ(sd.m_nWithinEdgeC, 2);
        EXPECT_EQ(sd.m_bWithinEdgeA, 1);
        EXPECT_EQ(sd.m_bEdgeInclCorner, 0);
    }
    // A king in the middle: the plain search, no mate in reach.
    Line middle("8/8/8/3k4/8/8/8/K6R w - - 0 1", 3);
    EXPECT_EQ(QuickerMateWithEdgeSetting11(middle.root), 0);
}

} // namespace

}  // namespace search_heuristics_branches_lines_checks_losses_test
