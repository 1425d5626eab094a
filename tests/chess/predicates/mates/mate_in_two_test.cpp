// The mate-in-two search against a plain walk over every try and every reply,
// on published problems and the positions two plies into them: the order in
// which the search tries Black's replies (the refutations of earlier tries
// first) must never change its answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace chess_predicates_mates_mate_in_two_test {

namespace {

// Some try after which every reply Black has allows a mate in one (a reply
// the move-maker answers as lost for White refutes; one it refuses is not
// Black's), or after which Black is mated; replies in the generator's order.
bool PlainMateInTwo(TChessboard& node) {
    TMove tries[256];
    const int n = GenerateWhiteSearchMoves(node, tries);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = tries[i];
        if (!MakeWhiteMove(child, move)) continue;
        TMove replies[256];
        const int m = child.m_chBlackCheck >= 0 ? GenerateBlackEvasions(child, replies)
                                                : GenerateAllBlackMoves(child, replies);
        bool refuted = false, legal = false;
        for (int k = 0; k < m && !refuted; ++k) {
            TChessboard& reply = ChildOnNextRecord(child);
            TMove black = replies[k];
            const int8_t made = MakeBlackMove(reply, black, 0);
            if (made == 0) continue;
            legal = true;
            refuted = made < 0 || !IsMateInOne(reply);
        }
        if (!refuted && (legal || child.m_chBlackCheck >= 0)) return true;
    }
    return false;
}

// Checks the root and the positions two plies into it: after each legal try,
// the replies `pick` chooses by their places in Black's list of `m` moves.
template <class Check, class Pick> void WalkTwoPliesIn(TChessboard& root, Check& check, Pick pick) {
    check(root);
    TMove tries[256];
    const int n = GenerateAllWhiteMoves(root, tries);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(root);
        TMove move = tries[i];
        if (!MakeWhiteMove(child, move)) continue;
        TMove replies[256];
        const int m = child.m_chBlackCheck >= 0 ? GenerateBlackEvasions(child, replies)
                                                : GenerateAllBlackMoves(child, replies);
        for (int k : pick(m)) {
            TChessboard& reply = ChildOnNextRecord(child);
            TMove black = replies[k];
            if (MakeBlackMove(reply, black, 0) > 0) check(reply);
        }
    }
}

} // namespace

TEST(MateInTwo, AgreesWithAPlainWalkOnPublishedProblemsAndTheirLines) {
    const std::vector<PublishedProblem> problems = ReadPublishedDirectmates();
    ASSERT_FALSE(problems.empty());
    int positions = 0, mates = 0;
    for (const PublishedProblem& problem : problems) {
        if (problem.moves < 2 || problem.moves > 3) continue;
        TSearchFixture f;
        TChessboard& root = f.SetRoot(problem.fen, 7);
        // The root itself, and every position two plies in along the first
        // replies to each try (White to move with five plies left).
        auto check = [&](TChessboard& node) {
            const bool expected = PlainMateInTwo(node);
            EXPECT_EQ(IsMateInTwoByReplies(node) != 0, expected) << problem.id << " " << problem.fen;
            ++positions;
            mates += expected ? 1 : 0;
        };
        WalkTwoPliesIn(root, check, [](int m) {
            std::vector<int> first;
            for (int k = 0; k < m && k < 3; ++k) first.push_back(k);
            return first;
        });
    }
    // Both answers came up often.
    EXPECT_GT(positions, 3000);
    EXPECT_GT(mates, 300);
    EXPECT_GT(positions - mates, 300);
}

// Longer problems hold more black men, so their tries are refuted by many
// different replies: the refutations the search keeps from earlier tries
// change places often and come from many men, and none may be lost or
// played twice on the way.
TEST(MateInTwo, AgreesWithAPlainWalkWhereManyRepliesRefute) {
    int positions = 0, refutedTries = 0;
    for (const PublishedProblem& problem : ReadPublishedDirectmates()) {
        if (problem.moves < 4 || positions > 1500) continue;
        TSearchFixture f;
        TChessboard& root = f.SetRoot(problem.fen, 9);
        auto check = [&](TChessboard& node) {
            EXPECT_EQ(IsMateInTwoByReplies(node) != 0, PlainMateInTwo(node)) << problem.id << " " << problem.fen;
            ++positions;
        };
        WalkTwoPliesIn(root, check, [&](int m) {
            refutedTries += m > 8 ? 1 : 0;
            std::vector<int> last;
            for (int k = m - 1; k >= 0 && k >= m - 2; --k) last.push_back(k);
            return last;
        });
    }
    EXPECT_GT(positions, 1000);
    EXPECT_GT(refutedTries, 300);
}

TEST(MateInTwo, PublishedTwoMoversAreMatesInTwo) {
    int count = 0;
    for (const PublishedProblem& problem : ReadPublishedDirectmates()) {
        if (problem.moves != 2) continue;
        TSearchFixture f;
        TChessboard& root = f.SetRoot(problem.fen, 3);
        EXPECT_EQ(FindMateInTwoCached(root), 1) << problem.id;
        ++count;
    }
    EXPECT_GT(count, 30);
}

} // namespace chess_predicates_mates_mate_in_two_test
