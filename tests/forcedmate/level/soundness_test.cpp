// Every mate the forced-mate levels prove is a mate: on published problems,
// each 1 of a non-verifying member (the forced-mate word alone on the node)
// is confirmed by the plain FindMate search without heuristics in the pass
// without heuristics, which is exact.
#include <gtest/gtest.h>

#include <string>

#include "chess/board/heuristic_bits.h"
#include "forcedmate/level/forced_mate_level.h"
#include "search/findmate/level_support.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace forcedmate_level_soundness_test {

namespace {

using namespace ffm_keys;

struct Member {
    const char* name;
    int8_t (*level)(TChessboard*, uint16_t);
    uint8_t mode;
    bool standAlone; // entered with the stipulation's moves, not the roots' n
};

const Member kMembers[] = {
    {"(0, 0, off, 1, 0, 9)", &FindForcedMateLevel<Key(0, 0, 9)>, 0, false},
    {"(1, 0, off, 1, 0, 9)", &FindForcedMateLevel<Key(1, 0, 9)>, 1, false},
    {"(2, 0, off, 1, 0, 9)", &FindForcedMateLevel<Key(2, 0, 9)>, 2, false},
    {"(3, 0, off, 1, 0, 9)", &FindForcedMateLevel<Key(3, 0, 9)>, 3, false},
    {"(4, 0, off, 1, 0, 9)", &FindForcedMateLevel<Key(4, 0, 9)>, 4, false},
    {"(5, 0, off, 1, 0, 9)", &FindForcedMateLevel<Key(5, 0, 9)>, 5, false},
    {"(6, 0, off, 1, 0, 9)", &FindForcedMateLevel<Key(6, 0, 9)>, 6, false},
    {"stand-alone mode 0", &FindForcedMateLevel<kStandAloneMode0>, 0, true},
    {"stand-alone mode-3 fallback", &FindForcedMateLevel<kStandAloneMode3Fallback>, 3, true},
    {"stand-alone depth 3", &FindForcedMateLevel<kStandAloneDepth3>, 3, true},
};

TEST(ForcedMateSoundness, EveryProvenMateIsAMate) {
    int proven = 0, checked = 0;
    for (const PublishedProblem& p : ReadPublishedDirectmates()) {
        if (p.moves > 3) continue;
        for (int moves = p.moves; moves >= 1 && moves >= p.moves - 1; --moves) {
            const uint16_t plies = uint16_t(2 * moves - 1);
            for (const Member& m : kMembers) {
                TSearchFixture f;
                f.SetRoot(p.fen, plies, 1, SH_FINDFORCEDMATE);
                f.data->m_nFFMMode = m.mode;
                findmate::RecomputeSubproblemKey(*f.root);
                const int8_t r = m.level(f.root, m.standAlone ? uint16_t(moves) : uint16_t(32766));
                ASSERT_TRUE(r == 0 || r == 1) << p.id;
                ++checked;
                if (r != 1) continue;
                ++proven;
                TSearchFixture g;
                g.SetRoot(p.fen, plies, 2, 0);
                EXPECT_GT(Attack(g.root), 0)
                    << m.name << " claims a mate in " << moves << " in " << p.id << " " << p.fen;
            }
        }
    }
    EXPECT_GT(checked, 0);
    EXPECT_GT(proven, 0);
}

} // namespace

}  // namespace forcedmate_level_soundness_test
