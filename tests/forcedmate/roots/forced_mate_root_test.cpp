// The forced-mate roots and their selectors: which root runs, what a root
// answers for one first move, its repetition test, its obedience to the
// solving control, its register store and the queen-capture entry search.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "forcedmate/level/key_table.h"
#include "forcedmate/level/level_steps.h"
#include "forcedmate/roots/forced_mate_root.h"
#include "forcedmate/roots/root_selectors.h"
#include "problems/problem.h"
#include "registers/temporary_register.h"
#include "search/findmate/repetition.h"
#include "services/moves_log.h"
#include "solver/root/root_driver.h"
#include "support/log_folder.h"
#include "support/search_fixture.h"
#include "support/temp_dir.h"

namespace forcedmate_roots_forced_mate_root_test {

namespace {

// ---------------------------------------------------------------- members
// A fake member for every key: what it answers for each reply node, and the
// replies (the node's last move) it was asked about, in order.
std::function<int8_t(TChessboard&)> g_FakeAnswer;
std::vector<std::string> g_Asked;
std::vector<TMove> g_PublishedAtRoot; // the root's first-move list as the fake saw it
uint16_t g_nRootPlies = 0;

int8_t FakeMember(TChessboard* node, uint16_t) {
    g_Asked.push_back(TSearchFixture::MoveText(node->m_LastMove));
    const TSearchData& sd = *node->m_pSearchData;
    if (const TMove* list = sd.m_apMoveList[g_nRootPlies])
        g_PublishedAtRoot.assign(list, list + sd.m_aMoveCount[g_nRootPlies]);
    return g_FakeAnswer(*node);
}
FindForcedMateLevelFn FakeLookup(const FfmKey&) {
    return &FakeMember;
}
// The fake members, and the first key a root asked for (its per-reply member).
std::vector<FfmKey> g_Looked;
FindForcedMateLevelFn RecordingLookup(const FfmKey& key) {
    g_Looked.push_back(key);
    return &FakeMember;
}

struct Roots : ::testing::Test {
    TSearchFixture fx;
    TMove handed[8];

    void SetUp() override {
        fx.problem.m_ResultRegister.m_bNoFiles = 1;
        g_Asked.clear();
        g_Looked.clear();
        g_PublishedAtRoot.clear();
        g_FakeAnswer = [](TChessboard&) -> int8_t { return 1; };
    }
    void TearDown() override { ffm_root::g_pfnRootMemberLookup = &FindForcedMateMember; }

