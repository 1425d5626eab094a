#include "search/heuristics/branches/unblocked_figure_branch.h"

#include <gtest/gtest.h>

#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/notation/move.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_heuristics_branches_unblocked_figure_branch_test {

namespace {

int Sq(const char* s) { return (s[1] - '1') * 8 + (s[0] - 'a'); }

// A root with Black to move, the heuristic on and `listed` (or nothing) as the
// only figure; the moves are played alternately from Black.
struct TLine {
    TStandaloneBoard root;
    TMove reply{};
    TChessboard* node = nullptr;
    TLine(const char* fen, const char* listed, bool eff, std::vector<std::pair<const char*, const char*>> moves) {
        SetRootFromFEN(root, fen, 10);
        root.m_nHeuristics = SH_DONTLETFIGUREUNBLOCK;
        TSearchData& sd = *root.m_pSearchData;
        sd.m_bBlackPawnBlockade = 0;
        sd.m_bUnblockEff = eff ? 1 : 0;
        sd.m_nUnblockFigures = listed ? 1 : 0;
        for (auto& s : root.m_aFigureSquares) s = NO_SQUARE;
        if (listed) {
            sd.m_aUnblockSquares[0] = uint8_t(Sq(listed));
            root.m_aFigureSquares[0] = uint8_t(Sq(listed));
        }
        TChessboard* at = &root;
        bool black = true;
        for (auto& [from, to] : moves) {
            reply = Mv(from, to);
            MadeMove made = black ? PlayBlack(*at, reply) : PlayWhite(*at, reply);
            EXPECT_EQ(made.result, 1) << from << to;
            at = made.node;
            black = !black;
        }
        node = at;
    }
    TBranchVerdict Run() {
        bool undecided = false;
        return RunUnblockedFigureBranch(*node, &reply, undecided);
    }
    bool Marked() const { return (reply.promo & MOVE_MARK_80) != 0; }
};

constexpr auto kCut = TBranchVerdict::Cut;
constexpr auto kOn = TBranchVerdict::HandOn;

TEST(UnblockedFigureBranch, IsTheSecondBranchOfThePositionTest) {
    EXPECT_EQ(g_aSpecialHeuristicBranches[1].bits, uint32_t(SH_DONTLETFIGUREUNBLOCK));
    EXPECT_EQ(g_aSpecialHeuristicBranches[1].run, &RunUnblockedFigureBranch);
}

// White with only king and pawns: the most advanced white pawn decides,
// whatever Black moved and without any figure listed.
TEST(UnblockedFigureBranch, KingAndPawnsOnlyCutByTheMostAdvancedPawn) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        TBranchVerdict want;
    } cases[] = {
        // Fourth rank: cut even for a king move.
        {"7k/8/8/8/4P3/8/8/4K3 b - - 0 1", "h8", "g8", kCut},
        // No white pawn at all: cut.
        {"7k/8/8/8/8/8/8/4K3 b - - 0 1", "h8", "g8", kCut},
        // Fifth rank and the black king boxed in after g7-g6: nothing mobile, no cut.
        {"7k/5Kpp/8/4P3/8/8/8/8 b - - 0 1", "g7", "g6", kOn},
        // The same with a black knight that can move: cut.
        {"7k/5Kpp/8/4P3/8/8/8/n7 b - - 0 1", "g7", "g6", kCut},
        // The same with the pawn on the fourth rank: cut.
        {"7k/5Kpp/8/8/4P3/8/8/8 b - - 0 1", "g7", "g6", kCut},
        // Sixth rank: never cut by this rule.
        {"7k/8/4P3/8/8/8/8/4K2n b - - 0 1", "h8", "g8", kOn},
    };
    for (const Case& c : cases) {
        TLine line(c.fen, nullptr, false, {{c.from, c.to}});
        EXPECT_EQ(line.Run(), c.want) << c.fen;
    }
}

// Held black pawns: with fewer than two black officers and at most one
// flight the branch does nothing, not even the king-and-pawns cut.
TEST(UnblockedFigureBranch, HeldPawnsAndAFewFlightsEndTheBranch) {
    const char* fen = "7k/5K1p/8/8/4P3/8/8/8 b - - 0 1"; // after h7-h6 only h7 is free
    for (int held = 0; held <= 1; ++held) {
        TLine line(fen, nullptr, false, {{"h7", "h6"}});
        line.root.m_pSearchData->m_bBlackPawnBlockade = uint8_t(held);
        EXPECT_EQ(line.Run(), held ? kOn : kCut) << held;
    }
}

