#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/solve/played/defence_choice.h"
#include "app/solve/threat_finder.h"
#include "chess/board/board.h"
#include "problems/solving_control.h"
#include "support/recording_prompt.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace app_solve_played_defence_choice_test {

using namespace solve::played;

std::string Uci(const TMove& move) {
    return TSearchFixture::MoveText(move);
}

std::vector<std::string> EntryMoves(const TReplyList& list) {
    std::vector<std::string> moves;
    for (const TMoveWithText& entry : list)
        moves.push_back(Uci(entry.m_Move) + (entry.m_nMark ? "*" : ""));
    return moves;
}

// A published problem after its first key move: Black to move.
struct LosingDefenceChoice : ::testing::Test {
    TSearchFixture f;
    TChessboard& Position(const std::string& id) {
        f.problem.m_ResultRegister.m_bNoFiles = 1;
        // The choice solves every reply on one thread with all its keys, as the analysis sets it.
        f.problem.m_nSolveMode = 2;
        for (const PublishedProblem& problem : ReadPublishedDirectmates())
            if (problem.id == id) {
                TChessboard& root = f.SetRoot(problem.fen, uint16_t(2 * problem.moves - 1));
                return f.Play(root, problem.keys.substr(0, 4));
            }
        throw std::runtime_error(id + " is not in the published problems");
    }
};

// dawson:552 after Ng4: ...b3 leaves White two mates in two (Nf2, Ne5),
// ...Ke4 and ...Kxg4 one each; the first of those is chosen.
TEST_F(LosingDefenceChoice, FewestKeyMovesWin) {
    TChessboard& node = Position("dawson:552");
    TReplyList out;
    const TMove chosen = ChooseStrongestLosingDefence(node, 3, nullptr, out);
    EXPECT_EQ(Uci(chosen), "f5e4");
    EXPECT_EQ(EntryMoves(out), (std::vector<std::string>{"f5e4", "f5g4"}));
    EXPECT_EQ(out[0].m_sText, "Kf5-e4");
    EXPECT_EQ(f.problem.m_bUseAnalysedPositions, 0); // the best-defence flag is as before
}

// loyd:205 after Be5: the threat is Qd4; after ...Kc5 and ...Kd5 it is
// White's only key, after ...Kd3 (Bg4) and ...Kb4 (Qc3) another move is.
TEST_F(LosingDefenceChoice, RepliesWhoseOnlyKeyIsTheThreatComeLast) {
    TChessboard& node = Position("loyd:205");
    solve::TThreatMap threats;
    ASSERT_EQ(solve::FindThreat(node, 1, threats), 1);
    const TMove threat = threats.begin()->second.front().m_Move;
    ASSERT_EQ(Uci(threat), "a1d4");
    TReplyList out;
    const TMove chosen = ChooseStrongestLosingDefence(node, 3, &threat, out);
    EXPECT_EQ(Uci(chosen), "c4d3");
    EXPECT_EQ(EntryMoves(out), (std::vector<std::string>{"c4d3", "c4b4", "c4c5*", "c4d5*"}));
    // Without a threat the same replies stand in generation order.
    ChooseStrongestLosingDefence(node, 3, nullptr, out);
    EXPECT_EQ(EntryMoves(out), (std::vector<std::string>{"c4d3", "c4c5", "c4d5", "c4b4"}));
}

// loyd:618 after Nc5: ...Rd1 and ...Re1 both leave White the single key
// Bb5, but only after ...Re1 does it lead to a forced line; such replies
// count as leaving no key at all.
TEST_F(LosingDefenceChoice, ASingleKeyOfAForcedLineCountsAsNone) {
    TChessboard& node = Position("loyd:618");
    TReplyList out;
    const TMove chosen = ChooseStrongestLosingDefence(node, 5, nullptr, out);
    EXPECT_EQ(Uci(chosen), "c1e1");
    EXPECT_EQ(EntryMoves(out), (std::vector<std::string>{"c1e1", "h3f4", "c6c5"}));
}

// A reply that escapes a mate within k plies leaves no choice.
TEST_F(LosingDefenceChoice, AReplyHoldingLongerThanTheAnswerLeavesTheEmptyMove) {
    TChessboard& node = Position("dawson:552");
    TReplyList out;
    const TMove chosen = ChooseStrongestLosingDefence(node, 1, nullptr, out);
    EXPECT_EQ(chosen.from | chosen.to, 0);
}

