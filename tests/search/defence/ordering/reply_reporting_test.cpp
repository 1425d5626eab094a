// What the ordering of Black's replies does with a decisive reply: the
// best-defence ordering reports it to the problem and goes on, the others end
// the node; the logging members write one line into the moves log.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "search/defence/ordering/reply_reporting.h"
#include "search/defence/ordering/sort_defence_moves.h"
#include "services/moves_log.h"
#include "support/log_folder.h"
#include "support/search_fixture.h"
#include "support/temp_dir.h"

namespace search_defence_ordering_reply_reporting_test {

namespace {

struct TReported {
    uint32_t move;
    std::string text;
    uint32_t problemId;
};
std::vector<TReported> g_vReported;

void RecordRefutation(uint32_t move, const char* text, uint32_t problemId, const wchar_t*) {
    g_vReported.push_back({move, text, problemId});
}

// A defender node after White's move from the root, the child after Black's
// reply, and the frame around them.
struct TDecisiveReply {
    TSearchFixture f;
    TChessboard* node = nullptr;
    TChessboard* child = nullptr;
    TMove slot{};
    TDefenceFrame frame;

    TDecisiveReply(const std::string& fen, const std::string& whiteMove, const std::string& reply,
                   uint8_t relaxStage = 2, uint32_t heuristics = 0, uint16_t plies = 15) {
        g_vReported.clear();
        f.problem.m_pfnOnRefutationsFound = RecordRefutation;
        TChessboard& root = f.SetRoot(fen, plies, relaxStage, heuristics);
        node = &f.Play(root, whiteMove);
        slot = MoveFromUci(reply);
        child = &f.Play(*node, reply);
        frame.m_pNode = node;
        frame.m_pSearchData = f.data;
        frame.m_pChild = child;
    }
    std::vector<TMove> Defences() const { return f.problem.GetBestDefences(); }
};

// After Nc6 Black mates at once with Ra1.
const char* kBackRank = "1N4k1/8/8/8/8/8/r5PP/7K w - - 0 1";

TEST(ReplyReporting, BestDefenceReportsAMatingReplyOnceAndGoesOn) {
    TDecisiveReply d(kBackRank, "b8c6", "a2a1", 0, 0);
    // A bit set by an earlier run is cleared by the report.
    d.f.problem.SetMoveFlag(d.slot, true);
    EXPECT_EQ((OnMatingReply<EDefenceKind::BestDefence, false>(d.frame, d.slot)), 0); // mating reply
    EXPECT_EQ((OnMatingReply<EDefenceKind::BestDefence, false>(d.frame, d.slot)), 0); // mating net
    EXPECT_EQ((OnHeuristicsVerdict<EDefenceKind::BestDefence, false>(d.frame, d.slot, 2)), 0);
    const std::vector<TMove> defences = d.Defences();
    ASSERT_EQ(defences.size(), 1u);
    EXPECT_TRUE(IsSameMove(defences[0], d.slot));
    EXPECT_EQ(d.f.problem.GetMoveFlag(d.slot), 0);
    ASSERT_EQ(g_vReported.size(), 3u); // the window hears of every report
    EXPECT_EQ(g_vReported[0].text, "Ra2-a1");
    EXPECT_EQ(g_vReported[0].move, d.slot.AsU32());
    EXPECT_EQ(g_vReported[0].problemId, d.f.problem.GetProblemId());
}

TEST(ReplyReporting, BestDefenceOrderingReportsTheMateOfWhiteAndScoresOn) {
    // The whole ordering: the mating reply passes the mating-reply, the
    // mating-net and the heuristics sites, yet the list holds it once.
    for (uint16_t plies : {uint16_t(15), uint16_t(19)}) {
        g_vReported.clear();
        TSearchFixture f;
        f.problem.m_pfnOnRefutationsFound = RecordRefutation;
        TChessboard& node = f.Play(f.SetRoot(kBackRank, plies, 0, 0), "b8c6");
        std::vector<TMove> moves;
        for (const char* m : {"g8h8", "a2a1", "g8f7", "a2b2"}) moves.push_back(MoveFromUci(m));
        const int n = SortDefenceMoves<EDefenceKind::BestDefence, false, false>(&node, int(moves.size()), moves.data());
        EXPECT_GE(n, 1) << plies; // no verdict ends the node
        bool kept = false;
        for (int i = 0; i < n; ++i) kept = kept || IsSameMove(moves[size_t(i)], MoveFromUci("a2a1"));
        EXPECT_TRUE(kept) << plies;
        const std::vector<TMove> defences = f.problem.GetBestDefences();
        ASSERT_EQ(defences.size(), 1u) << plies;
        EXPECT_TRUE(IsSameMove(defences[0], MoveFromUci("a2a1")));
        EXPECT_EQ(f.problem.GetMoveFlag(defences[0]), 0);
        ASSERT_FALSE(g_vReported.empty());
        EXPECT_EQ(g_vReported[0].text, "Ra2-a1");
    }
}

TEST(ReplyReporting, CaptureSignFollowsTheTargetSquare) {
    // An en-passant capture lands on an empty square: no capture sign.
    TDecisiveReply ep("4k3/8/8/8/3p4/8/4P3/Q3K3 w - - 0 1", "e2e4", "d4e3", 2, SH_KEEPKINGONTHEEDGE);
    ReportRefutation(*ep.node, ep.slot);
    ASSERT_EQ(g_vReported.size(), 1u);
    EXPECT_EQ(g_vReported[0].text, "d4-e3");
    EXPECT_EQ(g_vReported[0].text.find(':'), std::string::npos);

    TDecisiveReply plain("4k3/8/8/8/3p4/8/4P3/Q3K3 w - - 0 1", "e2e3", "d4e3", 2, 0);
    ReportRefutation(*plain.node, plain.slot);
    ASSERT_EQ(g_vReported.size(), 1u);
    EXPECT_EQ(g_vReported[0].text, "d4:e3");
}

TEST(ReplyReporting, NoCallbackStillListsTheDefence) {
    TDecisiveReply d(kBackRank, "b8c6", "a2a1", 2, SH_KEEPKINGONTHEEDGE);
    d.f.problem.m_pfnOnRefutationsFound = nullptr;
    ReportRefutation(*d.node, d.slot);
    EXPECT_EQ(d.f.problem.GetMoveFlag(d.slot), 0);
    EXPECT_TRUE(g_vReported.empty());
}

TEST(ReplyReporting, GateClosedWhileHeuristicsAreInForce) {
    struct Case {
        uint8_t stage;
        uint32_t heuristics;
        bool open;
    } cases[] = {
        {0, SH_KEEPKINGONTHEEDGE, false},
        {1, SH_KEEPKINGONTHEEDGE, false},
        {2, SH_KEEPKINGONTHEEDGE, true},
        {0, 0, true},
    };
    for (const Case& c : cases) {
        TDecisiveReply d(kBackRank, "b8c6", "a2a1", c.stage, c.heuristics);
        EXPECT_EQ(IsRefutationReportOpen(*d.node), c.open) << int(c.stage);
        EXPECT_EQ((OnMatingReply<EDefenceKind::BestDefence, false>(d.frame, d.slot)), 0);
        EXPECT_EQ(d.Defences().size(), c.open ? 1u : 0u) << int(c.stage);
        EXPECT_EQ(g_vReported.size(), c.open ? 1u : 0u) << int(c.stage);
    }
}

TEST(ReplyReporting, HeuristicsVerdictByKind) {
    // Under a heuristic word nothing is reported; the FindMate and
    // BestDefence kinds read the verdict as a signed byte (255 undecided).
    TDecisiveReply d(kBackRank, "b8c6", "a2a1", 0, SH_KEEPKINGONTHEEDGE);
    struct Case {
        uint8_t r;
        int findMate, bestDefence, forcedMate;
    } cases[] = {
        {0, 0, 0, 0},
        {1, -1, 0, -1},
        {2, -2, 0, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((OnHeuristicsVerdict<EDefenceKind::FindMate, false>(d.frame, d.slot, c.r)), c.findMate) << int(c.r);
        EXPECT_EQ((OnHeuristicsVerdict<EDefenceKind::BestDefence, false>(d.frame, d.slot, c.r)), c.bestDefence)
            << int(c.r);
        EXPECT_EQ((OnHeuristicsVerdict<EDefenceKind::ForcedMate, false>(d.frame, d.slot, c.r)), c.forcedMate)
            << int(c.r);
    }
    EXPECT_EQ((OnHeuristicsVerdict<EDefenceKind::FindMate, false>(d.frame, d.slot, 255)), 0);
    EXPECT_EQ((OnHeuristicsVerdict<EDefenceKind::BestDefence, false>(d.frame, d.slot, 255)), 0);
    EXPECT_TRUE(d.Defences().empty()); // a word in force: nothing reported
    EXPECT_EQ((OnMatingReply<EDefenceKind::FindMate, false>(d.frame, d.slot)), -2);
    EXPECT_EQ((OnMatingReply<EDefenceKind::ForcedMate, false>(d.frame, d.slot)), -2);
    EXPECT_TRUE(d.Defences().empty());
}

TEST(ReplyReporting, ShortMateVerdictCopiesTheDepthMarkOnInterruption) {
    TDecisiveReply d(kBackRank, "b8c6", "a2a1", 0, 0);
    const uint16_t p = d.node->m_nPlies;
    struct Case {
        int r;
        int findMate, bestDefence;
        bool copied;
    } cases[] = {{0, 0, 0, false}, {1, -1, 0, false}, {3, -3, 0, true}};
    for (const Case& c : cases) {
        d.f.data->m_aDepthMark[p] = 9;
        d.f.data->m_aDepthMark[p + 1] = 0;
        EXPECT_EQ(OnShortMateVerdict<EDefenceKind::BestDefence>(d.frame, d.slot, c.r), c.bestDefence);
        EXPECT_EQ(d.f.data->m_aDepthMark[p + 1], c.copied ? 9 : 0) << c.r;
        d.f.data->m_aDepthMark[p + 1] = 0;
        EXPECT_EQ(OnShortMateVerdict<EDefenceKind::FindMate>(d.frame, d.slot, c.r), c.findMate);
        EXPECT_EQ(d.f.data->m_aDepthMark[p + 1], c.copied ? 9 : 0) << c.r;
    }
    EXPECT_EQ(d.Defences().size(), 1u); // the best-defence kind reported it (word 0)
}

TEST(ReplyReporting, RepetitionReportedWhenItEndsTheNodeOrIsNear) {
    struct Case {
        uint8_t stage;
        uint32_t heuristics;
        bool atOnce;
        int distance;
        bool reported;
    } cases[] = {
        {0, 0, true, 8, true},                      // ends the node, no heuristics
        {0, SH_KEEPKINGONTHEEDGE, true, 4, false}, // ends the node under heuristics
        {2, SH_KEEPKINGONTHEEDGE, false, 4, true}, // deferred, near
        {2, SH_KEEPKINGONTHEEDGE, false, 5, false}, // deferred, far: only scored
    };
    for (const Case& c : cases) {
        TDecisiveReply d(kBackRank, "b8c6", "a2a1", c.stage, c.heuristics);
        OnRepeatingReply<EDefenceKind::BestDefence>(d.frame, d.slot, c.atOnce, c.distance);
        OnRepeatingReply<EDefenceKind::FindMate>(d.frame, d.slot, c.atOnce, c.distance);
        EXPECT_EQ(d.Defences().size(), c.reported ? 1u : 0u) << c.distance;
    }
}

TEST(ReplyReporting, LoggingMembersWriteOneLinePerCountedVerdict) {
    TempDir dir;
    SetMovesLogDirectory(dir.Path());
    {
        TDecisiveReply d(kBackRank, "b8c6", "a2a1", 0, SH_KEEPKINGONTHEEDGE);
        d.f.data->m_bMovesLogOn = 1;
        EXPECT_EQ((OnHeuristicsVerdict<EDefenceKind::FindMate, true>(d.frame, d.slot, 255)), 0);    // no line
        EXPECT_EQ((OnMatingReply<EDefenceKind::FindMate, true>(d.frame, d.slot)), -2);              // no line
        EXPECT_EQ((OnMatingReply<EDefenceKind::ForcedMate, true>(d.frame, d.slot)), -2);            // a line
        EXPECT_EQ((OnHeuristicsVerdict<EDefenceKind::BestDefence, true>(d.frame, d.slot, 1)), 0);   // a line
        EXPECT_EQ((OnShortMateVerdict<EDefenceKind::BestDefence>(d.frame, d.slot, 1)), 0);          // no line
        ASSERT_NE(d.f.data->m_pMovesLog, nullptr);
        std::fflush(d.f.data->m_pMovesLog);
        const std::string text =
            ReadWholeFile(MovesLogFileName(int(d.f.problem.GetProblemId()), d.f.data->m_shThreadNo));
        // One ply played before the reply: two tabs, the move number of a black move.
        const std::string line = "\t\t1 ... Ra2-a1 ";
        size_t first = text.find(line);
        ASSERT_NE(first, std::string::npos) << text;
        size_t second = text.find(line, first + 1);
        ASSERT_NE(second, std::string::npos) << text;
        EXPECT_EQ(text.find(line, second + 1), std::string::npos) << text;
    }
    SetMovesLogDirectory(TestLogFolder());
}

} // namespace

}  // namespace search_defence_ordering_reply_reporting_test
