#include <gtest/gtest.h>

#include <set>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "globalreg/engine_progress.h"
#include "online/tablebase_cache.h"
#include "problems/problem.h"
#include "problems/solving_control.h"
#include "services/moves_log.h"
#include "services/options.h"
#include "support/fake_http_server.h"
#include "solver/root/root_driver.h"
#include "solver/root/one_colour.h"
#include "solver/root/root_moves.h"
#include "support/log_folder.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"
#include "support/temp_dir.h"

namespace solver_root_root_driver_test {

namespace {

std::set<std::string> Uci(const TMoveList& keys) {
    std::set<std::string> set;
    for (const TMove& m : keys) set.insert(TSearchFixture::MoveText(m));
    return set;
}

struct RootDriver : ::testing::Test {
    TSearchFixture fx;
    void SetUp() override {
        fx.problem.m_nSolveMode = 2;
        fx.problem.m_ResultRegister.m_bNoFiles = 1;
    }
    int8_t Solve(const std::string& fen, int moves, TMoveList& keys, bool logMoves = false) {
        fx.SetRoot(fen, uint16_t(2 * moves - 1), 1, 0);
        return logMoves ? FindMateFirstPly(fx.root, fx.root->m_nPlies, &keys, 0, false, true, false, true, 1)
                        : StartSolving(fx.root, fx.root->m_nPlies, &keys, 0, false, true, false, true, 1);
    }
};

// Every published key of the mates in one and two, found in all-solutions
// mode, with the moves log off and on.
TEST_F(RootDriver, FindsThePublishedKeysOfShortProblems) {
    TempDir dir;
    SetMovesLogDirectory(dir.Path());
    int solved = 0;
    for (const PublishedProblem& p : ReadPublishedDirectmates()) {
        if (p.moves > 2) continue;
        for (bool log : {false, true}) {
            TMoveList keys;
            const int8_t result = Solve(p.fen, p.moves, keys, log);
            EXPECT_EQ(result, 1) << p.id;
            EXPECT_EQ(Uci(keys), SplitUciList(p.keys)) << p.id << (log ? " (moves log)" : "");
        }
        ++solved;
    }
    SetMovesLogDirectory(TestLogFolder());
    EXPECT_GT(solved, 20);
    EXPECT_NE(dir.Listing().find("MovesLogger_problem"), std::string::npos);
}

TEST_F(RootDriver, MateInOneByCastlingIsFound) {
    TMoveList keys;
    // dawson:22: 0-0 and Ke1-e2 both mate.
    EXPECT_EQ(Solve("8/p1ppppp1/1p5p/4P3/3B4/4P1P1/PRPP1P1P/k3K2R w K - 0 1", 1, keys), 1);
    EXPECT_EQ(Uci(keys), (std::set<std::string>{"e1g1", "e1e2"}));
}

TEST_F(RootDriver, SingleSolutionStopsAtTheFirstKey) {
    fx.problem.m_nSolveMode = 1;
    TMoveList keys;
    EXPECT_EQ(Solve("8/p1ppppp1/1p5p/4P3/3B4/4P1P1/PRPP1P1P/k3K2R w K - 0 1", 1, keys), 1);
    EXPECT_EQ(keys.size(), 1u);
}

TEST_F(RootDriver, StopOnDualEndsAfterTwoKeys) {
    fx.problem.m_nOptions |= OPT_STOPONDUAL;
    TMoveList keys;
    // dawson:445: g7-g8Q and g7-g8R.
    EXPECT_EQ(Solve("bbk5/n1r1B1P1/PPPKPPp1/pppPrp2/p2pp3/8/8/8 w - - 0 1", 1, keys), 1);
    EXPECT_EQ(keys.size(), 2u);
}

TEST_F(RootDriver, KeyMovesAreReportedAndTheEndIsAnnounced) {
    static std::vector<std::pair<uint32_t, bool>> calls;
    calls.clear();
    fx.problem.m_pfnOnFoundSoFar = [](uint32_t move, const char* text, uint32_t, const wchar_t*) {
        calls.emplace_back(move, text != nullptr);
    };
    TMoveList keys;
    EXPECT_EQ(Solve("8/p1ppppp1/1p5p/4P3/3B4/4P1P1/PRPP1P1P/k3K2R w K - 0 1", 1, keys), 1);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_TRUE(calls[0].second && calls[1].second);
    EXPECT_FALSE(calls[2].second) << "the end report carries no text";
}

TEST_F(RootDriver, StopEndsThePasses) {
    static TChessProblem* problem;
    problem = &fx.problem;
    fx.problem.m_pfnOnFoundSoFar = [](uint32_t, const char* text, uint32_t, const wchar_t*) {
        if (text) StoreSolvingState(problem, 3, -1);
    };
    TMoveList keys;
    EXPECT_EQ(Solve("bbk5/n1r1B1P1/PPPKPPp1/pppPrp2/p2pp3/8/8/8 w - - 0 1", 1, keys), 1);
    EXPECT_EQ(keys.size(), 1u) << "the second key is not searched after the stop";
}

TEST_F(RootDriver, RequiredHeuristicsAndPreparationOnly) {
    TMoveList keys;
    fx.problem.m_nRequiredHeuristics = SH_KEEPKINGONTHEEDGE;
    EXPECT_EQ(Solve("2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 w - - 0 1", 3, keys), ROOT_REQUIRED_HEURISTICS_MISSING);
    EXPECT_TRUE(keys.empty());
    fx.problem.m_nRequiredHeuristics = 0;
    fx.SetRoot("2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 w - - 0 1", 5, 1, 0);
    EXPECT_EQ(StartSolving(fx.root, 5, &keys, 0, false, true, true, false, 1), ROOT_PREPARED_ONLY);
}

// Keys the root ordering already knows (here a tablebase answer that names
// the only mating first move) leave no first move for the passes to search;
// the driver still answers 1, as its callers read a key from that answer.
TEST_F(RootDriver, KeysKnownBeforeThePassesAnswerOne) {
    PublishedProblem problem;
    for (const PublishedProblem& p : ReadPublishedLongDirectmates())
        if (p.id == "benko:42") problem = p;
    ASSERT_EQ(problem.moves, 7) << "benko:42: Qh6, Pe2 against Kg8, mate in seven";
    TempDir dir;
    FakeHttpServer server;
    server.SetReply(200, "{\"category\":\"win\",\"dtm\":13,\"dtz\":1,\"moves\":["
                         "{\"uci\":\"" + problem.keys + "\",\"category\":\"loss\",\"dtm\":-12,\"dtz\":-1}]}");
    TServerSetting server127;
    server127.m_sHost = "127.0.0.1";
    server127.m_nPort = server.Port();
    server127.m_Timeouts.m_nLowSpeedSeconds = 2;
    server127.m_Timeouts.m_nTotalSeconds = 5;
    const TServerSetting savedServer = GetTablebaseServer();
    const int16_t savedLevels = LichessLevels.load();
    SetTablebaseServer(server127);
    SetLiChessCacheFolder(dir.Path());
    ClearLiChessCache();
    LichessLevels = 1;
    fx.problem.m_shLichessLevels = 1;

    TMoveList keys;
    const int8_t result = Solve(problem.fen, problem.moves, keys);
    JoinLiChessLookupThreads();
    ClearLiChessCache();
    SetLiChessCacheFolder("./SavedTmpSyzygyData/");
    SetTablebaseServer(savedServer);
    LichessLevels = savedLevels;
    EXPECT_FALSE(server.Requests().empty()) << "the root was looked up";
    EXPECT_EQ(Uci(keys), SplitUciList(problem.keys));
    EXPECT_EQ(result, 1);
}

// A skip order aimed at the first moves cuts the key's search short: its
// levels answer "no mate" on the way up, which is no refutation. The move
// goes to the end of the list open, is searched again and proves the key.
TEST_F(RootDriver, AFirstMoveWhoseSearchASkipCutShortIsSearchedAgain) {
    PublishedProblem problem;
    for (const PublishedProblem& p : ReadPublishedLongDirectmates())
        if (p.id == "bron:78") problem = p;
    ASSERT_EQ(problem.moves, 6) << "bron:78: Qc2 against Kh1, mate in six";
    static TChessProblem* solving;
    static std::string key;
    static bool sent;
    solving = &fx.problem;
    key = problem.keys;
    sent = false;
    // The search reports its progress from inside the key's search (at the
    // attacker nodes nine plies from the end): the skip is given there, once.
    const EngineProgressCallback saved = GetEngineProgressCallback();
    SetEngineProgressCallback([](TChessboard* node, const void*) {
        if (sent || !node || node->m_nPlies >= node->m_nRootPlies) return;
        if (TSearchFixture::MoveText(node->m_pSearchData->m_dwCurrentRootMove) != key) return;
        sent = true;
        TControlLockGuard guard(solving);
        solving->m_nSavedControl = 0;
        solving->m_shSavedControlThreadNo = -1;
        solving->m_shControlThreadNo.store(-1);
        solving->m_shSkipPlyBound.store(int16_t(node->m_nRootPlies));
        solving->m_nSkipParam.store(2); // the abandoned move goes to the end
        solving->m_nControl.store(2);
    });
    TMoveList keys;
    const int8_t result = Solve(problem.fen, problem.moves, keys);
    SetEngineProgressCallback(saved);
    EXPECT_TRUE(sent) << "the skip reached the key's search";
    EXPECT_EQ(fx.problem.m_nControl.load(), 0) << "the skip was used up";
    EXPECT_EQ(Uci(keys), SplitUciList(problem.keys));
    EXPECT_EQ(result, 1);
}

// A mate in one gives check: with one ply the first moves are White's checks
// alone, in the checking-move generator's order, so the first key of a
// single-solution solve is the first mating check (Qe7-a3 comes first and
// lets the king out; Qe7-b7 mates).
TEST_F(RootDriver, OnePlyRootListsTheChecks) {
    fx.problem.m_nSolveMode = 1;
    TMoveList keys;
    EXPECT_EQ(Solve("k7/4Q3/1K6/8/8/8/8/8 w - - 0 1", 1, keys), 1);
    EXPECT_EQ(Uci(keys), (std::set<std::string>{"e7b7"}));
}

// An all-solutions solve of a mate in one names every mating move (Qe7-a7,
// -b7, -d8, -e8, -f8; the checks Qe7-a3 and Qe7-e4 leave b8 free).
TEST_F(RootDriver, OnePlyRootFindsEveryMateInOne) {
    const std::set<std::string> mates{"e7a7", "e7b7", "e7d8", "e7e8", "e7f8"};
    fx.problem.m_nSolveMode = 2;
    TMoveList all;
    EXPECT_EQ(Solve("k7/4Q3/1K6/8/8/8/8/8 w - - 0 1", 1, all), 1);
    EXPECT_EQ(Uci(all), mates);
}

// A played position of 13 plies that the one-colour transform reduces (the
// black bishop on a light square leaves the board, play on the dark squares):
// there White cannot move at all, as Ka1-b1 is the one legal move and b1 is
// light. Without relaxations and without a pass with the heuristics off, the
// passes must fall back to the start stage on the whole position, where
// Ka1-b1 is searched.
TEST_F(RootDriver, AfterTheOneColourPassesTheWholePositionIsSearched) {
    static int searchedFirstMoves;
    searchedFirstMoves = 0;
    const EngineProgressCallback saved = GetEngineProgressCallback();
    SetEngineProgressCallback([](TChessboard* node, const void*) {
        if (node && node->m_nPlies == node->m_nRootPlies) ++searchedFirstMoves;
    });
    const char* fen = "7k/8/8/5b2/8/1p1p4/1P1P4/K1B5 w - - 0 1";
    fx.SetRoot(fen, 13, 1, SH_ONECOLORPLAYPOSSIBLE);
    fx.problem.m_bFromPlayedPosition = 1;
    fx.data->m_bLetRelaxHeuristics = 0;
    fx.data->m_bAllowPass2 = 0;
    ASSERT_TRUE(TestOneColourPlay(fx.root));
    const TChessboard before = *fx.root;
    TMoveList keys;
    EXPECT_EQ(StartSolving(fx.root, 13, &keys, 0, false, false, false, false, 1), 0);
    SetEngineProgressCallback(saved);
    fx.problem.m_bFromPlayedPosition = 0;
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(searchedFirstMoves, 1) << "Ka1-b1 is searched once, on the whole position";
    EXPECT_EQ(fx.root->m_aBoard[37], BB) << "the black bishop is back on f5";
    EXPECT_EQ(fx.root->m_nColorPlay & 3, before.m_nColorPlay & 3);
}

// Under SH_ZUGZWANG without any listed first move every first move is left
// open by the heuristic pass (loyd:86, mate in two, key Ne6-f4). With the pass
// without heuristics the key is proved and every other move refuted: the
// answer is complete. Without that pass the moves stay open: the solve reads
// as cut short, never as "no solution".
TEST_F(RootDriver, AFirstMoveNoPassDecidedLeavesTheSolveCutShort) {
    for (const bool plainPass : {true, false}) {
        fx.SetRoot("2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 w - - 0 1", 3, 1, SH_ZUGZWANG);
        // A played position keeps the search data's settings below (no reset).
        fx.problem.m_bFromPlayedPosition = 1;
        fx.problem.m_bFirstMoveLeftOpen = 0;
        fx.data->m_bLetRelaxHeuristics = 0;
        fx.data->m_bAllowPass2 = plainPass ? 1 : 0;
        TMoveList keys;
        StartSolving(fx.root, 3, &keys, 0, false, true, false, true, 1);
        EXPECT_EQ(Uci(keys), plainPass ? std::set<std::string>{"e6f4"} : std::set<std::string>{})
            << plainPass;
        EXPECT_EQ(fx.problem.m_bFirstMoveLeftOpen.load(), plainPass ? 0 : 1) << plainPass;
    }
    fx.problem.m_bFromPlayedPosition = 0;
}

// Under SH_ZUGZWANG a first move outside the listed first moves counts as
// open at every heuristic pass, also one an earlier pass decided: loyd:86
// (mate in two, key Ne6-f4) with every first move listed but the key, which
// the quick pass proves. The heuristic pass refutes the listed moves and
// counts the unlisted key as open, so the plain pass still runs over the list.
TEST_F(RootDriver, AnUnlistedDecidedFirstMoveStaysOpenUnderZugzwang) {
    const char* fen = "2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 w - - 0 1";
    for (const bool log : {false, true}) {
        TSearchFixture f;
        f.problem.m_nSolveMode = 2;
        f.problem.m_ResultRegister.m_bNoFiles = 1;
        f.SetRoot(fen, 3, 1, SH_ZUGZWANG);
        f.problem.m_bFromPlayedPosition = 1;
        f.data->m_bLetRelaxHeuristics = 0;
        f.data->m_bAllowPass2 = 1;
        TMove moves[256];
        const int count = GenerateRootMoves(*f.root, moves);
        for (int i = 0; i < count; ++i)
            if (TSearchFixture::MoveText(moves[i]) != "e6f4") f.problem.AddFirstMoveEntry(f.root, moves[i], {});
        ASSERT_FALSE(f.problem.HasWildcardFirstMove());
        TMoveList keys;
        if (log)
            FindMateFirstPly(f.root, 3, &keys, 0, false, false, false, true, 1);
        else
            StartSolving(f.root, 3, &keys, 0, false, false, false, true, 1);
        EXPECT_EQ(Uci(keys), std::set<std::string>{"e6f4"}) << log;
        // Every index counts once per pass above the quick one.
        EXPECT_EQ(f.problem.m_nAnalysedMoves.load(), uint64_t(2 * count)) << log;
    }
}

// The driver without the moves log asks for four threads when it is given
// more than three unmarked keys on a long root with many officers; the
// moves-log driver never asks so (it goes on to the preparation, whose
// required-heuristics test then ends it here).
TEST_F(RootDriver, OnlyTheDriverWithoutTheLogAsksForFourThreadsForGivenKeys) {
    for (const bool log : {false, true}) {
        fx.SetRoot("7k/8/8/8/8/1Q6/8/K7 w - - 0 1", 13, 1, 0);
        fx.root->m_nFlags112 |= 0x20;
        fx.problem.m_nRequiredHeuristics = SH_ZUGZWANG;
        TMoveList keys;
        for (const TMove& m : {MakeMove4(9, 10), MakeMove4(9, 11), MakeMove4(9, 12), MakeMove4(9, 13)})
            keys.push_back(m);
        const int8_t r = log ? FindMateFirstPly(fx.root, 13, &keys, 0, true, false, false, false, 1)
                             : StartSolving(fx.root, 13, &keys, 0, true, false, false, false, 1);
        EXPECT_EQ(r, log ? ROOT_REQUIRED_HEURISTICS_MISSING : -4) << log;
    }
    fx.problem.m_nRequiredHeuristics = 0;
}

// The screening of the first moves drops Bc3-d2 (the bishop leaves the black
// king's diagonal under the strict edge heuristic). Its reason is left in the
// search data for the moves log's line of the drop; without the log nothing
// is left there.
TEST_F(RootDriver, TheScreeningLeavesItsReasonOnlyForTheMovesLog) {
    TempDir dir;
    SetMovesLogDirectory(dir.Path());
    fx.problem.m_bFromPlayedPosition = 1;
    for (bool log : {false, true}) {
        fx.SetRoot("7k/6p1/8/8/8/2B5/8/K7 w - - 0 1", 3, 1, SH_KEEPKINGONTHEEDGE | SH_DONTLEAVEMAINDIAGONAL);
        fx.data->m_bEdgeStrict = 1;
        fx.data->m_nDoubtfulReason = 7777;
        TMoveList keys;
        if (log)
            FindMateFirstPly(fx.root, 3, &keys, 0, false, true, false, false, 1);
        else
            StartSolving(fx.root, 3, &keys, 0, false, true, false, false, 1);
        EXPECT_EQ(fx.data->m_nDoubtfulReason != 7777, log) << fx.data->m_nDoubtfulReason;
    }
    fx.problem.m_bFromPlayedPosition = 0;
    SetMovesLogDirectory(TestLogFolder());
}

TEST(RootMoves, SkipOrderMovesResultsWithTheirMoves) {
    TMove moves[4] = {MakeMove4(0, 1), MakeMove4(2, 3), MakeMove4(4, 5), MakeMove4(6, 7)};
    int8_t results[4] = {0, -1, 1, -1};
    ReorderAbandonedRootMove(moves, results, 4, 2, 1); // swap moves 1 and 2
    EXPECT_EQ(moves[1].from, 4);
    EXPECT_EQ(results[1], 1);
    EXPECT_EQ(moves[2].from, 2);
    EXPECT_EQ(results[2], -1);
    ReorderAbandonedRootMove(moves, results, 4, 1, 2); // move 0 to the end
    EXPECT_EQ(moves[3].from, 0);
    EXPECT_EQ(results[3], 0) << "the refuted move keeps its 0";
    EXPECT_EQ(moves[0].from, 4);
    EXPECT_EQ(results[0], 1) << "the key keeps its 1";
    ReorderAbandonedRootMove(moves, results, 4, 0, 1); // nothing before move 0
    EXPECT_EQ(moves[0].from, 4);
}

TEST(RootMoves, KnownKeysAndMarkedMoves) {
    TMove moves[4] = {MakeMove4(0, 1), MakeMove4(2, 3, PROMO_QUEEN), MakeMove4(2, 3, PROMO_ROOK), MakeMove4(6, 7)};
    TMoveList keys;
    keys.push_back(MakeMove4(2, 3, PROMO_QUEEN | MOVE_MARK_80));
    keys.push_back(MakeMove4(6, 7));
    EXPECT_EQ(RemoveFoundKeyMoves(4, moves, keys), 2);
    EXPECT_EQ(moves[1].Kind(), PROMO_ROOK);
    TChessboard board{};
    TMove marked[3] = {MakeMove4(0, 1, MOVE_MARK_80, 5), MakeMove4(0, 2, MOVE_MARK_80, 0), MakeMove4(0, 3, 0, 9)};
    EXPECT_EQ(CountFlaggedScoredMoves(board, 3, marked), 1);
}

} // namespace

}  // namespace solver_root_root_driver_test