// King, knight and rook against king and rook: no mate soon, so a figure
// departure is judged on the square it reaches.
const char* const kRookFigure = "r6k/8/8/8/8/8/8/1NK5 b - - 0 1";

TEST(UnblockedFigureBranch, FirstDepartureModeJudgesOnlyTheFirstDeparture) {
    // a2: White does not attack it; a3: the knight takes an undefended rook.
    TLine far(kRookFigure, "a8", false, {{"a8", "a2"}});
    EXPECT_EQ(far.Run(), kCut);
    TLine enPrise(kRookFigure, "a8", false, {{"a8", "a3"}});
    EXPECT_EQ(enPrise.Run(), kOn);
    // A move of another piece is not judged.
    TLine king(kRookFigure, "a8", false, {{"h8", "g8"}});
    EXPECT_EQ(king.Run(), kOn);
    // Left, came back, and leaves again: only the first departure counted.
    TLine again(kRookFigure, "a8", false, {{"a8", "a7"}, {"c1", "c2"}, {"a7", "a8"}, {"c2", "c1"}, {"a8", "a2"}});
    EXPECT_EQ(again.Run(), kOn);
    // The same first step alone is cut.
    TLine first(kRookFigure, "a8", false, {{"a8", "a7"}});
    EXPECT_EQ(first.Run(), kCut);
}

TEST(UnblockedFigureBranch, EffModeFollowsTheFigure) {
    // One step from its listed square: no cut, and the figure is recorded.
    TLine step(kRookFigure, "a8", true, {{"a8", "a7"}});
    EXPECT_EQ(step.node->m_aFigureSquares[0], Sq("a7"));
    step.root.m_pSearchData->m_nMovedFigure = 7;
    EXPECT_EQ(step.Run(), kOn);
    EXPECT_EQ(step.root.m_pSearchData->m_nMovedFigure, 0);
    EXPECT_FALSE(step.Marked());
    // Far away and unpunished: cut.
    TLine far(kRookFigure, "a8", true, {{"a8", "a2"}});
    EXPECT_EQ(far.Run(), kCut);
    // En prise: marked, not cut.
    TLine enPrise(kRookFigure, "a8", true, {{"a8", "a3"}});
    EXPECT_EQ(enPrise.Run(), kOn);
    EXPECT_TRUE(enPrise.Marked());
    // Into the corner without taking: no cut. (h8 is the king's; use the a1 corner.)
    TLine corner("r7/8/8/8/8/8/8/2K1N2k b - - 0 1", "a8", true, {{"a8", "a1"}});
    EXPECT_EQ(corner.Run(), kOn);
    // Without a reply record nothing is marked and nothing breaks.
    TLine bare(kRookFigure, "a8", true, {{"a8", "a3"}});
    bool undecided = false;
    EXPECT_EQ(RunUnblockedFigureBranch(*bare.node, nullptr, undecided), kOn);
    EXPECT_FALSE(undecided);
}

TEST(UnblockedFigureBranch, EffModeKnightFigure) {
    // A knight figure to the rim without taking: no cut while the sweeping
    // rook heuristic is off; with it on the judgement goes on (here to a cut
    // or an open verdict, never a plain pass).
    const char* fen = "7k/8/8/8/8/2n5/8/2K2N2 b - - 0 1";
    TLine rim(fen, "c3", true, {{"c3", "a4"}});
    EXPECT_EQ(rim.Run(), kOn);
    TLine sweeping(fen, "c3", true, {{"c3", "a4"}});
    sweeping.node->m_nHeuristics |= SH_SWEEPINGWHITEROOK;
    bool undecided = false;
    const TBranchVerdict v = RunUnblockedFigureBranch(*sweeping.node, &sweeping.reply, undecided);
    EXPECT_TRUE(v == kCut || (v == kOn && undecided));
    // Onto a square a white pawn takes: marked, not cut.
    TLine pawn("7k/8/8/8/P7/2n5/8/2K2N2 b - - 0 1", "c3", true, {{"c3", "b5"}});
    EXPECT_EQ(pawn.Run(), kOn);
    EXPECT_TRUE(pawn.Marked());
}

} // namespace

}  // namespace search_heuristics_branches_unblocked_figure_branch_test
