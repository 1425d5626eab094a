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

#include "chess/board/search_data.h"
#include "forcedmate/level/key_table.h"
#include "forcedmate/roots/forced_mate_root.h"
#include "forcedmate/roots/root_selectors.h"
#include "problems/problem.h"
#include "registers/temporary_register.h"
#include "solver/moves_log.h"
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
// The real table, where a logged key falls back to its log-off twin (the logged
// members are not all in the table yet).
FindForcedMateLevelFn TwinLookup(const FfmKey& key) {
    FfmKey twin = key;
    twin.log = false;
    return FindForcedMateMember(twin);
}

struct Roots : ::testing::Test {
    TSearchFixture fx;
    TMove handed[8];

    void SetUp() override {
        fx.problem.m_ResultRegister.m_bNoFiles = 1;
        g_Asked.clear();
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

// A reply the member leaves unmated is searched again by the plain search
// when White's first move took Black's last officer and White keeps a heavy
// piece and enough force: Rxa7 leaves Black Kg8 (Qc8 mates; the kings stand
// near), b5-b4 and h6-h5 (the kings stand four apart: no second search).
TEST_F(Roots, ARepliedRescuedByThePlainSearchCountsAndTheLoopGoesOn) {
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
        if (c.result == 1) {
            EXPECT_EQ(g_Asked.size(), 3u);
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
    };
    for (const Case& c : cases) {
        TChessboard* node = &fx.SetRoot(c.fen, 21);
        if (c.pliesCopy) fx.problem.m_nPliesCopy = c.pliesCopy;
        for (const char* move : c.line)
            node = &fx.Play(*node, move);
        EXPECT_EQ(ffm_root::IsPositionRepeated(*node), c.repeated) << c.name;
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
    // White took the queen (Rd1xd5) and Black answered Ka8-b8; the root is
    // already stored as mated within its plies.
    TChessboard& start = Root("k7/8/1K6/3q4/8/8/8/3R3R w - - 0 1", 15, 7);
    fx.data->m_bHeuristicFallback = 1;
    TChessboard& took = fx.Play(start, "d1d5");
    TChessboard& node = fx.Play(took, "a8b8");
    node.m_nPlies = 3; // White to mate within two moves
    fx.problem.m_TempRegister.Add(3, node, true);
    ASSERT_EQ(fx.RegisterAnswer(node, 3), REG_MATE);
    for (int8_t verify : {1, 0, -1}) {
        fx.data->m_nVerifyHeuristics = verify;
        for (uint8_t mode : {7, 8, 9}) {
            fx.data->m_nFFMMode = mode;
            // Kb6-c6 mates in no two moves (Ka8 and Ka7 escape): the register's
            // verdict on the position must not make it a key.
            Ask("b6c6", {"b6c6"}, true);
            EXPECT_EQ(Run(node), 0) << int(mode) << " " << int(verify);
            // Rd8 mates at once.
            Ask("d5d8", {"d5d8"}, true);
            EXPECT_EQ(Run(node), 1) << int(mode) << " " << int(verify);
        }
    }
}

// ---------------------------------------------------------------- moves log
TEST_F(Roots, ALoggedRootWritesItsLinesAtTheDepthOfTheirPlies) {
    TempDir dir;
    SetMovesLogDirectory(dir.Path());
    // Rh7 leaves Black Kb8 alone, and Rh8 mates.
    TChessboard& root = Root("k7/8/1K6/8/8/8/7R/8 w - - 0 1", 3, 3);
    Ask("h2h7", {"h2h7"}, true);
    if (!FindForcedMateMember(ffm_root::ReplyKey(3, 0, true))) {
        // Without its logged member a logged root proves nothing.
        EXPECT_EQ(Run(root, true), 0);
        Ask("h2h7", {"h2h7"}, true);
    }
    ffm_root::g_pfnRootMemberLookup = &TwinLookup;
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
    SetMovesLogDirectory(".");
}

} // namespace

}  // namespace forcedmate_roots_forced_mate_root_test
