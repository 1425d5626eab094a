// The forced-mate roots never prove a first move that is no key: on the
// published directmates, with every key their independent solver found.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/movegen/drivers.h"
#include "forcedmate/roots/root_selectors.h"
#include "problems/problem.h"
#include "solver/root/root_driver.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace forcedmate_roots_soundness_slowtest {

namespace {

// The roots of every threat mode, asked about every legal first move of the
// mates in three (each problem with one verification set, in turn): each move
// a root proves is a key.
TEST(ForcedMateRootSoundness, EveryProvenFirstMoveIsAPublishedKey) {
    int proven = 0, asked = 0, problem = 0;
    for (const PublishedProblem& p : ReadPublishedDirectmates()) {
        if (p.moves != 3) continue;
        SCOPED_TRACE(p.id + " " + p.fen);
        const std::set<std::string> published = SplitUciList(p.keys);
        const int8_t verify = int8_t(problem++ % 3 - 1);
        {
            TSearchFixture fx;
            fx.SetRoot(p.fen, uint16_t(2 * p.moves - 1), 1, SH_FINDFORCEDMATE);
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
                    if (RunFindForcedMate(fx.root) == 0) continue;
                    ++proven;
                    EXPECT_TRUE(published.count(TSearchFixture::MoveText(moves[i])))
                        << TSearchFixture::MoveText(moves[i]) << " mode " << int(mode) << " set "
                        << int(verify);
                }
            }
        }
    }
    EXPECT_GT(asked, 1000);
    EXPECT_GT(proven, 10);
}

// The solving road with the forced-mate pass on, all solutions: every key it
// reports is a published one.
TEST(ForcedMateRootSoundness, TheSolvingRoadReportsOnlyPublishedKeys) {
    int solved = 0;
    for (const PublishedProblem& p : ReadPublishedDirectmates()) {
        if (p.moves < 3) continue; // the pass runs above three plies
        SCOPED_TRACE(p.id + " " + p.fen);
        TSearchFixture fx;
        fx.problem.m_nSolveMode = 2;
        fx.problem.m_ResultRegister.m_bNoFiles = 1;
        fx.SetRoot(p.fen, uint16_t(2 * p.moves - 1), 1, SH_FINDFORCEDMATE);
        TMoveList keys;
        StartSolving(fx.root, fx.root->m_nPlies, &keys, 0, false, true, false, true, 1);
        const std::set<std::string> published = SplitUciList(p.keys);
        for (const TMove& m : keys)
            EXPECT_TRUE(published.count(TSearchFixture::MoveText(m))) << TSearchFixture::MoveText(m);
        ++solved;
    }
    EXPECT_GT(solved, 80);
}

} // namespace

}  // namespace forcedmate_roots_soundness_slowtest
