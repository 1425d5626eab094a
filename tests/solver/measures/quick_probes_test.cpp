#include <gtest/gtest.h>

#include <cstring>

#include "problems/problem.h"
#include "solver/measures/quick_probes.h"
#include "support/node_checks.h"

namespace solver_measures_quick_probes_test {

namespace {

// Black king boxed in by its own rook and pawns: a knight on f7 mates.
constexpr const char* kSmotherReady = "6rk/6pp/8/8/2N5/8/8/K7 w - - 0 1";
// The same with a black bishop on c7 watching both squares (d6, e5) from
// which the knight would threaten the mate.
constexpr const char* kSmotherWatched = "6rk/2b3pp/8/8/2N5/8/8/K7 w - - 0 1";
// Ra8 mates at once.
constexpr const char* kBackRankMate = "7k/8/6K1/8/8/8/8/R7 w - - 0 1";
// Nothing White does keeps the lone king from running.
constexpr const char* kLoneKnight = "7k/8/8/8/8/8/8/KN6 w - - 0 1";

class QuickProbes : public ::testing::Test {
  protected:
    TChessboard& Root(const char* fen, int plies) {
        SetRootFromFEN(m_Root, fen, plies);
        m_Root.m_nRootPlies = uint16_t(plies);
        m_Root.m_pProblem = &m_Problem;
        return m_Root;
    }
    // Runs a probe and checks that it left the node as it was.
    template <class Probe> bool Ask(const char* fen, int plies, Probe probe) {
        TChessboard& node = Root(fen, plies);
        const TChessboard before = node;
        const bool answer = probe(node);
        EXPECT_EQ(0, std::memcmp(&before, &node, sizeof before)) << fen;
        return answer;
    }
    TChessProblem m_Problem;
    TStandaloneBoard m_Root;
};

TEST_F(QuickProbes, QuietBoxingMateThreat) {
    struct Case {
        const char* fen;
        int plies;
        bool expected;
    };
    const Case cases[] = {
        {kSmotherReady, 5, true},    // Ne5 or Nd6, then Nf7 mates
        {kSmotherWatched, 5, false}, // the bishop attacks both squares
        {kSmotherReady, 1, false},   // no room for the pass and the mate
        {kBackRankMate, 5, false},   // g8 stays free after every quiet move
        {kLoneKnight, 5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Ask(c.fen, c.plies, HasQuietBoxingMateThreat)) << c.fen << " plies " << c.plies;
}

TEST_F(QuickProbes, ShortMatingAttack) {
    struct Case {
        const char* fen;
        int plies;
        bool expected;
    };
    const Case cases[] = {
        {kBackRankMate, 3, true},    // a check with no evasion at all
        {kBackRankMate, 1, false},   // one ply: no move is tried
        {kSmotherReady, 3, true},    // quiet threat, the knight safe on e5
        {kSmotherWatched, 3, false}, // the threatening knight could be taken
        {kLoneKnight, 3, false},
        {"7k/8/8/8/8/8/8/K5R1 w - - 0 1", 3, false}, // Rh1+ lets the king out
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Ask(c.fen, c.plies, HasShortMatingAttack)) << c.fen << " plies " << c.plies;
}

TEST_F(QuickProbes, OfficerMoveWithoutEscape) {
    struct Case {
        const char* fen;
        bool expected;
    };
    const Case cases[] = {
        {kBackRankMate, true},
        // With no heuristic in force only a reply that leaves White unable
        // to win is an escape, so any knight move will do.
        {kLoneKnight, true},
        // Each knight move is taken and White is left with a bare king.
        {"7k/8/8/8/8/7r/8/KN2b3 w - - 0 1", false},
        // The pinned knight has no legal move; king and pawn moves do not count.
        {"7k/8/8/8/3b4/8/PN6/K7 w - - 0 1", false},
        {"7k/8/8/8/8/8/P7/K7 w - - 0 1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Ask(c.fen, 5, HasWhiteOfficerMoveWithoutEscape)) << c.fen;
    // With one ply Black's replies lie beyond the horizon: not asked, and no
    // node without plies is made.
    EXPECT_FALSE(Ask(kBackRankMate, 1, HasWhiteOfficerMoveWithoutEscape));
}

} // namespace

}  // namespace solver_measures_quick_probes_test
