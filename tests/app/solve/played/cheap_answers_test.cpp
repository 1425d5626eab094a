#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/solve/played/cheap_answers.h"
#include "chess/board/board.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace app_solve_played_cheap_answers_test {

using namespace solve::played;

std::vector<std::string> ReplyMoves(const TReplyList& list) {
    std::vector<std::string> moves;
    for (const TMoveWithText& entry : list)
        moves.push_back(TSearchFixture::MoveText(entry.m_Move));
    return moves;
}

// Black: Kh8 and a knight that can take White's only rook.
constexpr const char* kKnightTakesRook = "7k/8/6K1/8/8/2n5/8/1R6 b - - 0 1";
// Black: Kg8 beside the unguarded white rook; ...Kf8 is met by Rh8 mate.
constexpr const char* kKingTakesRook = "6k1/7R/5K2/8/8/8/8/8 b - - 0 1";

// horwitz:32 (#5) after its key f5e7: Black's replies are mated in one
// (Kb4), two (Bd5), three (Qe5) and four moves (Qh5).
TChessboard& HorwitzAfterKey(TSearchFixture& f, uint16_t plies) {
    for (const PublishedProblem& problem : ReadPublishedDirectmates())
        if (problem.id == "horwitz:32") {
            TChessboard& root = f.SetRoot(problem.fen, 9);
            TChessboard& after = f.Play(root, problem.keys.substr(0, 4));
            after.m_nPlies = plies;
            return after;
        }
    throw std::runtime_error("horwitz:32 is not in the published problems");
}

// The length of the fast mate looked for grows with the plies left: with 8
// (7 after the reply) mates in one, two and three moves count, with 6 one and
// two, with 4 only the mate in one.
TEST(OnlyReplyPreventingFastMate, TheFastMateTestGrowsWithThePliesLeft) {
    const struct {
        uint16_t plies;
        bool only;
    } cases[] = {{8, true}, {6, false}, {4, false}};
    for (const auto& c : cases) {
        TSearchFixture f;
        TChessboard& node = HorwitzAfterKey(f, c.plies);
        TMove only{};
        EXPECT_EQ(FindOnlyReplyPreventingFastMate(node, only), c.only) << c.plies;
        if (c.only) EXPECT_EQ(TSearchFixture::MoveText(only), "h8h5");
    }
}

TEST(OnlyReplyPreventingFastMate, AReplyAfterWhichWhiteCannotWinCounts) {
    for (uint16_t plies : {2, 4}) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(kKingTakesRook, plies);
        TMove only{};
        ASSERT_TRUE(FindOnlyReplyPreventingFastMate(node, only)) << plies;
        EXPECT_EQ(TSearchFixture::MoveText(only), "g8h7");
    }
    // With two replies that hold, there is no single one.
    TSearchFixture f;
    TChessboard& node =
        f.SetRoot("7k/8/6K1/8/8/8/8/R7 b - - 0 1", 4); // Kg8 and Kh7 both escape a mate in one
    TMove only{};
    EXPECT_FALSE(FindOnlyReplyPreventingFastMate(node, only));
}

TEST(ReplyKnownMated, OnlyTheRegistersProofCounts) {
    TSearchFixture f;
    TChessboard& node = f.SetRoot("7k/5K2/8/8/8/8/8/R7 b - - 0 1", 4); // Kh7 is forced
    EXPECT_FALSE(IsReplyKnownMated(node, MoveFromUci("h8h7")));
    f.problem.m_TempRegister.Add(3, f.Play(node, "h8h7"), true);
    EXPECT_TRUE(IsReplyKnownMated(node, MoveFromUci("h8h7")));
    EXPECT_FALSE(IsReplyKnownMated(node, MoveFromUci("h8g8"))); // refused: the white king guards g8
}

// dawson:552 (#3, no shorter mate) with its black pawn one square back:
// after ...b4 the published position stands, White mating in exactly three
// moves; ...Kg6 is the other reply. The test writes both reply positions into
// the register as mated in `b4` and `g6` plies, with 22 plies left.
struct TwoKnownMates {
    TSearchFixture f;
    TChessboard* node;
    TwoKnownMates(uint16_t b4, uint16_t g6) {
        node = &f.SetRoot("8/8/Q4N2/1p3k2/5P2/4P3/6P1/1K6 b - - 0 1", 22);
        f.problem.m_TempRegister.Add(b4, f.Play(*node, "b5b4"), true);
        f.problem.m_TempRegister.Add(g6, f.Play(*node, "f5g6"), true);
    }
    int8_t Answer(TReplyList& list, bool thorough) {
        return FindDefenceInTemporaryRegister(*node, list, thorough);
    }
};

