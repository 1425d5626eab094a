#include <gtest/gtest.h>

#include "app/solve/played/move_evaluations.h"

namespace app_solve_played_move_evaluations_test {

using namespace solve::played;

TEST(PlayedMoveEvaluationKeys, WhiteCandidates) {
    EXPECT_EQ(WhiteCandidateKey(false, true, false, 0, 0), 1);                   // mates at once
    EXPECT_EQ(WhiteCandidateKey(false, false, false, 0, 0), kEvaluationNoMate);  // stalemate
    EXPECT_EQ(WhiteCandidateKey(true, false, true, 3, 0), kEvaluationUnavailable);
    EXPECT_EQ(WhiteCandidateKey(true, false, false, 0, 1), -1);  // Black mates in one after it
    EXPECT_EQ(WhiteCandidateKey(true, false, false, 3, 0), 3);   // the move and two more
    EXPECT_EQ(WhiteCandidateKey(true, false, false, 0, 0), kEvaluationNoMate);
}

TEST(PlayedMoveEvaluationKeys, BlackCandidates) {
    EXPECT_EQ(BlackCandidateKey(false, false, false, 1), 1);  // White mates at once after it
    EXPECT_EQ(BlackCandidateKey(false, true, true, 3), -2);   // Black mates in two, the move counted
    EXPECT_EQ(BlackCandidateKey(true, false, false, 0), kEvaluationUnavailable);
    EXPECT_EQ(BlackCandidateKey(false, true, true, 0), kEvaluationNoMate);
    EXPECT_EQ(BlackCandidateKey(false, true, false, 3), kEvaluationNoMate);  // counter-check undecided
}

}  // namespace app_solve_played_move_evaluations_test
