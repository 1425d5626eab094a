#include <gtest/gtest.h>

#include "app/solve/played/move_evaluations.h"

namespace app_solve_played_move_evaluations_test {

using namespace solve::played;

TEST(PlayedMoveEvaluationKeys, WhiteCandidates) {
    EXPECT_EQ(WhiteCandidateKey(false, true, false, 0, 0), 1);                  // mates at once
    EXPECT_EQ(WhiteCandidateKey(false, false, false, 0, 0), kEvaluationNoMate); // stalemate
    EXPECT_EQ(WhiteCandidateKey(true, false, true, 3, 0), kEvaluationUnavailable);
    EXPECT_EQ(WhiteCandidateKey(true, false, false, 0, 1), -1); // Black mates in one after it
    EXPECT_EQ(WhiteCandidateKey(true, false, false, 3, 0), 3);  // the move and two more
    EXPECT_EQ(WhiteCandidateKey(true, false, false, 0, 0), kEvaluationNoMate);
}

TEST(PlayedMoveEvaluationKeys, BlackCandidates) {
    EXPECT_EQ(BlackCandidateKey(false, false, false, 1), 1); // White mates at once after it
    EXPECT_EQ(BlackCandidateKey(false, true, true, 3), -2);  // Black mates in two, the move counted
    EXPECT_EQ(BlackCandidateKey(true, false, false, 0), kEvaluationUnavailable);
    EXPECT_EQ(BlackCandidateKey(false, true, true, 0), kEvaluationNoMate);
    EXPECT_EQ(BlackCandidateKey(false, true, false, 3), kEvaluationNoMate); // counter-check undecided
}

} // namespace app_solve_played_move_evaluations_test

// ---------------------------------------------------------------- on the board
#include <set>
#include <string>

#include "chess/board/board.h"
#include "globalreg/generator/generator_driver.h"
#include "globalreg/store/register_list.h"
#include "support/answering_prompt.h"
#include "support/register_store.h"
#include "support/search_fixture.h"

namespace app_solve_played_move_evaluations_test {

constexpr uint64_t kQueenTableKey = 2;

std::set<std::string> MovesOfKey(const TEvaluationMap& map, int16_t key) {
    std::set<std::string> moves;
    auto it = map.find(key);
    if (it != map.end())
        for (const TMoveWithText& entry : it->second)
            moves.insert(TSearchFixture::MoveText(entry.m_Move));
    return moves;
}

TEST(PlayedMoveEvaluations, MateAndStalemateNeedNoTable) {
    TRegisterFolder folder;
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", 3);
    TEvaluationMap map;
    EvaluateMovesByGlobalRegister(root, nullptr, map);
    EXPECT_EQ(MovesOfKey(map, 1), (std::set<std::string>{"c1c8"}));
    EXPECT_EQ(MovesOfKey(map, kEvaluationNoMate), (std::set<std::string>{"c1c7", "c1f4"})); // stalemates
    // The texts carry the capture mark of the board.
    ASSERT_FALSE(map[1].empty());
    EXPECT_EQ(map[1][0].m_sText, "Qc1-c8");
    // With one ply left nothing is evaluated.
    TEvaluationMap none;
    EXPECT_FALSE(
        EvaluateMovesByGlobalRegister(fx.SetRoot("k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", 1), nullptr, none));
    EXPECT_TRUE(none.empty());
    UnloadRegisterParts(false);
}

// A table that does not know the position after a reply, with material that
// could mate: the move is not available.
TEST(PlayedMoveEvaluations, UnknownReplyIsNotAvailable) {
    TRegisterFolder folder;
    {
        TGlobalRegister queen(kQueenTableKey);
        WriteBytes(queen.GetRegisterFileName(0, false, false),
                   PlainRegisterData(queen.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, 255));
    }
    TSearchFixture fx;
    TEvaluationMap map;
    EvaluateMovesByGlobalRegister(fx.SetRoot("6k1/8/6K1/8/8/8/8/Q7 w - - 0 1", 5), nullptr, map);
    EXPECT_EQ(MovesOfKey(map, 1), (std::set<std::string>{"a1a8", "a1g7"}));
    // Qa1-a4: after Kg8-f8 no mate in one follows and the table does not know.
    EXPECT_EQ(MovesOfKey(map, kEvaluationUnavailable).count("a1a4"), 1u);
    // Qa1-a2: every reply is met by a mate in one, which needs no table.
    EXPECT_EQ(MovesOfKey(map, 2).count("a1a2"), 1u);
    UnloadRegisterParts(false);
}

// With a real table of king and rook against king, every White move valued
// at k moves is a key of the plain search at 2k - 1 plies and no key at
// 2k - 3; Black's only move allows White's mate at once.
TEST(PlayedMoveEvaluations, RookEndingAgreesWithThePlainSearch) {
    TRegisterFolder folder;
    {
        AnsweringPrompt prompt;
        TSearchFixture run;
        run.SetRoot("4k3/8/8/8/8/8/8/3RK3 w - - 0 1", 3);
        ASSERT_EQ(GenerateGlobalRegister(run.problem, nullptr, 2), 1);
        UnloadRegisterParts(false);
    }
    const char* fen = "6k1/8/6K1/8/8/8/8/R7 w - - 0 1";
    TSearchFixture fx;
    TEvaluationMap map;
    EXPECT_TRUE(EvaluateMovesByGlobalRegister(fx.SetRoot(fen, 7), nullptr, map));
    auto keysAt = [&](uint16_t plies) {
        TSearchFixture plain;
        TChessboard& root = plain.SetRoot(fen, plies);
        root.m_nFlags112 &= uint16_t(~F112_GLOBAL_REGISTER);
        return plain.ProvenKeys();
    };
    const std::set<std::string> keys[3] = {keysAt(1), keysAt(3), keysAt(5)};
    for (int16_t k = 1; k <= 3; ++k)
        for (const std::string& move : MovesOfKey(map, k)) {
            EXPECT_EQ(keys[k - 1].count(move), 1u) << move << " #" << k;
            if (k > 1) EXPECT_EQ(keys[k - 2].count(move), 0u) << move << " #" << k;
        }
    EXPECT_FALSE(MovesOfKey(map, 2).empty());
    TEvaluationMap black;
    EvaluateMovesByGlobalRegister(fx.SetRoot("7k/8/6K1/8/8/8/8/R7 b - - 0 1", 6), nullptr, black);
    EXPECT_EQ(MovesOfKey(black, 1), (std::set<std::string>{"h8g8"}));
    UnloadRegisterParts(false);
}

// Black's chances after White's move come from the same table turned over:
// with only a king White cannot win, and after its one move Kh1-h2 Black
// mates at once (Qg4-g2#, the queen guarded by the king on f3), so the move
// reads as mated in one and the map calls nothing a draw it has not decided.
TEST(PlayedMoveEvaluations, BlacksMateAfterWhitesMoveComesFromTheTurnedTable) {
    TRegisterFolder folder;
    {
        AnsweringPrompt prompt;
        TSearchFixture run;
        run.SetRoot("4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 3);
        ASSERT_EQ(GenerateGlobalRegister(run.problem, nullptr, 2), 1);
        UnloadRegisterParts(false);
    }
    TSearchFixture fx;
    TEvaluationMap map;
    EXPECT_TRUE(EvaluateMovesByGlobalRegister(fx.SetRoot("8/8/8/8/6q1/5k2/8/7K w - - 0 1", 7), nullptr, map));
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(MovesOfKey(map, -1), (std::set<std::string>{"h1h2"}));
    UnloadRegisterParts(false);
}

} // namespace app_solve_played_move_evaluations_test
