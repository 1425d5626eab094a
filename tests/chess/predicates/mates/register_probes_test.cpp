// Register look-ups of Black's replies, the pass probes and the root hint.
#include "chess/predicates/mates/register_probes.h"

#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "chess/movegen/make_move_probe.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "problems/problem.h"
#include "solver/root/root_moves.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/recording_prompt.h"
#include "support/register_store.h"

namespace chess_predicates_mates_register_probes_test {

namespace {

constexpr uint64_t kQueenType = 2; // king and queen against the king

TEST(AreAllRepliesMatedInRegisters, RefutationAndReplyless) {
    TStandaloneBoard root;
    // Kxa2 leaves White a knight only: the move-maker answers 255.
    SetRootFromFEN(root, "8/8/8/8/8/1k6/P7/4K1N1 b - - 0 1", 10);
    EXPECT_EQ(AreAllRepliesMatedInRegisters(root, 1), 0);
    // Without that reply nothing is known: undecided.
    SetRootFromFEN(root, "8/8/8/8/8/1k6/7P/4K1N1 b - - 0 1", 10);
    EXPECT_EQ(AreAllRepliesMatedInRegisters(root, 1), 255);
    // No legal reply: mate in check, stalemate otherwise.
    SetRootFromFEN(root, "k7/2K5/8/8/8/8/8/R7 b - - 0 1", 10);
    EXPECT_EQ(AreAllRepliesMatedInRegisters(root, 1), 1);
    SetRootFromFEN(root, "k7/2Q5/8/8/8/8/8/7K b - - 0 1", 10);
    EXPECT_EQ(AreAllRepliesMatedInRegisters(root, 1), 0);
    // With a budget of three plies or more the short mate test proves the replies.
    SetRootFromFEN(root, "7k/5K2/8/8/8/8/8/6R1 b - - 0 1", 10);
    EXPECT_EQ(AreAllRepliesMatedInRegisters(root, 0), 1);   // Kh7 Rh1 mate
    EXPECT_EQ(AreAllRepliesMatedInRegisters(root, 1), 255); // too few plies for the test
}

class RegisterVerdicts : public testing::Test {
  protected:
    // Every position of king and queen against king is stored as `fill`.
    TGlobalRegister* Load(uint8_t fill) {
        TGlobalRegister type(kQueenType);
        WriteBytes(type.GetRegisterFileName(0, false, false),
                   PlainRegisterData(type.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, fill));
        TChessboard board = BoardOfIndex(type, PositionIndexFrom(type, 100));
        TGlobalRegister* reg = GetGlobalRegisterForPosType(board);
        if (reg) GlobalRegisterList().TouchPosType(reg);
        return reg;
    }
    int Uses(TGlobalRegister* reg) { return GlobalRegisterList().GetUsage(reg).m_nUses; }
    TRegisterFolder folder;
    RecordingPrompt prompt; // the loader warns about data that are not generated
};

TEST_F(RegisterVerdicts, GlobalRegisterAnswersEachReply) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/8/8/3k4/8/8/7Q/K7 b - - 0 1", 10);
    root.m_nFlags112 |= F112_GLOBAL_REGISTER;
    TGlobalRegister* reg = Load(255); // not generated: unknown
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(AreAllRepliesMatedInRegisters(root, 1), 255); // never 1
    EXPECT_EQ(Uses(reg), 0);
    ReleaseRegisterPart(reg, true);
    reg = Load(1); // a mate in one ply everywhere
    EXPECT_EQ(AreAllRepliesMatedInRegisters(root, 1), 1);
    EXPECT_EQ(Uses(reg), 0);
    ReleaseRegisterPart(reg, true);
    reg = Load(0); // no mate
    EXPECT_EQ(AreAllRepliesMatedInRegisters(root, 1), 0);
    EXPECT_EQ(Uses(reg), 0);
    // Without the node's flag and outside the defence ordering the register is not asked.
    root.m_nFlags112 &= uint16_t(~F112_GLOBAL_REGISTER);
    EXPECT_EQ(AreAllRepliesMatedInRegisters(root, 1), 255);
}

TEST_F(RegisterVerdicts, LookupMateInRegistersWritesTheFirstProvenMove) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/8/8/3k4/8/8/7Q/K7 w - - 0 1", 11);
    root.m_nFlags112 |= F112_GLOBAL_REGISTER;
    TGlobalRegister* reg = Load(1);
    ASSERT_NE(reg, nullptr);
    TMove out = MakeMove4(9, 9, 9, 9);
    LookupMateInRegisters(&root, out);
    EXPECT_EQ(out.AsU32(), Mv("a1", "a2").AsU32()); // the king's first step, every reply proven
    // Nine root plies: the registers are not asked.
    SetRootFromFEN(root, "8/8/8/3k4/8/8/7Q/K7 w - - 0 1", 9);
    root.m_nFlags112 |= F112_GLOBAL_REGISTER;
    out = MakeMove4(9, 9, 9, 9);
    LookupMateInRegisters(&root, out);
    EXPECT_EQ(out.AsU32(), 0u);
    // A register that proves nothing gives nothing.
    ReleaseRegisterPart(reg, true);
    Load(0);
    SetRootFromFEN(root, "8/8/8/3k4/8/8/7Q/K7 w - - 0 1", 11);
    root.m_nFlags112 |= F112_GLOBAL_REGISTER;
    out = MakeMove4(9, 9, 9, 9);
    LookupMateInRegisters(&root, out);
    EXPECT_EQ(out.AsU32(), 0u);
}

