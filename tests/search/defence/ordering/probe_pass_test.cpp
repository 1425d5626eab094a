// The short-mate probes the ordering runs over the sorted replies of a
// defender node while special heuristics are in force.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "search/defence/ordering/probe_pass.h"
#include "support/search_fixture.h"

namespace search_defence_ordering_probe_pass_test {

namespace {

// A line of UCI moves played from a root with `rootPlies` left.
struct TProbeLine {
    TSearchFixture f;
    std::vector<TChessboard*> nodes;
    TProbeLine(const std::string& fen, uint16_t rootPlies, const std::vector<std::string>& moves,
               uint32_t heuristics = SH_KEEPKINGONTHEEDGE, uint8_t stage = 0) {
        TChessboard* n = &f.SetRoot(fen, rootPlies, stage, heuristics);
        for (const std::string& m : moves) n = &f.Play(*n, m);
        nodes.push_back(n);
    }
    TChessboard& Node() { return *nodes.back(); }
};

TEST(DefenceProbePass, Gates) {
    const char* fen = "7k/pp6/8/8/8/8/8/3Q2K1 w - - 0 1";
    struct Case {
        const char* label;
        uint16_t rootPlies;
        uint32_t heuristics;
        uint8_t stage;
        bool flag14;
        uint8_t colourPlay, quickerNesting, shortNesting;
        bool open;
    } cases[] = {
        {"plain", 21, SH_KEEPKINGONTHEEDGE, 0, false, 0, 0, 0, true},
        {"stage 1", 21, SH_KEEPKINGONTHEEDGE, 1, false, 0, 0, 0, true},
        {"no heuristics", 21, 0, 0, false, 0, 0, 0, false},
        {"stage 2", 21, SH_KEEPKINGONTHEEDGE, 2, false, 0, 0, 0, false},
        {"short root", 11, SH_KEEPKINGONTHEEDGE, 0, false, 0, 0, 0, false},
        {"quicker mate running", 21, SH_KEEPKINGONTHEEDGE, 0, false, 0, 1, 0, false},
        {"short mate running", 21, SH_KEEPKINGONTHEEDGE, 0, false, 0, 0, 1, false},
        {"one colour, partial", 21, SH_ONECOLORPLAYPOSSIBLE, 0, false, 1, 0, 0, false},
        {"one colour, total", 21, SH_ONECOLORPLAYPOSSIBLE, 0, false, 3, 0, 0, true},
        {"shallow, early", 13, SH_KEEPKINGONTHEEDGE, 0, true, 0, 0, 0, true}, // 12 plies left, 1 played
    };
    for (const Case& c : cases) {
        TProbeLine line(fen, c.rootPlies, {"g1h1"}, c.heuristics, c.stage);
        TChessboard& node = line.Node();
        node.m_nColorPlay = c.colourPlay;
        line.f.data->m_nQuickerMateNesting = c.quickerNesting;
        line.f.data->m_nShortMateNesting = c.shortNesting;
        EXPECT_EQ(IsDefenceProbePassOpen(node, c.flag14), c.open) << c.label;
        line.f.data->m_nQuickerMateNesting = line.f.data->m_nShortMateNesting = 0;
    }
    // Shallow with 11 plies left: closed.
    TProbeLine shallow(fen, 12, {"g1h1"});
    EXPECT_FALSE(IsDefenceProbePassOpen(shallow.Node(), true));
}

TEST(DefenceProbePass, ShallowNodeDeepInTheLineNeedsALateCaptureAndFewOfficers) {
    // Ten plies played, twelve left, the flag of 14 set.
    const std::vector<std::string> quiet = {"d1d2", "h8g8", "d2d1", "g8h8", "d1d2",
                                            "h8g8", "d2d1", "g8h8", "d1d2", "h8g8", "d2d1"};
    TProbeLine noCapture("7k/p7/8/8/8/8/8/3Q2K1 w - - 0 1", 23, quiet);
    ASSERT_EQ(noCapture.Node().m_nPlies, 12);
    EXPECT_FALSE(IsDefenceProbePassOpen(noCapture.Node(), true));
    // White promoted late in the line: one officer on the board.
    const std::vector<std::string> promotion = {"g1f1", "h6h5", "f1g1", "h5h6", "g1f1",
                                                "h6h5", "f1g1", "h5h6", "b7b8q", "h6h7", "g1f1"};
    TProbeLine late("8/1P6/7k/8/8/8/8/6K1 w - - 0 1", 23, promotion);
    ASSERT_EQ(late.Node().m_nPlies, 12);
    EXPECT_TRUE(IsDefenceProbePassOpen(late.Node(), true));
    EXPECT_TRUE(IsDefenceProbePassOpen(noCapture.Node(), false));
}

TEST(DefenceProbePass, SecondLoopSkipped) {
    const char* fen = "7k/pp6/8/8/8/8/8/3Q2K1 w - - 0 1";
    struct Case {
        const char* label;
        uint16_t rootPlies;
        uint32_t heuristics;
        uint8_t orderingNesting;
        int8_t verify;
        bool skipped;
    } cases[] = {
        {"plain", 21, SH_KEEPKINGONTHEEDGE, 0, 0, false},
        {"13 plies left", 14, SH_KEEPKINGONTHEEDGE, 0, 0, true},
        {"white ordering running", 21, SH_KEEPKINGONTHEEDGE, 1, 0, true},
        {"sea snake", 17, SH_SEASNAKE, 0, 0, true},
        {"forced mate, not verifying", 21, SH_FINDFORCEDMATE, 0, 0, true},
        {"forced mate, verifying", 21, SH_FINDFORCEDMATE, 0, 1, false},
    };
    for (const Case& c : cases) {
        TProbeLine line(fen, c.rootPlies, {"g1h1"}, c.heuristics);
        line.f.data->m_nOrderingNesting = c.orderingNesting;
        line.f.data->m_nVerifyHeuristics = c.verify;
        line.f.data->m_bFFMPreliminary = line.f.data->m_bFFMCustom = 0;
        EXPECT_EQ(IsSecondProbeLoopSkipped(line.Node()), c.skipped) << c.label;
        line.f.data->m_nOrderingNesting = 0;
    }
}

TEST(DefenceProbePass, BroadModeAfterBlackTookOrPromoted) {
    struct Case {
        const char* label;
        const char* fen;
        std::vector<std::string> moves;
        bool broad;
    } cases[] = {
        {"took a knight", "7k/8/5b2/8/8/2N5/8/R5K1 w - - 0 1", {"g1h2", "f6c3", "a1a2"}, true},
        {"quiet", "7k/8/5b2/8/8/2N5/8/R5K1 w - - 0 1", {"g1h2", "h8g8", "a1a2"}, false},
        {"took a pawn", "7k/8/5b2/8/8/2P5/8/R5K1 w - - 0 1", {"g1h2", "f6c3", "a1a2"}, false},
        {"promoted", "7k/8/8/8/8/8/1p6/R5K1 w - - 0 1", {"g1h2", "b2b1n", "a1a2"}, true},
        {"early, light", "7k/8/8/8/8/2N5/p7/6K1 w - - 0 1", {"g1h2"}, true},
        {"early, two black rooks", "r6k/7r/8/8/8/2N5/8/6K1 w - - 0 1", {"g1f1"}, false},
    };
    for (const Case& c : cases) {
        TProbeLine line(c.fen, 21, c.moves);
        EXPECT_EQ(IsBroadProbeMode(line.Node()), c.broad) << c.label;
    }
}

TEST(DefenceProbePass, BroadModeAfterBlackTookAPawnEnPassantNearItsKing) {
    // The surround case: White has only minor pieces; Black keeps two rooks, so
    // the early light-material rule stays out of it. d4xe3 takes the pawn that
    // stood on e4, next to the king, which still has flights.
    const char* fen = "r7/r7/8/8/3p1k2/8/PP2P3/5NBK w - - 0 1";
    // The line is played without the heuristic, whose own test would refuse
    // Black's moves here; the node then carries it.
    TProbeLine enPassant(fen, 21, {"e2e4", "d4e3", "h1h2"}, 0);
    ASSERT_EQ(enPassant.Node().m_pPrev->m_aPieceCounts[CNT_WP], 2);
    enPassant.Node().m_nHeuristics |= SH_ASSERTBLACKKINGSURROUNDED;
    EXPECT_TRUE(IsBroadProbeMode(enPassant.Node()));
    TProbeLine quiet(fen, 21, {"e2e4", "f4g4", "h1h2"}, 0);
    quiet.Node().m_nHeuristics |= SH_ASSERTBLACKKINGSURROUNDED;
    EXPECT_FALSE(IsBroadProbeMode(quiet.Node()));
}

// Black's legal replies in the node, as a list the pass may read.
std::vector<TMove> Replies(const std::vector<std::string>& uci) {
    std::vector<TMove> out;
    for (const std::string& m : uci) out.push_back(MoveFromUci(m));
    return out;
}

struct TProbeRun {
    TProbeLine line;
    std::vector<TMove> moves;
    TDefenceFrame frame;
    explicit TProbeRun(uint32_t heuristics = SH_KEEPKINGONTHEEDGE)
        : line("7k/pp6/8/8/8/8/8/3Q2K1 w - - 0 1", 21, {"g1h1"}, heuristics),
          moves(Replies({"a7a6", "b7b6", "a7a5", "b7b5"})) {
        frame.m_pNode = &line.Node();
        frame.m_pSearchData = line.f.data;
        frame.m_pMoves = moves.data();
        frame.m_nCount = int(moves.size());
    }
    TChessProblem& Problem() { return line.f.problem; }
};

TEST(DefenceProbePass, NoProbesWithoutHeuristics) {
    TProbeRun run(0);
    run.line.f.data->m_nShortMateDepth = 77;
    EXPECT_EQ((RunDefenceProbePass<EDefenceKind::FindMate, false>(run.frame, false, 4)), 4);
    EXPECT_EQ(run.line.f.data->m_nShortMateDepth, 77); // the pass did not start
    // The forced-mate ordering has no probe pass, heuristics or not.
    TProbeRun forced;
    forced.line.f.data->m_nShortMateDepth = 77;
    EXPECT_EQ((RunDefenceProbePass<EDefenceKind::ForcedMate, true>(forced.frame, false, 4)), 4);
    EXPECT_EQ(forced.line.f.data->m_nShortMateDepth, 77);
}

TEST(DefenceProbePass, BestDefenceKeepsTheListAndItsLength) {
    TProbeRun run;
    const std::vector<TMove> before = run.moves;
    EXPECT_EQ((RunDefenceProbePass<EDefenceKind::BestDefence, false>(run.frame, false, 4)), 4);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_TRUE(IsSameMove(run.moves[i], before[i]));
        EXPECT_EQ(run.moves[i].score, before[i].score);
    }
    // A single kept reply: nothing for the first loop, the second may probe it.
    EXPECT_EQ((RunDefenceProbePass<EDefenceKind::BestDefence, false>(run.frame, false, 1)), 1);
}

TEST(DefenceProbePass, HandOverEndsTheNodeOnlyBelowTheStopDepth) {
    struct Case {
        int16_t target;  // thread the hand-over is aimed at
        int16_t bound;   // the problem's stop depth
        int bestDefence; // result of the best-defence pass
        int findMate;
    } cases[] = {
        {-1, 600, -3, -3}, // aimed at every thread, probe below the stop depth
        {0, 600, -3, -3},  // aimed at this thread
        {-1, 0, 4, -3},    // the probe began above the stop depth: only the mark moves
        {5, 600, 4, 4},    // aimed at another thread: the probes run to their end
    };
    for (const Case& c : cases) {
        for (bool bestDefence : {true, false}) {
            TProbeRun run;
            TSearchData& sd = *run.line.f.data;
            sd.m_shThreadNo = 0;
            const uint16_t p = run.line.Node().m_nPlies;
            sd.m_aDepthMark[p] = 7;
            sd.m_aDepthMark[p + 1] = 0;
            run.Problem().m_shSkipPlyBound.store(c.bound);
            run.Problem().m_shControlThreadNo.store(c.target);
            run.Problem().m_nControl.store(2);
            const int r = bestDefence
                              ? RunDefenceProbePass<EDefenceKind::BestDefence, false>(run.frame, false, 4)
                              : RunDefenceProbePass<EDefenceKind::FindMate, false>(run.frame, false, 4);
            run.Problem().m_nControl.store(0);
            if (!bestDefence && c.target == 5) {
                EXPECT_TRUE(r == 4 || (r >= -3 && r <= -1)) << r;
                continue;
            }
            EXPECT_EQ(r, bestDefence ? c.bestDefence : c.findMate) << c.target << " " << c.bound;
            // An interrupted probe that did not end the node moved the mark up.
            if (c.bound == 0) EXPECT_EQ(sd.m_aDepthMark[p + 1], 7);
        }
    }
}

} // namespace

}  // namespace search_defence_ordering_probe_pass_test
