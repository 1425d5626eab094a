// The first-move lists of the forced-mate roots: the mode's own list with the
// single-defence threats and the chosen first move put in before its closing
// steps, the chosen move admitted only by its threat test.
#include <gtest/gtest.h>

#include "chess/predicates/checks/white_checking_play.h"
#include "forcedmate/level/first_moves.h"
#include "search/forced_mate_lists/mode_lists.h"
#include "support/search_fixture.h"

namespace forcedmate_level_first_moves_test {

namespace {

int CountOf(const TMove* list, int count, const TMove& move) {
    int n = 0;
    for (int i = 0; i < count; ++i)
        n += IsSameMove(list[i], move) ? 1 : 0;
    return n;
}

TEST(FirstMoveAdmission, OnlyAThreatAfterABlackPassAdmitsTheChosenMove) {
    struct Case {
        const char* fen;
        const char* chosen;
        bool admitted;
    } cases[] = {
        // A quiet rook move after which a black pass allows Rh8#.
        {"k7/8/1K6/8/8/8/8/6R1 w - - 0 1", "g1h1", true},
        // A check (here even a mate) is never admitted by the threat test.
        {"k7/8/1K6/8/8/8/8/7R w - - 0 1", "h1h8", false},
        // The king steps from three king steps to two: a mate in two after a
        // black pass is threat enough ...
        {"k7/8/8/3K4/8/8/8/7R w - - 0 1", "d5c6", true},
        // ... for no other man: the same position reached by a rook move.
        {"k7/8/2K5/8/8/8/8/6R1 w - - 0 1", "g1h1", false},
        // An illegal move is not listed.
        {"k7/8/1K6/8/8/8/8/6R1 w - - 0 1", "g1a7", false},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        f.SetRoot(c.fen, 9);
        TMove list[256];
        const TChessboard before = *f.root;
        const uint8_t count = AdmitChosenFirstMove(*f.root, 0, list, MoveFromUci(c.chosen));
        EXPECT_EQ(count, c.admitted ? 1 : 0) << c.fen << " " << c.chosen;
        EXPECT_EQ(0, std::memcmp(before.m_aBoard, f.root->m_aBoard, 64));
    }
}

TEST(FirstMoveLists, AListedChosenMoveStaysWhereItsStepPutItOnce) {
    TSearchFixture f;
    f.SetRoot("k7/8/1K6/8/8/8/8/7R w - - 0 1", 9);
    TMove checks[256];
    const uint8_t n = GenerateLegalWhiteMovesFiltered(*f.root, checks);
    ASSERT_GT(n, 0);
    for (uint8_t i = 0; i < n; ++i) {
        TMove list[256];
        const uint8_t count = GetFirstMovesFFM<0, true>(*f.root, list, &checks[i], 0);
        ASSERT_GE(count, n);
        EXPECT_TRUE(IsSameMove(list[i], checks[i]));
        EXPECT_EQ(CountOf(list, count, checks[i]), 1);
    }
}

TEST(FirstMoveLists, EachMemberIsItsModesListWithTheInsertedSteps) {
    // Without White queens, pawns or threats of the inserted kind the
    // inserted steps can only add the chosen move.
    TSearchFixture f;
    f.SetRoot("k7/8/8/3K4/8/8/8/7R w - - 0 1", 9);
    const TMove approach = MoveFromUci("d5c6");
    TMove own[256], first[256];
    const uint8_t n = GenerateFFMModeMoves<3, false>(*f.root, own, 0);
    const uint8_t count = GetFirstMovesFFM<3, false>(*f.root, first, &approach, 0);
    ASSERT_GE(count, n);
    for (uint8_t i = 0; i < n; ++i)
        EXPECT_TRUE(IsSameMove(own[i], first[i])) << i;
    EXPECT_EQ(CountOf(first, count, approach), 1);
}

TEST(SingleDefence, TwoSurvivingRepliesOrNoneAreNoSingleDefence) {
    TSearchFixture f;
    // Black to move after White's move; every reply is mated at once.
    f.SetRoot("k7/8/1K6/8/8/8/8/7R b - - 0 1", 8);
    TMove defence{};
    EXPECT_FALSE(HasSingleDefence(*f.root, defence));
    // A free black king far from White's men has many defences.
    f.SetRoot("8/8/8/3k4/8/8/8/K6R b - - 0 1", 8);
    EXPECT_FALSE(HasSingleDefence(*f.root, defence));
}

} // namespace

}  // namespace forcedmate_level_first_moves_test