TEST_F(RegisterVerdicts, AHintFromTheFirstSquareProvesAReply) {
    // Every king move of Black leaves White a register mate that starts with
    // the king's step from a1; that hint is a move like any other.
    TChessProblem problem;
    TStandaloneBoard child;
    SetRootFromFEN(child, "8/8/8/3k4/8/8/7Q/K7 b - - 0 1", 10);
    child.m_pProblem = &problem;
    child.m_nFlags112 |= F112_GLOBAL_REGISTER;
    ASSERT_NE(Load(1), nullptr);
    EXPECT_TRUE(QuickKeyMoveTest(&child));
}

TEST(IsMateAfterBlackPassAtAncestor, ReplaysTheLine) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/6K1/8/8/8/R7/8 w - - 0 1", 9);
    MadeMove a = PlayWhite(root, Mv("a2", "a1"));
    MadeMove b = PlayBlack(*a.node, Mv("h8", "g8"));
    MadeMove d = PlayWhite(*b.node, Mv("a1", "a2"));
    ASSERT_EQ(a.result + b.result + d.result, 3);
    const TChessboard recordB = *b.node, recordD = *d.node;
    // Had Black passed after Ra1, Ra8 would mate.
    EXPECT_EQ(IsMateAfterBlackPassAtAncestor(*d.node, *a.node), 1);
    EXPECT_EQ(std::memcmp(&recordB, b.node, sizeof recordB), 0);
    EXPECT_EQ(std::memcmp(&recordD, d.node, sizeof recordD), 0);
    // No pass in check.
    SetRootFromFEN(root, "7k/8/6K1/8/8/8/R7/8 w - - 0 1", 9);
    MadeMove check = PlayWhite(root, Mv("a2", "h2"));
    MadeMove out = PlayBlack(*check.node, Mv("h8", "g8"));
    EXPECT_EQ(IsMateAfterBlackPassAtAncestor(*out.node, *check.node), 0);
}

TEST(CountMovesPassingTest, ChecksAndThreats) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/5K2/8/8/8/8/6R1 w - - 0 1", 9);
    const TMove moves[3] = {Mv("g1", "h1"), Mv("f6", "f7"), Mv("f6", "g7")};
    EXPECT_EQ(CountMovesPassingTest(&root, 3, moves), 2); // a check, a threat, an illegal move
}

TEST(HasSafeBlackPieceMove3, ExposingTheQueenIsNotSafe) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "q6k/1n6/8/8/4B3/8/8/4K3 b - - 0 1", 10);
    EXPECT_FALSE(HasSafeBlackPieceMove3(root, Sq("b7"), false)); // every knight move uncovers a8
    SetRootFromFEN(root, "q6k/1n6/8/8/8/8/8/4K3 b - - 0 1", 10);
    EXPECT_TRUE(HasSafeBlackPieceMove3(root, Sq("b7"), false));
    EXPECT_FALSE(HasSafeBlackPieceMove3(root, Sq("b7"), true)); // nothing to take
}

TEST(IsMateInFourAfterBlackPass, NoPassInCheck) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/6K1/8/8/8/8/R7 b - - 0 1", 10);
    EXPECT_TRUE(IsMateInFourAfterBlackPass(root)); // Ra8 mates after the pass
    SetRootFromFEN(root, "R6k/8/6K1/8/8/8/8/8 b - - 0 1", 10);
    const TChessboard before = root;
    EXPECT_FALSE(IsMateInFourAfterBlackPass(root));
    EXPECT_EQ(std::memcmp(&before, &root, sizeof root), 0);
}

TEST(ApproachObstacles, PathsTowardsTheKingZone) {
    TChessboard b = BoardWithPieces("Ka1 ke8");
    EXPECT_EQ(CountPathObstacles(b, 0, 0, 1, 0), 0); // adjacent squares: nothing between
    b = BoardWithPieces("Ka1 ke8 pe5 pd6 Pe3 pe4 Re2");
    // From e1 to e8: Re2 1, Pe3 held by e4 and unable to take 8, the
    // undefended pawn on e4 1, e5 defended by d6 8.
    EXPECT_EQ(CountPathObstacles(b, 4, 0, 4, 7), 1 + 8 + 1 + 8);
    EXPECT_EQ(CountObstaclesToBlackKingZone(b, 4, 6), 0);             // within two steps
    EXPECT_EQ(CountObstaclesToBlackKingZone(b, 4, 0), 1 + 8 + 1 + 8); // e1 to e6, ends excluded
    EXPECT_FALSE(IsOnOpenApproachToBlackKing(b, 0, 0));               // far on both axes
    EXPECT_TRUE(IsOnOpenApproachToBlackKing(b, 4, 4));                // three steps away
    EXPECT_FALSE(IsOnOpenApproachToBlackKing(b, 4, 0));
    b = BoardWithPieces("Ka1 ke8");
    EXPECT_TRUE(IsOnOpenApproachToBlackKing(b, 4, 0)); // open file
}

} // namespace

}  // namespace chess_predicates_mates_register_probes_test
