// The short probe levels: verdicts of the White and the defence level at the
// ends of the play, and the register answers they take over.
#include "search/findmate/short_probe_levels.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "search/defence/move_list_scoring.h"
#include "search/heuristics/branches/position_test.h"
#include "globalreg/store/global_register.h"
#include "registers/aggregated_register.h"
#include "chess/board/heuristic_bits.h"
#include "support/board_builder.h"
#include "support/register_store.h"
#include "support/search_fixture.h"

namespace search_findmate_short_probe_levels_test {

namespace {

constexpr uint16_t kGlobalRegisterAllowed = 0x800;

class ShortProbe : public testing::Test {
  protected:
    TChessboard& Root(const char* fen, uint16_t plies) {
        TChessboard& root = f.SetRoot(fen, plies);
        root.m_nFlags112 &= uint16_t(~kGlobalRegisterAllowed);
        return root;
    }
    TSearchFixture f;
};

TEST_F(ShortProbe, WhiteWithoutAMoveIsNoMate) {
    // Ka1 is shut in by the black king and the knight, not in check.
    TChessboard& root = Root("8/8/8/8/8/1k6/3n4/K7 w - - 0 1", 3);
    EXPECT_EQ(FindShortMateLevel(root, 2), SHORT_PROBE_NO_MATE);
}

TEST_F(ShortProbe, BlackWithoutAMoveIsMateInCheckElseNoMate) {
    for (int depth : {1, 3}) {
        TChessboard& mated = f.Play(Root("k7/8/1K6/8/8/8/8/1Q6 w - - 0 1", 5), "b1b7");
        EXPECT_EQ(FindShortMateDefenceLevel(mated, depth), SHORT_PROBE_HOLDS) << depth;
        TChessboard& stalemated = f.Play(Root("k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", 5), "c1c7");
        EXPECT_EQ(FindShortMateDefenceLevel(stalemated, depth), SHORT_PROBE_NO_MATE) << depth;
    }
}

TEST_F(ShortProbe, WithoutHeuristicsEveryReplyPassesTheHorizon) {
    // No mate in one after Ra1-a2, yet Black's replies pass the heuristics test.
    TChessboard& child = f.Play(Root("4k3/8/4K3/8/8/8/8/R7 w - - 0 1", 11), "a1a2");
    EXPECT_EQ(FindShortMateDefenceLevel(child, 1), SHORT_PROBE_HOLDS);
    EXPECT_EQ(FindShortMateUpTo(*f.root, 2, 10, false), 0);
}

TEST_F(ShortProbe, AReplyBackToTheStartRepeatsItOnlyWithTheSameCastlingRights) {
    // Ke8-d8 back to e8 brings the start's board back at the horizon. With the
    // rook on h1 White had O-O there and has lost it since: another position,
    // and the replies pass as above. With the rook on g1 it is the start again.
    struct Case {
        const char* fen;
        int8_t expected;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", SHORT_PROBE_HOLDS},
        {"4k3/8/8/8/8/8/8/4K1R1 w - - 0 1", SHORT_PROBE_REPETITION},
    };
    for (const Case& c : cases) {
        TSearchFixture g;
        TChessboard& root = g.SetRoot(c.fen, 41);
        g.problem.m_nPliesCopy = 43; // the solve started above the line
        root.m_nFlags112 &= uint16_t(~kGlobalRegisterAllowed);
        TChessboard& node = g.Play(g.Play(g.Play(root, "e1f1"), "e8d8"), "f1e1");
        EXPECT_EQ(FindShortMateDefenceLevel(node, 1), c.expected) << c.fen;
    }
}

TEST_F(ShortProbe, TemporaryRegisterDoubtfulOrNoMateIsDoubtful) {
    TChessboard& root = Root("4k3/8/4K3/8/8/8/8/R7 w - - 0 1", 11);
    root.m_nHeuristics = 0x4;
    root.m_nSubproblemKey = 77;
    f.problem.m_TempRegister.AddToSubregister(11, root.m_aBoard, root.m_nHeuristics, root.m_nSubproblemKey,
                                              1);
    EXPECT_EQ(FindShortMateLevel(root, 2), SHORT_PROBE_DOUBTFUL);

    TChessboard& other = Root("4k3/8/3K4/8/8/8/8/R7 w - - 0 1", 11);
    f.problem.m_TempRegister.Add(11, other, false);
    EXPECT_EQ(FindShortMateLevel(other, 2), SHORT_PROBE_DOUBTFUL);
    f.problem.m_TempRegister.Add(11, other, true);
}

TEST_F(ShortProbe, HeldMateInTheSubregisterWithinTheHorizon) {
    TChessboard& root = Root("4k3/8/4K3/8/8/8/8/R7 w - - 0 1", 11);
    f.problem.m_TempRegister.AddToSubregister(3, root.m_aBoard, root.m_nHeuristics, root.m_nSubproblemKey, 0);
    EXPECT_EQ(FindShortMateLevel(root, 2), SHORT_PROBE_HOLDS);
}

// SH_KEYWHITEFIGURE: the bishop on b2 stands behind the pinned knight on g7.
// After ...a7-a6 the pawn always has a free step, so no White move leaves
// Black only shuttling; the probe still searches every White move (only the
// full search narrows White's list), and finds the mate the bare probe finds.
// The figure's square written back after each move tried is the figure's own
// square, or where the figure went when the move was its own.
TEST_F(ShortProbe, KeyWhiteFigureKeepsMovesThatLeaveBlackFree) {
    for (const bool keyFigure : {false, true}) {
        SCOPED_TRACE(keyFigure);
        TChessboard& root = Root("7k/p5n1/8/8/8/8/1B6/R1K5 w - - 0 1", 11);
        if (keyFigure) {
            root.m_nHeuristics = SH_KEYWHITEFIGURE;
            f.data->m_nKeyWhiteFigureSquare = uint8_t(Sq("b2"));
            f.data->m_nKeyWhiteFigureSquare2 = uint8_t(Sq("g7"));
        }
        TChessboard& node = f.Play(f.Play(root, "c1d1"), "a7a6");
        ASSERT_GT(node.m_nPlies, 7);
        f.data->m_nKeyWhiteFigureSquare3 = 0xFF;
        EXPECT_EQ(FindShortMateLevel(node, 2), SHORT_PROBE_HOLDS);
        const int kept = f.data->m_nKeyWhiteFigureSquare3;
        if (!keyFigure) {
            EXPECT_EQ(kept, 0xFF);
            continue;
        }
        // b2 itself, or a square on one of the bishop's diagonals.
        const int df = kept % 8 - Sq("b2") % 8, dr = kept / 8 - Sq("b2") / 8;
        EXPECT_TRUE(kept == Sq("b2") || (kept < 64 && (df == dr || df == -dr))) << kept;
    }
}

// A test left undecided is no cut: at the horizon the reply passes, as one
// that no heuristic touched. Only a doubtful line or an impossible mate ends
// the level.
TBranchVerdict UndecidedBranch(TChessboard&, TMove*, bool& undecided) {
    undecided = true;
    return TBranchVerdict::HandOn;
}
TBranchVerdict CuttingBranch(TChessboard&, TMove*, bool&) { return TBranchVerdict::Cut; }

TEST_F(ShortProbe, AnUndecidedHeuristicsTestLetsTheReplyPass) {
    TBranchEntry& slot = g_aSpecialHeuristicBranches[8]; // SH_AREKINGSNEAR
    const TBranchEntry saved = slot;
    struct Case {
        TBranchVerdict (*run)(TChessboard&, TMove*, bool&);
        int8_t expected;
    } cases[] = {{&UndecidedBranch, SHORT_PROBE_HOLDS}, {&CuttingBranch, SHORT_PROBE_DOUBTFUL}};
    for (const Case& c : cases) {
        slot.run = c.run;
        TChessboard& root = Root("4k3/8/4K3/8/8/8/8/R7 w - - 0 1", 11);
        root.m_nHeuristics = SH_AREKINGSNEAR;
        TChessboard& child = f.Play(root, "a1a2");
        EXPECT_EQ(FindShortMateDefenceLevel(child, 1), c.expected);
    }
    slot = saved;
}

constexpr uint64_t kWhiteQueen = 2; // the key of king and queen against king

class ShortProbeGlobalRegister : public ShortProbe {
  protected:
    // Every position of the type mates in 2 * value - 1 plies.
    void WriteRegister(uint8_t value) {
        TGlobalRegister reg(kWhiteQueen);
        WriteBytes(reg.GetRegisterFileName(0, false, false),
                   PlainRegisterData(reg.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, value));
    }
    TChessboard& QueenRoot() {
        TChessboard& root = f.SetRoot("8/8/8/4k3/8/8/8/3Q3K w - - 0 1", 5);
        root.m_nFlags112 |= kGlobalRegisterAllowed;
        return root;
    }
    TRegisterFolder folder;
};

TEST_F(ShortProbeGlobalRegister, MateLongerThanThePliesIsNoMate) {
    WriteRegister(5); // mate in 9 plies, 5 left
    EXPECT_EQ(FindShortMateLevel(QueenRoot(), 2), SHORT_PROBE_NO_MATE);
}

TEST_F(ShortProbeGlobalRegister, MateWithinThePliesHolds) {
    WriteRegister(2); // mate in 3 plies
    EXPECT_EQ(FindShortMateLevel(QueenRoot(), 2), SHORT_PROBE_HOLDS);
}

// The defence level asks the known-mate probe first; a reply it cannot settle
// is searched, and the global register's no mate there is the reply's code.
TEST_F(ShortProbeGlobalRegister, ReplyIntoARegisterNoMateEscapesWithNoMate) {
    WriteRegister(5); // mate in 9 plies, 5 left after each reply
    TChessboard& root = f.SetRoot("8/8/8/4k3/8/8/8/3Q3K b - - 0 1", 6);
    root.m_nFlags112 |= kGlobalRegisterAllowed;
    EXPECT_EQ(FindShortMateDefenceLevel(root, 2), SHORT_PROBE_NO_MATE);
}

TEST_F(ShortProbeGlobalRegister, BestDefenceModeLeavesTheRegisterAlone) {
    WriteRegister(5);
    f.problem.m_bUseAnalysedPositions = 1;
    EXPECT_EQ(FindShortMateLevel(QueenRoot(), 2), SHORT_PROBE_HOLDS); // searched: every reply passes
    f.problem.m_bUseAnalysedPositions = 0;
}

} // namespace

}  // namespace search_findmate_short_probe_levels_test