TEST(DefenceInTemporaryRegister, LengthsTooCloseToTellApartAreUndecided) {
    TReplyList list;
    // 17 and 15: the longest is only one move longer than the next.
    EXPECT_EQ(TwoKnownMates(17, 15).Answer(list, false), kTemporaryRegisterUndecided);
    EXPECT_TRUE(list.empty());
    // 21 and 15: the thorough search gives up as well.
    EXPECT_EQ(TwoKnownMates(21, 15).Answer(list, true), kTemporaryRegisterUndecided);
}

TEST(DefenceInTemporaryRegister, ALongestReplyMatedWithinTheNextLengthIsDropped) {
    TReplyList list;
    // 21 and 15: the normal search looks for a mate within 13 plies after
    // ...b4, finds the published one and drops the reply: nothing is left.
    EXPECT_EQ(TwoKnownMates(21, 15).Answer(list, false), kTemporaryRegisterUndecided);
    // 21 and 3: within 3 plies there is no mate after ...b4; it holds out longest.
    EXPECT_EQ(TwoKnownMates(21, 3).Answer(list, false), 1);
    EXPECT_EQ(ReplyMoves(list), std::vector<std::string>{"b5b4"});
    EXPECT_EQ(list[0].m_sText, "b5-b4");
}

TEST(DefenceInTemporaryRegister, EqualLongestMatesAreListed) {
    TReplyList list;
    EXPECT_EQ(TwoKnownMates(17, 17).Answer(list, false), 1);
    EXPECT_EQ(ReplyMoves(list), (std::vector<std::string>{"b5b4", "f5g6"}));
    EXPECT_EQ(list[1].m_sText, "Kf5-g6");
}

// Black: Ka8 and a pawn on d7 beside which White's e-pawn may stand.
TEST(DefenceInTemporaryRegister, RefutationsAreListedUnlessABoardHidesARight) {
    const struct {
        const char* fen;
        int8_t answer;
    } cases[] = {
        {"k7/3p4/8/8/4P3/8/8/7K b - - 0 1", 0},                           // every reply known not mated
        {"k7/3p4/8/4P3/8/8/8/7K b - - 0 1", kTemporaryRegisterUndecided}, // ...d5 opens e5xd6 en passant
    };
    for (const auto& c : cases) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(c.fen, 4);
        for (const char* reply : {"a8a7", "a8b7", "a8b8", "d7d6", "d7d5"})
            f.problem.m_TempRegister.Add(3, f.Play(node, reply), false);
        TReplyList list;
        EXPECT_EQ(FindDefenceInTemporaryRegister(node, list, false), c.answer) << c.fen;
        if (c.answer == 0) EXPECT_EQ(list.size(), 5u);
    }
}

TEST(DefenceInTemporaryRegister, TwoPliesAreTooFewAndAnUnknownReplyIsUndecided) {
    TSearchFixture f;
    TChessboard& node = f.SetRoot("k7/3p4/8/8/4P3/8/8/7K b - - 0 1", 2);
    TReplyList list;
    EXPECT_EQ(FindDefenceInTemporaryRegister(node, list, false), kTemporaryRegisterUndecided);
    TChessboard& deeper = f.SetRoot("k7/3p4/8/8/4P3/8/8/7K b - - 0 1", 4);
    EXPECT_EQ(FindDefenceInTemporaryRegister(deeper, list, false), kTemporaryRegisterUndecided);
}

TEST(DefenceInGlobalRegister, ManyMenWithoutTheSingleQueenPatternHaveNoAnswer) {
    TSearchFixture f;
    TChessboard& node = f.SetRoot("k7/pp6/8/8/8/8/PPP5/K6R b - - 0 1", 4); // 8 men
    TReplyList list;
    EXPECT_EQ(FindDefenceInGlobalRegister(node, list, false), kGlobalRegisterNoAnswer);
    EXPECT_TRUE(list.empty());
}

TEST(DefenceInGlobalRegister, AReplyAfterWhichWhiteCannotWinRefutes) {
    for (bool thorough : {false, true}) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(kKnightTakesRook, 4);
        TReplyList list;
        EXPECT_EQ(FindDefenceInGlobalRegister(node, list, thorough), 0);
        EXPECT_EQ(ReplyMoves(list), std::vector<std::string>{"c3b1"});
        EXPECT_EQ(list[0].m_sText, "Nc3:b1");
    }
    // Without any legal reply there is nothing to answer.
    TSearchFixture f;
    TChessboard& mated = f.SetRoot("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 2);
    TReplyList list;
    EXPECT_EQ(FindDefenceInGlobalRegister(mated, list, false), kGlobalRegisterNoAnswer);
}

} // namespace app_solve_played_cheap_answers_test
