// The long published directmates (#6 to #11) as whole solves: the ones the
// program proves within a few seconds give exactly the keys an independent
// solver proved, and the forced-mate pre-search, on by the program's choice
// or forced in each threat mode through the heuristics request, never
// reports a key outside the lists. The long rest is bench/solve_long.sh and
// bench/forced_mate_keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>

#include "forcedmate/level/key_table.h"
#include "forcedmate/roots/forced_mate_root.h"
#include "support/published_solve.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace solver_long_directmates_slowtest {

namespace {

// The machine's cores, at most eight: the test stays within a minute on eight.
int Threads() { return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)); }

// A limit far above what each of these takes, so that a slower program fails
// the test instead of hanging it.
constexpr unsigned kLimitSeconds = 30;

// Two of them (vukcevich:82, cheron:26) are solved with the forced-mate
// pre-search on, by the program's own choice: its keys too are exact.
TEST(LongDirectmates, QuickOnesGiveExactlyThePublishedKeys) {
    const std::set<std::string> quick = {"benko:39", "bron:78",      "cheron:100",
                                         "horwitz:18", "vukcevich:82", "cheron:26"};
    int checked = 0, forcedMateOn = 0;
    for (const PublishedProblem& p : ReadPublishedLongDirectmates()) {
        if (!quick.count(p.id)) continue;
        SCOPED_TRACE(p.id + " " + p.fen);
        const TPublishedSolve s = SolvePublished(p, Threads(), kLimitSeconds);
        EXPECT_FALSE(s.cutShort) << s.seconds << " s";
        EXPECT_EQ(s.keys, SplitUciList(p.keys));
        if (s.forcedMateOn) ++forcedMateOn;
        ++checked;
    }
    EXPECT_EQ(checked, int(quick.size()));
    EXPECT_GT(forcedMateOn, 0) << "the pre-search ran on none of them";
}

// The threat modes the forced-mate roots entered (a root asks the table for
// the member of its mode; the fallback members of modes 0-2 count as mode 3).
std::atomic<int> g_aRootsEntered[10];
FindForcedMateLevelFn CountingLookup(const FfmKey& key) {
    if (key.mode < 10) g_aRootsEntered[key.mode].fetch_add(1);
    return FindForcedMateMember(key);
}
struct TCountRoots {
    TCountRoots() {
        for (std::atomic<int>& n : g_aRootsEntered) n.store(0);
        ffm_root::g_pfnRootMemberLookup = &CountingLookup;
    }
    ~TCountRoots() { ffm_root::g_pfnRootMemberLookup = &FindForcedMateMember; }
};

// The pre-search forced on through the heuristics request, in each threat
// mode 0 to 5, on the first mates in four of the short table (the request
// comes with the pre-analysis, from four moves on), on the machine's cores
// (the root-move workers' forced-mate runs): the keys are the listed ones,
// or a subset of them when the limit cut the solve, never another move; and
// the roots of the forced mode did run. The other mates in four and five
// are in bench/forced_mate_keys.
TEST(LongDirectmates, ForcedMateModesZeroToFiveReportOnlyPublishedKeys) {
    constexpr int kProblems = 4;
    for (int mode = 0; mode <= 5; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        TCountRoots count;
        int solved = 0;
        for (const PublishedProblem& p : ReadPublishedDirectmates()) {
            if (p.moves != 4 || solved == kProblems) continue;
            SCOPED_TRACE(p.id + " " + p.fen);
            const TPublishedSolve s = SolvePublished(p, Threads(), kLimitSeconds, mode);
            const std::string verdict = KeyVerdict(p, s);
            EXPECT_TRUE(verdict == "exact" || verdict == "subset") << verdict;
            ++solved;
        }
        EXPECT_EQ(solved, kProblems);
        EXPECT_GT(g_aRootsEntered[mode], 0);
    }
}

} // namespace

} // namespace solver_long_directmates_slowtest
