#include "search/analysers/candidate/analyser_predicates.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "problems/problem.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace search_analysers_candidate_analyser_predicates_test {

namespace {

TEST(ShortMateWithoutRepetition, PublishedTwoAndThreeMovers) {
    const std::vector<PublishedProblem> problems = ReadPublishedDirectmates();
    int twos = 0, threes = 0;
    for (const PublishedProblem& p : problems) {
        if (p.moves > 3 || (p.moves == 3 && !p.shortest) || (p.moves == 2 && twos >= 6) || (p.moves == 3 && threes >= 3))
            continue;
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 2 * p.moves - 1);
        EXPECT_FALSE(FindShortMateWithoutRepetition(root, 0)) << p.id;
        if (p.moves == 2) {
            // Only safe checks are tried: a two-mover is found only when one
            // of its keys gives check.
            bool checkingKey = false;
            for (const std::string& key : SplitUciList(p.keys)) {
                TChessboard& child = ChildOnNextRecord(root);
                TMove move = MoveFromUci(key);
                checkingKey |= MakeWhiteMove(child, move) && child.m_chBlackCheck != -1;
            }
            if (!checkingKey) EXPECT_FALSE(FindShortMateWithoutRepetition(root, 2)) << p.id;
            ++twos;
        } else if (p.moves == 3) {
            root.m_nPlies = root.m_nRootPlies = 3;
            EXPECT_FALSE(FindShortMateWithoutRepetition(root, 2)) << p.id;
            ++threes;
        }
    }
    EXPECT_GT(twos, 0);
    EXPECT_GT(threes, 0);
}

TEST(CheckKeepsSquareControlled, EvasionsKeepTheKeySquareCovered) {
    TStandaloneBoard b;
    // Ra1-a8+: the king steps to d7, e7 or f7 and the rook still covers b8.
    SetRootFromFEN(b, "4k3/8/8/8/8/8/8/R6K w - - 0 1", 9);
    EXPECT_TRUE(DoesCheckKeepSquareControlled(b, Sq("b8"), Mv("a1", "a8")));
    // A key square the check does not cover.
    EXPECT_FALSE(DoesCheckKeepSquareControlled(b, Sq("b7"), Mv("a1", "a8")));
    // The only evasion takes the undefended checker.
    SetRootFromFEN(b, "k7/8/8/8/8/8/8/1Q5K w - - 0 1", 9);
    EXPECT_FALSE(DoesCheckKeepSquareControlled(b, Sq("b8"), Mv("b1", "b7")));
    // A key square next to the king's flights stays covered by the rook.
    SetRootFromFEN(b, "4k3/8/8/8/8/8/8/R6K w - - 0 1", 9);
    EXPECT_TRUE(DoesCheckKeepSquareControlled(b, Sq("d8"), Mv("a1", "a8")));
    // A black bishop covering the key square after the king's step spoils it.
    SetRootFromFEN(b, "4k3/8/5b2/8/8/8/8/R6K w - - 0 1", 9);
    EXPECT_FALSE(DoesCheckKeepSquareControlled(b, Sq("d8"), Mv("a1", "a8")));
}

TEST(UsefulBlackPieceMove, PieceWithoutMovesAndCheckingMoves) {
    TStandaloneBoard b;
    // The a8 bishop behind its own b7 pawn has no move at all.
    SetRootFromFEN(b, "b6k/1p6/8/8/8/8/8/K7 b - - 0 1", 10);
    EXPECT_FALSE(HasUsefulBlackPieceMove(b, Sq("a8")));
    // A free rook has quiet moves that matter.
    SetRootFromFEN(b, "7k/8/8/8/8/8/6r1/K7 b - - 0 1", 10);
    EXPECT_TRUE(HasUsefulBlackPieceMove(b, Sq("g2")));
    // The knight's only move Nc7+ checks: harmless, though nothing can take it on c7.
    SetRootFromFEN(b, "n6k/8/1p6/3K4/8/8/P7/8 b - - 0 1", 10);
    EXPECT_FALSE(HasUsefulBlackPieceMove(b, Sq("a8")));
    // White to move passes first.
    SetRootFromFEN(b, "7k/8/8/3r4/8/8/8/K7 w - - 0 1", 9);
    EXPECT_TRUE(HasUsefulBlackPieceMoveAfterWhite(b, Sq("d5")));
}

} // namespace

}  // namespace search_analysers_candidate_analyser_predicates_test