    TChessboard& Root(const std::string& fen, uint16_t plies, uint8_t mode, int8_t verify = 0) {
        TChessboard& root = fx.SetRoot(fen, plies, 1, 0);
        fx.problem.m_TempRegister.Clear(1, false);
        fx.data->m_nFFMMode = mode;
        fx.data->m_nVerifyHeuristics = verify;
        fx.data->m_bFFMCustom = fx.data->m_bFFMPreliminary = 0;
        g_nRootPlies = plies;
        return root;
    }
    // The first move to analyse, and (when given) the list handed over in place of the root's own.
    void Ask(const std::string& uci, std::vector<std::string> list = {}, bool handOver = false) {
        fx.data->m_dwFirstMoveToAnalyse = MoveFromUci(uci);
        fx.data->m_nHandOverFlag = handOver ? 1 : 0;
        fx.data->m_nHandOverCount = uint8_t(list.size());
        for (size_t i = 0; i < list.size(); ++i)
            handed[i] = MoveFromUci(list[i]);
        fx.data->m_pHandOverMoves = handed;
    }
    int8_t Run(TChessboard& node, bool log = false) {
        return log ? RunFindForcedMateLogged(&node) : RunFindForcedMate(&node);
    }
};

// ---------------------------------------------------------------- selection
TEST_F(Roots, TheSetFollowsTheVerificationAndTheTwoPasses) {
    struct Case {
        int8_t verify;
        uint8_t custom, preliminary;
        int8_t set;
    };
    const Case cases[] = {{1, 0, 0, 1},   {0, 0, 0, 0},  {0, 1, 0, 1}, {0, 0, 1, 1},
                          {-1, 0, 0, -1}, {2, 0, 0, -1}, {-1, 1, 0, 1}};
    for (const Case& c : cases) {
        fx.data->m_nVerifyHeuristics = c.verify;
        fx.data->m_bFFMCustom = c.custom;
        fx.data->m_bFFMPreliminary = c.preliminary;
        EXPECT_EQ(ForcedMateRootSet(*fx.data), c.set) << int(c.verify) << int(c.custom) << int(c.preliminary);
    }
    // Sixty different roots, none for a mode above 9.
    std::set<FindForcedMateRootFn> roots;
    for (bool log : {false, true})
        for (int8_t set : {1, 0, -1})
            for (uint8_t mode = 0; mode <= 9; ++mode)
                roots.insert(ForcedMateRootFor(mode, set, log));
    EXPECT_EQ(roots.size(), 60u);
    EXPECT_FALSE(roots.count(nullptr));
    EXPECT_EQ(ForcedMateRootFor(10, 1, false), nullptr);
}

// Both selectors enter the root of the chosen set, mode and log setting, and
// hand its answer back unchanged.
TEST_F(Roots, TheSelectorsRunTheChosenRoot) {
    TempDir dir;
    SetMovesLogDirectory(dir.Path()); // the logged roots' lines
    ffm_root::g_pfnRootMemberLookup = &RecordingLookup;
    struct Case {
        int8_t verify;
        uint8_t custom, preliminary;
        int8_t set;
    };
    const Case cases[] = {{0, 1, 0, 1},   {0, 0, 1, 1}, {2, 0, 0, -1},
                          {-1, 0, 0, -1}, {0, 0, 0, 0}, {1, 0, 0, 1}};
    for (const Case& c : cases) {
        for (bool log : {false, true}) {
            for (int8_t answer : {0, 1}) {
                // After Qg1 Black has three replies, each left to the member.
                TChessboard& root = Root("k7/7p/1K6/8/8/8/7Q/8 w - - 0 1", 11, 4, c.verify);
                fx.data->m_bFFMCustom = c.custom;
                fx.data->m_bFFMPreliminary = c.preliminary;
                g_Looked.clear();
                g_FakeAnswer = [answer](TChessboard&) { return answer; };
                Ask("h2g1", {"h2g1"}, true);
                EXPECT_EQ(Run(root, log), answer) << int(c.verify) << log;
                ASSERT_FALSE(g_Looked.empty());
                EXPECT_EQ(g_Looked.front(), ffm_root::ReplyKey(4, c.set, log)) << int(c.verify) << log;
            }
        }
    }
    SetMovesLogDirectory(TestLogFolder());
}

TEST_F(Roots, AModeAboveNineRunsNoRootAndTouchesNothing) {
    TChessboard& root = Root("k7/8/1K6/8/8/8/8/7R w - - 0 1", 11, 10);
    for (uint8_t mode : {uint8_t(10), uint8_t(255)}) {
        fx.data->m_nFFMMode = mode;
        Ask("h1h8", {"h1h8"}, true);
        const TChessboard before = root;
        for (bool log : {false, true}) {
            EXPECT_EQ(Run(root, log), 0);
            EXPECT_EQ(fx.data->m_nHandOverFlag, 1);
            EXPECT_EQ(std::memcmp(&before, &root, sizeof root), 0);
            EXPECT_EQ(fx.RegisterAnswer(root, 11), REG_UNKNOWN);
        }
    }
}

// ---------------------------------------------------------------- basics
TEST_F(Roots, OneFirstMoveIsProvenOrGivenUp) {
    // Rh8 mates; Rh2 does not; Qc7 in the second position stalemates.
    TChessboard& root = Root("k7/8/1K6/8/8/8/8/7R w - - 0 1", 11, 3);
    Ask("h1h8", {"h1h2", "h1h3"}, true); // not in the handed-over list
    EXPECT_EQ(Run(root), 0);
    EXPECT_EQ(fx.RegisterAnswer(root, 11), REG_UNKNOWN);
    Ask("h1h8", {}, true); // an empty list
    EXPECT_EQ(Run(root), 0);
    EXPECT_EQ(fx.data->m_nHandOverFlag, 0);

    // A mate at once: proven, and the root is stored as mated within its own plies.
    Ask("h1h8", {"h1h2", "h1h8"}, true);
    EXPECT_EQ(Run(root), 1);
    EXPECT_EQ(fx.data->m_nHandOverFlag, 0);
    EXPECT_EQ(fx.RegisterAnswer(root, 11), REG_MATE);
    EXPECT_NE(fx.RegisterAnswer(root, 9), REG_MATE);

    // Mode 0 plays checks only: a quiet first move is never searched.
    ffm_root::g_pfnRootMemberLookup = &FakeLookup;
    Root("k7/8/1K6/8/8/8/8/7R w - - 0 1", 11, 0);
    Ask("h1h2", {"h1h2"}, true);
    EXPECT_EQ(Run(root), 0);
    EXPECT_TRUE(g_Asked.empty());

    // A stalemate is no mate in any mode that admits quiet first moves.
    for (uint8_t mode = 1; mode <= 9; ++mode) {
        Root("k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", 11, mode);
        Ask("c1c7", {"c1c7"}, true);
        EXPECT_EQ(Run(root), 0) << int(mode);
    }
}

// Every reply must be mated; the replies a member leaves unmated are searched
// again by the plain search where the material allows, and the loop goes on.
TEST_F(Roots, EveryReplyMustBeMated) {
    ffm_root::g_pfnRootMemberLookup = &FakeLookup;
    // After Qh2-g1 Black has Kb8 and the two pawn moves.
    TChessboard& root = Root("k7/7p/1K6/8/8/8/7Q/8 w - - 0 1", 11, 3);
    Ask("h2g1", {"h2g1"}, true);
    EXPECT_EQ(Run(root), 1);
    EXPECT_EQ(g_Asked.size(), 3u);
    EXPECT_EQ(fx.RegisterAnswer(root, 11), REG_MATE);

    Root("k7/7p/1K6/8/8/8/7Q/8 w - - 0 1", 11, 3);
    g_Asked.clear();
    const std::string refuted = "h7h5";
    g_FakeAnswer = [&](TChessboard& n) -> int8_t {
        return TSearchFixture::MoveText(n.m_LastMove) != refuted;
    };
    Ask("h2g1", {"h2g1"}, true);
    EXPECT_EQ(Run(root), 0);
    EXPECT_EQ(g_Asked.back(), refuted); // nothing after the refutation
    EXPECT_EQ(fx.RegisterAnswer(root, 11), REG_UNKNOWN);
}

// A reply after which White can no longer win (Kxb7 leaves the bare king) is
// no refused reply to pass over: the first move is given up (here by the
// ordering of the replies, which meets the reply first), whatever the member
// says of the pawn moves.
TEST_F(Roots, AReplyThatLeavesWhiteNoWinGivesTheFirstMoveUp) {
    ffm_root::g_pfnRootMemberLookup = &FakeLookup;
    for (uint16_t plies : {11, 5}) {
        TChessboard& root = Root("k7/7p/8/8/8/8/8/KR6 w - - 0 1", plies, 3);
        g_Asked.clear();
        Ask("b1b7", {"b1b7"}, true);
        EXPECT_EQ(Run(root), 0) << plies;
        for (const std::string& asked : g_Asked)
            EXPECT_NE(asked, "a8b7") << plies;
        EXPECT_EQ(fx.RegisterAnswer(root, plies), REG_UNKNOWN) << plies;
    }
}

// A reply the member leaves unmated is searched again by the plain search
// when White's first move took Black's last officer and White keeps a heavy
// piece and enough force: Rxa7 leaves Black Kg8 (Qc8 mates; the kings stand
// near), b5-b4 and h6-h5 (the kings stand four apart: no second search).
TEST_F(Roots, AReplyRescuedByThePlainSearchCountsAndTheLoopGoesOn) {
    ffm_root::g_pfnRootMemberLookup = &FakeLookup;
    struct Case {
        std::set<std::string> unmated; // what the member leaves unmated
        int8_t result;
    };
    const Case cases[] = {{{"h8g8"}, 1}, {{"h8g8", "b5b4"}, 0}, {{"h8g8", "h6h5"}, 0}, {{"b5b4"}, 0}};
    for (const Case& c : cases) {
        TChessboard& root = Root("7k/n7/7p/1p1K4/8/8/8/R1Q5 w - - 0 1", 5, 3);
        g_Asked.clear();
        g_FakeAnswer = [&](TChessboard& n) -> int8_t {
            return c.unmated.count(TSearchFixture::MoveText(n.m_LastMove)) ? 0 : 1;
        };
        Ask("a1a7", {"a1a7"}, true);
        EXPECT_EQ(Run(root), c.result) << *c.unmated.rbegin();
        // Kg8 is the first of the three replies: after its rescue the others are searched.
        ASSERT_FALSE(g_Asked.empty());
        EXPECT_EQ(g_Asked.front(), "h8g8");
        if (c.result == 1 || c.unmated.count("h6h5")) {
            EXPECT_EQ(g_Asked.size(), 3u);
        }
        if (c.unmated == std::set<std::string>{"h8g8", "b5b4"}) {
            EXPECT_EQ(g_Asked.size(), 2u);
        }
    }
}

// ---------------------------------------------------------------- repetition
TEST_F(Roots, RepetitionLooksFourPliesUpAndAtBlacksCastling) {
    struct Case {
        const char* name;
        const char* fen;
        std::vector<const char*> line;
        uint16_t pliesCopy; // 0: the root's own plies
        bool repeated;
    };
    const Case cases[] = {
        {"knights back and forth",
         "4k3/8/8/8/8/8/8/RN2K3 w - - 0 1",
         {"b1c3", "e8d8", "c3b1", "d8e8"},
         0,
         true},
        {"three plies only", "4k3/8/8/8/8/8/8/RN2K3 w - - 0 1", {"b1c3", "e8d8", "c3b1"}, 0, false},
        // A pass of Black's (one-colour play) brings the board back three plies
        // up: too near, and the other side to move; one more pass, four plies up.
        {"the board three plies up", "4k3/8/8/8/8/8/8/RN2K3 w - - 0 1", {"b1c3", "e8e8", "c3b1"}, 0, false},
        {"the board four plies up after passes",
         "4k3/8/8/8/8/8/8/RN2K3 w - - 0 1",
         {"b1c3", "e8e8", "c3b1", "e8e8"},
         0,
         true},
        {"Black's castling lost between",
         "r3k2r/8/8/8/8/8/8/1N2K3 w kq - 0 1",
         {"b1c3", "e8f8", "c3b1", "f8e8"},
         0,
         false},
        {"only White's castling lost between",
         "1n2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
         {"e1f1", "b8c6", "f1e1", "c6b8"},
         0,
         true},
        {"a pawn move between",
         "4k3/7p/8/8/8/8/8/RN2K3 w - - 0 1",
         {"b1c3", "h7h6", "c3b1", "e8d8"},
         0,
         false},
        {"the equal position lies before the solve",
         "4k3/8/8/8/8/8/8/RN2K3 w - - 0 1",
         {"b1c3", "e8d8", "c3b1", "d8e8"},
         20,
         false},
        // A line back to the start of the solve ties a first move's verdict to
        // the whole problem's: it is searched, never cut as a repetition.
        {"the equal position is the start of the solve",
         "4k3/8/8/8/8/8/8/RN2K3 w - - 0 1",
         {"b1c3", "e8d8", "c3b1", "d8e8"},
         21,
         false},
    };
    for (const Case& c : cases) {
        TChessboard* node = &fx.SetRoot(c.fen, 21);
        // By default the solve started two plies above the line's first position.
        fx.problem.m_nPliesCopy = c.pliesCopy ? c.pliesCopy : 23;
        for (const char* move : c.line)
            node = &fx.Play(*node, move);
        EXPECT_EQ(FindEarlierOccurrence(*node) != nullptr, c.repeated) << c.name;
    }
}

// ---------------------------------------------------------------- control
TEST_F(Roots, APauseHoldsTheRootAndAStopEndsIt) {
    TChessboard& root = Root("k7/8/1K6/8/8/8/8/7R w - - 0 1", 11, 3);
    Ask("h1h8", {"h1h8"}, true);
    fx.problem.m_shControlThreadNo.store(-1);
    fx.problem.m_nControl.store(1);
    std::atomic<int> result{-100};
    std::thread t([&] { result = Run(root); });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(result.load(), -100); // held
    fx.problem.m_nControl.store(3);
    t.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(fx.RegisterAnswer(root, 11), REG_UNKNOWN);

    // The pause lifted, the held move is played.
    Ask("h1h8", {"h1h8"}, true);
    fx.problem.m_nControl.store(1);
    result = -100;
    std::thread resumed([&] { result = Run(root); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(result.load(), -100);
    fx.problem.m_nControl.store(0);
    resumed.join();
    EXPECT_EQ(result.load(), 1);
    EXPECT_EQ(fx.RegisterAnswer(root, 11), REG_MATE);

    fx.problem.m_nControl.store(0);
    fx.data->m_nSuspendState.store(2);
    Ask("h1h8", {"h1h8"}, true);
    EXPECT_EQ(Run(root), 0);
    fx.data->m_nSuspendState.store(0);
    // A pause aimed at another thread does not hold this one.
    fx.problem.m_shControlThreadNo.store(5);
    fx.problem.m_nControl.store(1);
    Ask("h1h8", {"h1h8"}, true);
    EXPECT_EQ(Run(root), 1);
}

TEST_F(Roots, AHandOverAtTheRootMovesTheAbandonedMoveAndPublishesTheList) {
    ffm_root::g_pfnRootMemberLookup = &FakeLookup;
    TChessboard& root = Root("k7/7p/1K6/8/8/8/7Q/8 w - - 0 1", 11, 3);
    Ask("h2g1", {"h2h3", "h2h4", "h2h5", "h2g1", "h2f2"}, true);
    fx.problem.m_nSavedControl = 0;
    fx.problem.m_shSavedControlThreadNo = -1;
    fx.problem.m_shSkipPlyBound.store(11);
    fx.problem.m_nSkipParam.store(1);
    fx.problem.m_shControlThreadNo.store(-1);
    fx.problem.m_nControl.store(2);
    EXPECT_EQ(Run(root), 1);
    std::vector<std::string> seen;
    for (const TMove& m : g_PublishedAtRoot)
        seen.push_back(TSearchFixture::MoveText(m));
    EXPECT_EQ(seen, (std::vector<std::string>{"h2h3", "h2h4", "h2g1", "h2h5", "h2f2"}));
    EXPECT_EQ(fx.problem.m_nControl.load(), 0); // the saved control is back

    // A hand-over one ply above the root answers for the abandoned reply: 1; two or more: 0.
    for (uint16_t above : {1, 3}) {
        g_Asked.clear();
        fx.problem.m_shSkipPlyBound.store(uint16_t(11 + above));
        fx.problem.m_nControl.store(2);
        Ask("h2g1", {"h2g1"}, true);
        EXPECT_EQ(Run(root), above == 1 ? 1 : 0);
        EXPECT_TRUE(g_Asked.empty());
        EXPECT_EQ(fx.problem.m_nControl.load(), 2);
    }
    fx.problem.m_nControl.store(0);
}

// ---------------------------------------------------------------- store
TEST_F(Roots, TheProvenRootIsStoredOnlyWhereItsBoardTellsAll) {
    ffm_root::g_pfnRootMemberLookup = &FakeLookup;
    // Depth: nine root plies store nothing, ten store.
    for (uint16_t rootPlies : {9, 10}) {
        TChessboard& root = Root("k7/8/1K6/8/8/8/8/7R w - - 0 1", 9, 3);
        fx.problem.m_TempRegister.Clear(1, false);
        root.m_nRootPlies = rootPlies;
        Ask("h1h8", {"h1h8"}, true);
        EXPECT_EQ(Run(root), 1);
        EXPECT_EQ(fx.RegisterAnswer(root, 9), rootPlies == 10 ? REG_MATE : REG_UNKNOWN) << rootPlies;
    }
    // After b7-b5 a white pawn on a5 could take en passant: nothing is stored,
    // unless White is in check from another piece (then it cannot).
    struct Case {
        const char* fen;
        const char* white;
        const char* first;
        bool stored;
    };
    const Case cases[] = {
        {"k7/1p6/8/P7/8/3K4/7R/8 w - - 0 1", "h2h1", "h1h2", false},
        {"k7/1p6/8/8/P7/3K4/7R/8 w - - 0 1", "h2h1", "h1h2", true}, // a pawn on a4 cannot take
        // b7-b5 uncovers the bishop's check: taking en passant would not answer it.
        {"b6k/1p6/8/P2K4/8/8/6R1/8 w - - 0 1", "g2f2", "d5d6", true},
    };
    for (const Case& c : cases) {
        TChessboard& start = Root(c.fen, 13, 3);
        fx.problem.m_TempRegister.Clear(1, false);
        TChessboard& afterWhite = fx.Play(start, c.white);
        TChessboard& node = fx.Play(afterWhite, "b7b5");
        Ask(c.first, {c.first}, true);
        EXPECT_EQ(Run(node), 1) << c.fen;
        EXPECT_EQ(fx.RegisterAnswer(node, 11), c.stored ? REG_MATE : REG_UNKNOWN) << c.fen;
    }
}

// The register keys a position by its board alone, so a root below the solve's
// root is stored only when the castling rights that its board suggests (a
// rook in a corner beside the king on its home square) are those that the
// solve's root position and the line have kept.
TEST_F(Roots, TheStoreWaitsForCastlingRightsTheBoardTells) {
    ffm_root::g_pfnRootMemberLookup = &FakeLookup;
    struct Case {
        const char* name;
        const char* fen;
        std::vector<const char*> line;
        const char* first;
        bool stored;
    };
    const Case cases[] = {
        {"the king and the rook kept their squares",
         "k7/8/8/8/8/8/8/1N2K2R w K - 0 1",
         {"b1c3", "a8b8"},
         "c3d5",
         true},
        {"a second rook reached the other corner",
         "1k6/8/8/8/8/8/R7/4K2R w K - 0 1",
         {"a2a1", "b8c8"},
         "h1h2",
         false},
        {"the king came to its home square",
         "k7/8/8/8/8/8/8/3K3R w - - 0 1",
         {"d1e1", "a8b8"},
         "h1h2",
         false},
        {"no rook beside the king", "k7/8/8/8/8/8/7R/3K4 w - - 0 1", {"d1e1", "a8b8"}, "h2h3", true},
        {"Black's king left e8 and came back",
         "r3k3/8/8/8/8/8/8/1N1K4 w q - 0 1",
         {"b1c3", "e8d8", "c3b1", "d8e8"},
         "d1d2",
         false},
        {"Black's rook left a8 and came back",
         "r3k3/8/8/8/8/8/8/1N1K4 w q - 0 1",
         {"b1c3", "a8b8", "c3b1", "b8a8"},
         "d1d2",
         false},
        {"Black's king and rook stood still",
         "r3k3/p7/8/8/8/8/8/1N1K4 w q - 0 1",
         {"b1c3", "a7a6"},
         "c3d5",
         true},
    };
    for (const Case& c : cases) {
        TChessboard* node = &Root(c.fen, 15, 3);
        for (const char* move : c.line)
            node = &fx.Play(*node, move);
        Ask(c.first, {c.first}, true);
        EXPECT_EQ(Run(*node), 1) << c.name;
        EXPECT_EQ(fx.RegisterAnswer(*node, node->m_nPlies), c.stored ? REG_MATE : REG_UNKNOWN) << c.name;
    }
}

// A user's skip at the node after the first move makes the member answer for
// the reply it abandons as mated without a search: the root goes on and
// answers, yet a mate resting on that answer never enters the register.
TEST_F(Roots, AMateThatASkipCrossedIsNotStored) {
    ffm_root::g_pfnRootMemberLookup = &FakeLookup;
    for (bool skip : {false, true}) {
        TChessboard& root = Root("k7/7p/1K6/8/8/8/7Q/8 w - - 0 1", 11, 3);
        g_FakeAnswer = [&](TChessboard& n) -> int8_t {
            // The skip arrives while the first reply is searched; the member takes it as mated.
            if (skip && g_Asked.size() == 1) n.m_pProblem->RequestSkip(int16_t(n.m_nPlies + 1), -1, 0);
            return 1;
        };
        g_Asked.clear();
        Ask("h2g1", {"h2g1"}, true);
        EXPECT_EQ(Run(root), 1) << skip;
        EXPECT_EQ(g_Asked.size(), 3u) << skip;
        EXPECT_EQ(fx.problem.m_nControl.load(), 0) << skip; // the root gave the control back
        EXPECT_EQ(fx.RegisterAnswer(root, 11), skip ? REG_UNKNOWN : REG_MATE) << skip;
    }
}

// What the solving control says when the proof is complete decides the store:
// a pause, or a request aimed at another thread, does not hold it back; a
// hand-over or stop aimed here or at all threads, an abandon by the scheduler,
// or an abandon it ordered before, does. The root answers 1 in every case.
TEST_F(Roots, TheStoreHeedsTheControlInForceAtTheEnd) {
    ffm_root::g_pfnRootMemberLookup = &FakeLookup;
    struct Case {
        uint8_t control;
        int16_t target; // 0: this thread
        uint8_t suspend, abandons;
        bool stored;
    };
    const Case cases[] = {{1, -1, 0, 0, true},  {2, 5, 0, 0, true},   {3, 5, 0, 0, true},
                          {2, 0, 0, 0, false},  {2, -1, 0, 0, false}, {3, 0, 0, 0, false},
                          {3, -1, 0, 0, false}, {0, -1, 1, 0, true},  {0, -1, 2, 0, false},
                          {0, -1, 0, 1, false}};
    for (const Case& c : cases) {
        TChessboard& root = Root("k7/7p/1K6/8/8/8/7Q/8 w - - 0 1", 11, 3);
        fx.data->m_shThreadNo = 0;
        // A hand-over at the root's own ply is not the root's to give back after a reply.
        fx.problem.m_shSkipPlyBound.store(11);
        g_FakeAnswer = [&](TChessboard& n) -> int8_t {
            if (g_Asked.size() != 3) return 1;
            // Set during the last reply's search, after the root's wait before its move.
            n.m_pProblem->m_shControlThreadNo.store(c.target);
            n.m_pProblem->m_nControl.store(c.control);
            n.m_pSearchData->m_nSuspendState.store(c.suspend);
            n.m_pSearchData->m_nAbandonCount.store(c.abandons);
            return 1;
        };
        g_Asked.clear();
        Ask("h2g1", {"h2g1"}, true);
        const int8_t r = Run(root);
        const int what = c.control * 1000 + c.target * 10 + c.suspend + c.abandons * 100;
        EXPECT_EQ(fx.problem.m_nControl.load(), c.control) << what; // nothing given back or lifted
        fx.problem.m_nControl.store(0);
        fx.data->m_nSuspendState.store(0);
        fx.data->m_nAbandonCount.store(0);
        EXPECT_EQ(r, 1) << what;
        EXPECT_EQ(fx.RegisterAnswer(root, 11), c.stored ? REG_MATE : REG_UNKNOWN) << what;
    }
}

TEST_F(Roots, InOneColourPlayTheStoreCarriesTheMarkerOnTheFirstFreeSquare) {
    ffm_root::g_pfnRootMemberLookup = &FakeLookup;
    TChessboard& root = Root("k7/8/1K6/8/8/8/8/1N1N3R w - - 0 1", 11, 3);
    root.m_nColorPlay = 1; // b1 and d1 taken: the marker goes on f1
    Ask("h1h3", {"h1h3"}, true);
    EXPECT_EQ(Run(root), 1);
    EXPECT_EQ(root.m_aBoard[5], EMPTY); // taken off again
    TChessboard marked = root;
    marked.m_nColorPlay = 0;
    marked.m_aBoard[5] = BB;
    EXPECT_EQ(fx.RegisterAnswer(marked, 11), REG_MATE);
    marked.m_aBoard[5] = EMPTY;
    EXPECT_EQ(fx.RegisterAnswer(marked, 11), REG_UNKNOWN);
}

// ---------------------------------------------------------------- entry search
// After White took the black queen, the roots of modes 7-9 first try the
// entry search of mode 2; it answers for the analysed first move only.
TEST_F(Roots, TheQueenCaptureEntrySearchAnswersForTheAskedMoveOnly) {
    // White took the queen and Black answered; the root is already stored as
    // mated within its plies. With three plies the entry search would answer
    // from its short mates, with five from the register: both speak of the
    // position, not of the asked move.
    struct Case {
        const char* fen;
        const char* capture;
        const char* reply;
        uint16_t plies;
        const char* failing; // mates in no (plies + 1) / 2 moves
        const char* mating;  // mates at once ("" none)
    };
    const Case cases[] = {
        // Kb6-c6 leaves Ka8 and Ka7; Rd8 mates.
        {"k7/8/1K6/3q4/8/8/8/3R3R w - - 0 1", "d1d5", "a8b8", 3, "b6c6", "d5d8"},
        // A lone rook against the king in the middle mates in no three moves.
        {"8/8/8/3q4/4k3/8/8/3R3K w - - 0 1", "d1d5", "e4e3", 5, "d5d1", ""},
    };
    for (const Case& c : cases) {
        TChessboard& start = Root(c.fen, 15, 7);
        fx.data->m_bHeuristicFallback = 1;
        TChessboard& took = fx.Play(start, c.capture);
        TChessboard& node = fx.Play(took, c.reply);
        node.m_nPlies = c.plies;
        fx.problem.m_TempRegister.Add(c.plies, node, true);
        ASSERT_EQ(fx.RegisterAnswer(node, c.plies), REG_MATE);
        for (int8_t verify : {1, 0, -1}) {
            fx.data->m_nVerifyHeuristics = verify;
            for (uint8_t mode : {7, 8, 9}) {
                fx.data->m_nFFMMode = mode;
                // What is known of the position must not make the move a key.
                Ask(c.failing, {c.failing}, true);
                EXPECT_EQ(Run(node), 0) << c.failing << " " << int(mode) << " " << int(verify);
                EXPECT_EQ(fx.data->m_pHandOverMoves, handed); // no pointer to the entry's list of one
                if (!*c.mating) continue;
                Ask(c.mating, {c.mating}, true);
                EXPECT_EQ(Run(node), 1) << c.mating << " " << int(mode) << " " << int(verify);
            }
        }
    }
}

// Rh5xh1 took the queen and Black went Kb8-a8: Rh8 mates at once, and the
// entry search, asked about the position as a whole, finds it. Rb1 is
// stalemate, yet a root that took that answer for the asked move would prove
// it, and every other first move with it. Asked move by move, as the solve
// asks them, the roots prove exactly the moves that force mate.
TEST_F(Roots, TheMateAfterTheQueenCaptureProvesNoOtherFirstMove) {
    TChessboard& start = Root("1k6/8/K7/7R/8/8/8/7q w - - 0 1", 7, 7);
    fx.data->m_bHeuristicFallback = 1;
    TChessboard& node = fx.Play(fx.Play(start, "h5h1"), "b8a8");
    ASSERT_EQ(node.m_nPlies, 5);
    ASSERT_TRUE(ffm_level::QueenCaptureFallbackApplies(node));

    // The keys within the five plies, by the plain defender level after each move.
    TChessboard* const solveRoot = fx.root;
    fx.root = &node;
    const std::set<std::string> keys = fx.ProvenKeys();
    fx.root = solveRoot;
    EXPECT_EQ(keys.count("h1h8"), 1u);
    EXPECT_EQ(keys.count("h1b1"), 0u);

    std::set<std::string> moves;
    {
        TMove list[256];
        const int count = GenerateMovesOfSideToMove(node, list);
        for (int i = 0; i < count; ++i)
            moves.insert(TSearchFixture::MoveText(list[i]));
    }
    ASSERT_GT(moves.size(), keys.size());
    for (int8_t verify : {1, 0, -1}) {
        fx.data->m_nVerifyHeuristics = verify;
        // What the position as a whole answers: a mate.
        fx.data->m_nHandOverFlag = 0;
        const FindForcedMateLevelFn entry = FindForcedMateMember(ffm_root::EntryKey(verify));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry(&node, 0x7FFF), 1) << int(verify);
        for (uint8_t mode : {7, 8, 9}) {
            fx.data->m_nFFMMode = mode;
            std::set<std::string> proven;
            for (const std::string& move : moves) {
                Ask(move, {move}, true); // tried whatever the mode's own list holds
                if (Run(node) == 1) proven.insert(move);
            }
            EXPECT_EQ(proven.count("h1b1"), 0u) << int(mode) << " " << int(verify);
            for (const std::string& move : proven)
                EXPECT_EQ(keys.count(move), 1u) << move << " " << int(mode) << " " << int(verify);
            EXPECT_EQ(proven.count("h1h8"), 1u) << int(mode) << " " << int(verify);
        }
    }
}

// ---------------------------------------------------------------- moves log
// The lines of one moves-log file, read after the writers flushed it.
std::vector<std::string> LogLines(TSearchFixture& fx) {
    if (fx.data->m_pMovesLog) std::fflush(fx.data->m_pMovesLog);
    std::vector<std::string> lines;
    std::string line;
    for (char c : ReadWholeFile(MovesLogFileName(fx.problem.m_nId, fx.data->m_shThreadNo))) {
        if (c != '\n') {
            line += c;
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    return lines;
}
size_t Tabs(const std::string& line) {
    return line.find_first_not_of('\t');
}

TEST_F(Roots, ALoggedRootWritesItsLinesAtTheDepthOfTheirPlies) {
    TempDir dir;
    SetMovesLogDirectory(dir.Path());
    // Rh7 leaves Black Kb8 alone, and Rh8 mates.
    TChessboard& root = Root("k7/8/1K6/8/8/8/7R/8 w - - 0 1", 3, 3);
    ASSERT_NE(FindForcedMateMember(ffm_root::ReplyKey(3, 0, true)), nullptr);
    Ask("h2h7", {"h2h7"}, true);
    EXPECT_EQ(Run(root, true), 1);
    ASSERT_NE(fx.data->m_pMovesLog, nullptr);
    std::fflush(fx.data->m_pMovesLog);
    const std::string log = "\n" + ReadWholeFile(MovesLogFileName(fx.problem.m_nId, fx.data->m_shThreadNo));
    const size_t first = log.find("\n\t1.Rh2-h7 ");
    const size_t reply = log.find("\n\t\t1 ... Ka8-b8 ");
    const size_t mate = log.find("\n\t1.mate\n");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_NE(reply, std::string::npos) << log;
    EXPECT_NE(mate, std::string::npos) << log;
    EXPECT_LT(first, reply);
    EXPECT_LT(reply, mate);
    SetMovesLogDirectory(TestLogFolder());
}

// An empty first-move list of its own names the forced-mate heuristic as the
// reason of the root's doubtful line; an empty handed-over list leaves the
// reason as it was. The lines stand at the root's depth, two plies down.
TEST_F(Roots, AnEmptyListOfTheRootsOwnNamesTheForcedMateHeuristic) {
    TempDir dir;
    SetMovesLogDirectory(dir.Path());
    // Two plies down White has Ka1 and the a-pawn: no check and no mate threat.
    TChessboard& start = Root("7k/8/8/8/8/8/P7/1K6 w - - 0 1", 11, 3);
    TChessboard& node = fx.Play(fx.Play(start, "b1a1"), "h8g8");
    MovesLogger(*fx.data); // the file a move line of the thread would have opened
    for (bool handOver : {true, false}) {
        fx.data->m_nDoubtfulReason = -7;
        Ask("a2a5", {}, handOver); // no legal move: in no list
        EXPECT_EQ(Run(node, true), 0) << handOver;
        EXPECT_EQ(fx.data->m_nDoubtfulReason, handOver ? -7 : 512) << handOver;
    }
    std::vector<std::string> lines;
    for (const std::string& line : LogLines(fx))
        if (line.rfind('\t', 0) == 0) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"\t\t1 ...doubtful/impossible (-7)",
                                               "\t\t1 ...doubtful (SH_FINDFORCEDMATE)"}));
    SetMovesLogDirectory(TestLogFolder());
}

// The logged solving road with the forced-mate pass on, at the solve's root:
// Dawson's mate in three (key Kc7) is proven by the pass, and its attempt
// stands in the log as the first move at one tab, each of Black's six replies
// at two tabs, and the mate line at one tab.
TEST_F(Roots, TheLoggedSolveWritesTheProvenAttemptAtTheDepthOfItsPlies) {
    TempDir dir;
    SetMovesLogDirectory(dir.Path());
    fx.problem.m_nSolveMode = 2; // every key
    fx.problem.m_ResultRegister.m_bNoFiles = 1;
    TChessboard& root = fx.SetRoot("k2K4/8/1n6/2R5/8/8/8/8 w - - 0 1", 5, 1, SH_FINDFORCEDMATE);
    TMoveList keys;
    FindMateFirstPly(&root, 5, &keys, 0, false, true, false, true, 1);
    std::set<std::string> found;
    for (const TMove& m : keys)
        found.insert(TSearchFixture::MoveText(m));
    EXPECT_EQ(found, std::set<std::string>{"d8c7"});

    const std::vector<std::string> lines = LogLines(fx);
    size_t at = 0;
    while (at < lines.size() && lines[at].rfind("\t1.Kd8-c7 ", 0) != 0)
        ++at;
    ASSERT_LT(at, lines.size());
    // The attempt of the forced-mate pass: its line names the pass's heuristic.
    EXPECT_NE(lines[at].find("SH_FINDFORCEDMATE"), std::string::npos) << lines[at];
    std::set<std::string> replies;
    size_t k = at + 1;
    for (; k < lines.size() && Tabs(lines[k]) >= 2; ++k) {
        if (Tabs(lines[k]) == 2 && lines[k].rfind("\t\t1 ... ", 0) == 0 && lines[k].size() > 12)
            replies.insert(lines[k].substr(8, 6));
    }
    EXPECT_EQ(replies, (std::set<std::string>{"Nb6-d5", "Ka8-a7", "Nb6-c4", "Nb6-d7", "Nb6-a4", "Nb6-c8"}));
    ASSERT_LT(k, lines.size());
    EXPECT_EQ(lines[k], "\t1.mate");
    SetMovesLogDirectory(TestLogFolder());
}

} // namespace

} // namespace forcedmate_roots_forced_mate_root_test
