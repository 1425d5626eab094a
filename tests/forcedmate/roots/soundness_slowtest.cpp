// The forced-mate roots never prove a first move that is no key: on the
// published directmates, with every key their independent solver found.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/movegen/drivers.h"
#include "forcedmate/level/key_table.h"
#include "forcedmate/roots/forced_mate_root.h"
#include "forcedmate/roots/root_selectors.h"
#include "problems/problem.h"
#include "services/moves_log.h"
#include "solver/root/root_driver.h"
#include "support/log_folder.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"
#include "support/temp_dir.h"

namespace forcedmate_roots_soundness_slowtest {

namespace {

// The roots of every threat mode, asked about every legal first move of the
// mates in three (each problem with one verification set and log setting, in
// turn): each move a root proves is a key. The logged roots write into a sink.
TEST(ForcedMateRootSoundness, EveryProvenFirstMoveIsAPublishedKey) {
    TempDir dir;
    SetMovesLogDirectory(dir.Path()); // the files of the members' threads
    FILE* sink = std::fopen("/dev/null", "w");
    ASSERT_NE(sink, nullptr);
    int proven = 0, asked = 0, problem = 0;
    int provenLogged = 0;
    for (const PublishedProblem& p : ReadPublishedDirectmates()) {
        if (p.moves != 3) continue;
        SCOPED_TRACE(p.id + " " + p.fen);
        const std::set<std::string> published = SplitUciList(p.keys);
        const int8_t verify = int8_t(problem % 3 - 1);
        const bool log = (problem / 3) % 2 == 1;
        ++problem;
        {
            TSearchFixture fx;
            fx.SetRoot(p.fen, uint16_t(2 * p.moves - 1), 1, SH_FINDFORCEDMATE);
            fx.data->m_pMovesLog = sink;
            fx.data->m_nMovesLogThreadNo = fx.data->m_shThreadNo;
            TMove moves[256];
            const int count = GenerateMovesOfSideToMove(*fx.root, moves);
            for (uint8_t mode = 0; mode <= 9; ++mode) {
                fx.data->m_nFFMMode = mode;
                fx.data->m_nVerifyHeuristics = verify;
                fx.data->m_bFFMCustom = fx.data->m_bFFMPreliminary = 0;
                for (int i = 0; i < count; ++i) {
                    fx.data->m_dwFirstMoveToAnalyse = moves[i];
                    fx.data->m_nHandOverFlag = 0;
                    ++asked;
                    if ((log ? RunFindForcedMateLogged(fx.root) : RunFindForcedMate(fx.root)) == 0) continue;
                    ++proven;
                    if (log) ++provenLogged;
                    EXPECT_TRUE(published.count(TSearchFixture::MoveText(moves[i])))
                        << TSearchFixture::MoveText(moves[i]) << " mode " << int(mode) << " set "
                        << int(verify) << (log ? " logged" : "");
                }
            }
        }
    }
    std::fclose(sink);
    SetMovesLogDirectory(TestLogFolder());
    EXPECT_GT(asked, 1000);
    EXPECT_GT(proven - provenLogged, 10);
    EXPECT_GT(provenLogged, 10);
}

// The roots a solve entered, by set (index 0 for 1, 1 for 0, 2 for -1) and
// mode: a root asks the table for its per-reply member first and, in modes
// 0-2, for its mode-3 member next.
int g_aEntered[3][10];
bool g_bModeThreeNext = false;
int SetIndex(int8_t set) {
    return set == 1 ? 0 : set == 0 ? 1 : 2;
}
FindForcedMateLevelFn CountingLookup(const FfmKey& key) {
    if (key.depth > 0) {
        if (g_bModeThreeNext && key.mode == 3) {
            g_bModeThreeNext = false;
        } else {
            ++g_aEntered[SetIndex(key.verify)][key.mode];
            g_bModeThreeNext = key.mode <= 2;
        }
    }
    return FindForcedMateMember(key);
}

// The solving road with the forced-mate pass on, all solutions: every key it
// reports is a published one. Three settings of the pass: as the driver sets
// it up (mode 2, partial verification); custom, which verifies and relaxes
// the mode up to 9 before it gives way to the settings of the first; and, on
// a played position, which keeps its settings, unverified from mode 0 up to 9
// (the mates in three only: the deeper modes are slow on longer problems).
TEST(ForcedMateRootSoundness, TheSolvingRoadReportsOnlyPublishedKeys) {
    struct Road {
        const char* name;
        int maxMoves;
        std::function<void(TSearchFixture&)> setUp;
        std::vector<std::pair<int8_t, uint8_t>> entered; // (set, mode) pairs the road must enter
    };
    std::vector<std::pair<int8_t, uint8_t>> custom = {{-1, 2}};
    std::vector<std::pair<int8_t, uint8_t>> played;
    for (uint8_t mode = 0; mode <= 9; ++mode) {
        if (mode >= 2) custom.push_back({1, mode});
        played.push_back({0, mode});
    }
    const Road roads[] = {
        {"as set up", 5, [](TSearchFixture&) {}, {{-1, 2}}},
        {"custom", 5,
         [](TSearchFixture& fx) {
             fx.data->m_bFFMCustom = 1;
             fx.data->m_nFFMInitialMode = 2;
             fx.data->m_nFFMCustomRelaxations = 7;
         },
         custom},
        {"played", 3,
         [](TSearchFixture& fx) {
             fx.problem.m_bFromPlayedPosition = 1;
             fx.data->m_nVerifyHeuristics = 0;
             fx.data->m_nFFMMode = fx.data->m_nFFMInitialMode = 0;
             fx.data->m_nFFMRelaxations = 9;
         },
         played},
    };
    ffm_root::g_pfnRootMemberLookup = &CountingLookup;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        std::memset(g_aEntered, 0, sizeof g_aEntered);
        int solved = 0;
        for (const PublishedProblem& p : ReadPublishedDirectmates()) {
            if (p.moves < 3 || p.moves > road.maxMoves) continue; // the pass runs above three plies
            SCOPED_TRACE(p.id + " " + p.fen);
            TSearchFixture fx;
            fx.problem.m_nSolveMode = 2;
            fx.problem.m_ResultRegister.m_bNoFiles = 1;
            fx.SetRoot(p.fen, uint16_t(2 * p.moves - 1), 1, SH_FINDFORCEDMATE);
            road.setUp(fx);
            TMoveList keys;
            g_bModeThreeNext = false;
            StartSolving(fx.root, fx.root->m_nPlies, &keys, 0, false, true, false, true, 1);
            const std::set<std::string> published = SplitUciList(p.keys);
            for (const TMove& m : keys)
                EXPECT_TRUE(published.count(TSearchFixture::MoveText(m))) << TSearchFixture::MoveText(m);
            ++solved;
        }
        EXPECT_GT(solved, 30);
        // The pass did run, in every mode and set the road takes.
        for (const auto& [set, mode] : road.entered)
            EXPECT_GT(g_aEntered[SetIndex(set)][mode], 0) << "set " << int(set) << " mode " << int(mode);
    }
    ffm_root::g_pfnRootMemberLookup = &FindForcedMateMember;
}

} // namespace

} // namespace forcedmate_roots_soundness_slowtest