// loyd:618 after the wrong Bc8: a reply that escapes a mate in three makes
// each level sweep the replies again, and the replies already listed with
// the fewest keys are met again there; the list names each reply once.
TEST_F(LosingDefenceChoice, AReplySweptAgainIsListedOnce) {
    TChessboard& root = *Position("loyd:618").m_pPrev;
    TChessboard& node = f.Play(root, "a6c8");
    TReplyList out;
    const TMove chosen = ChooseStrongestLosingDefence(node, 5, nullptr, out);
    EXPECT_EQ(chosen.from | chosen.to, 0); // no level ended with every reply mated
    const std::vector<std::string> moves = EntryMoves(out);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(std::set<std::string>(moves.begin(), moves.end()).size(), moves.size())
        << ::testing::PrintToString(moves);
}

TEST_F(LosingDefenceChoice, AStopThrowsAndPutsTheFlagBack) {
    TChessboard& node = Position("dawson:552");
    StoreSolvingState(&f.problem, 3, -1);
    TReplyList out;
    try {
        ChooseStrongestLosingDefence(node, 3, nullptr, out);
        FAIL() << "no stop";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), kThreadStoppedText);
    }
    EXPECT_EQ(f.problem.m_bUseAnalysedPositions, 0);
}

TEST_F(LosingDefenceChoice, EliminationKeepsTheReplyNotMatedFastest) {
    // benko:185 after Ne2: ...h5 is mated at once, ...Kh5 only later.
    EXPECT_EQ(Uci(ChooseDefenceByElimination(Position("benko:185"), false)), "g5h5");
}

TEST(DefenceByElimination, SingleRepliesAndRefutationsNeedNoSweep) {
    const struct {
        const char* fen;
        uint16_t plies;
        const char* reply;
    } cases[] = {
        {"7k/5K2/8/8/8/8/8/R7 b - - 0 1", 2, "h8h7"}, // the only legal reply
        {"k7/8/7K/8/8/p1n5/8/1R6 b - - 0 1", 4,
         "c3b1"},                                      // ...Nxb1 leaves White no win, though ...a2 holds too
        {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 2, "a1a1"}, // mated: no reply at all
    };
    for (const auto& c : cases) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(c.fen, c.plies);
        EXPECT_EQ(Uci(ChooseDefenceByElimination(node, false)), c.reply) << c.fen;
    }
}

// A long position whose replies the mate sweeps settle gets no warning about
// the temporary register: the register was never needed.
TEST(DefenceByElimination, NoRegisterWarningWhenTheSweepsDecide) {
    RecordingPrompt prompt;
    TSearchFixture f;
    // ...b6 and ...b5 are met by Rh1 mate; ...Kh7 is the one left.
    TChessboard& node = f.SetRoot("7k/1p3K2/8/8/8/8/8/R7 b - - 0 1", 16);
    EXPECT_EQ(Uci(ChooseDefenceByElimination(node, true)), "h8h7");
    EXPECT_TRUE(prompt.m_Texts.empty()) << prompt.m_Texts[0];
}

TEST(QueenPromotion, AnUnderPromotionGivesWayToTheQueen) {
    const TMove rook = MoveFromUci("b2b1r"), queen = MoveFromUci("b2b1q"), knight = MoveFromUci("b2b1n");
    const TMove other = MoveFromUci("c2c1q"), king = MoveFromUci("a8a7");
    const struct {
        TReplyList list;
        const char* first;
    } cases[] = {
        {{{rook, "b2-b1R", 0}, {king, "Ka8-a7", 0}, {queen, "b2-b1Q", 0}}, "b2b1q"},
        {{{knight, "b2-b1N", 0}, {queen, "b2-b1Q", 1}}, "b2b1n"}, // the queen's reply has the threat mark
        {{{knight, "b2-b1N", 1}, {queen, "b2-b1Q", 1}}, "b2b1q"}, // both marked
        {{{rook, "b2-b1R", 0}, {other, "c2-c1Q", 0}}, "b2b1r"},   // another pawn's queen
        {{{queen, "b2-b1Q", 0}, {rook, "b2-b1R", 0}}, "b2b1q"},
        {{{king, "Ka8-a7", 0}, {queen, "b2-b1Q", 0}}, "a8a7"},
    };
    for (const auto& c : cases) {
        TReplyList list = c.list;
        const TMoveWithText first = PreferQueenPromotion(list);
        EXPECT_EQ(Uci(first.m_Move), c.first);
        EXPECT_EQ(Uci(list.front().m_Move), c.first);
        EXPECT_EQ(list.size(), c.list.size());
    }
}

} // namespace app_solve_played_defence_choice_test
