// A node measured against a target position: the differences that count, the
// pawns that may differ, and the forced line that reaches it.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/notation/move.h"
#include "chess/predicates/forcing/target_position.h"
#include "support/node_checks.h"

namespace chess_predicates_forcing_target_position_test {

namespace {

SquareList23 Squares(std::initializer_list<const char*> names) {
    SquareList23 list{};
    list.Clear();
    for (const char* name : names)
        list.Add(uint8_t(String2Square(name)));
    return list;
}

struct TargetTests : ::testing::Test {
    TStandaloneBoard node, target;
    void Set(const char* nodeFen, const char* targetFen) {
        SetRootFromFEN(node, nodeFen, 15);
        SetRootFromFEN(target, targetFen, 14);
    }
};

TEST_F(TargetTests, DifferencesAndMaterial) {
    Set("4k3/8/8/8/8/8/4P3/R3K2R w - - 0 1", "4k3/8/8/8/8/8/4P3/1R2K1R1 b - - 0 1");
    SquareList23 off{};
    EXPECT_FALSE(CompareWhiteMaterialWithTarget(node, target, Squares({}), off));
    EXPECT_EQ(off.Count(), 2); // a1 and h1
    EXPECT_FALSE(CompareBlackMaterialWithTarget(node, target, Squares({}), off));
    EXPECT_EQ(off.Count(), 0);
    // The target holds a black knight the node lacks.
    SetRootFromFEN(target, "4k3/8/8/8/8/8/4P3/Rn2K2R b - - 0 1", 14);
    EXPECT_TRUE(CompareBlackMaterialWithTarget(node, target, Squares({}), off));
}

TEST_F(TargetTests, PawnsThatMayDiffer) {
    // A white pawn off its square is excused by a pawn that may have moved ahead of it on a neighbouring
    // file.
    Set("4k3/8/8/3p4/8/8/4P3/4K3 w - - 0 1", "4k3/8/8/3p4/8/4P3/8/4K3 b - - 0 1");
    EXPECT_TRUE(IsPawnExcusedForTarget(node, String2Square("e2"), Squares({})));
    EXPECT_TRUE(IsPawnExcusedForTarget(node, String2Square("e2"), Squares({"f6"})));
    EXPECT_FALSE(IsPawnExcusedForTarget(node, String2Square("e2"), Squares({"h6"})));
    EXPECT_FALSE(IsPawnExcusedForTarget(node, String2Square("e2"), Squares({"d1"})));
    // The free black pawn of the list may have advanced on its file.
    Set("4k3/8/8/8/p7/8/8/4K3 w - - 0 1", "4k3/p7/8/8/8/8/8/4K3 b - - 0 1");
    EXPECT_TRUE(MatchesTargetPosition(node, target, Squares({"a7"})));
    EXPECT_FALSE(MatchesTargetPosition(node, target, Squares({"b7"})));
    // Without a list, pawns far from the black king may differ; a piece never.
    Set("7k/8/8/8/8/8/P7/4K3 w - - 0 1", "7k/8/8/8/8/P7/8/4K3 b - - 0 1");
    EXPECT_TRUE(MatchesTargetPosition(node, target, Squares({})));
    Set("7k/8/8/8/8/8/N7/4K3 w - - 0 1", "7k/8/8/8/8/N7/8/4K3 b - - 0 1");
    EXPECT_FALSE(MatchesTargetPosition(node, target, Squares({})));
}

TEST_F(TargetTests, ForcedLineAndScoring) {
    // The move that reaches the target first, a move the move-maker refuses last.
    Set("5r1k/8/8/8/8/8/8/R3K3 w - - 0 1", "5r1k/8/8/8/8/8/R7/4K3 b - - 0 1");
    TMove moves[4] = {Mv("e1", "f2"), Mv("e1", "e2"), Mv("a1", "a2"),
                      Mv("e1", "d2")}; // e1-f2: into the rook's file
    ScoreMovesTowardTarget(node, 4, moves, target, Squares({}));
    EXPECT_EQ(moves[0].AsU32() & 0xFFFFFF, Mv("a1", "a2").AsU32());
    EXPECT_EQ(moves[0].score, 128);
    EXPECT_EQ(moves[3].AsU32() & 0xFFFFFF, Mv("e1", "f2").AsU32());
    EXPECT_EQ(moves[3].score, 127);
    EXPECT_EQ(moves[1].score, 10) << "e1-e2: Black does not attack e2";

    // Black (to move) has one reply, after which the rook reaches a2.
    Set("5B2/5K1k/8/8/8/8/8/R7 w - - 0 1", "5B1k/5K2/8/8/8/8/R7/8 b - - 0 1");
    TChessboard& child = ChildOnNextRecord(node);
    TMove detour = Mv("a1", "a3");
    ASSERT_EQ(MakeWhiteMove(child, detour), 1);
    EXPECT_TRUE(CanForceTargetPosition(child, 2, target, Squares({})));
    // A stalemated Black has no reply: nothing is forced.
    Set("k7/2K5/8/8/8/8/8/1R6 w - - 0 1", "k7/2K5/8/8/8/8/8/1R6 b - - 0 1");
    TChessboard& stalemate = ChildOnNextRecord(node);
    TMove cut = Mv("b1", "b7");
    ASSERT_EQ(MakeWhiteMove(stalemate, cut), 1);
    EXPECT_FALSE(CanForceTargetPosition(stalemate, 2, target, Squares({})));
}

} // namespace

}  // namespace chess_predicates_forcing_target_position_test
