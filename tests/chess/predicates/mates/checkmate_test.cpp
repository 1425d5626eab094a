// The verdict of the material alone.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "chess/predicates/mates/checkmate.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "support/node_checks.h"

namespace chess_predicates_mates_checkmate_test {

namespace {

struct VerdictCase {
    const char* name;
    const char* fen;
    int plies;
    int verdict;
};

TEST(QuickMaterialVerdict, ByTheMaterialLeft) {
    const VerdictCase cases[] = {
        {"bare white king", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 9, 0},
        {"king and bishop", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", 9, 0},
        {"king and knight", "4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", 9, 0},
        {"king and queen", "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 9, 255},
        {"king and pawn", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 9, 255},
        {"two knights, mate in one", "k7/3N4/1K2N3/8/8/8/8/8 w - - 0 1", 9, 1},
        {"two knights, no mate in one", "4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1", 9, 0},
        {"knight against pawn", "4k3/p7/8/8/8/8/8/1N2K3 w - - 0 1", 9, 255},
        {"bishop against queen", "4k3/q7/8/8/8/8/8/2B1K3 w - - 0 1", 9, 0},
        {"bishop against pawn, mate in one", "k7/p1K5/8/8/8/8/4B3/8 w - - 0 1", 9, 1},
        {"bishop against pawn, no mate in one", "8/8/3k4/8/8/8/p7/2B1K3 w - - 0 1", 9, 0},
        {"knight against two rooks, king inside", "8/8/3k4/8/8/8/r6r/1N2K3 w - - 0 1", 9, 0},
        {"rook against two men", "8/8/3k4/8/8/8/r6r/1R2K3 w - - 0 1", 9, 255},
        {"bishop against pawn and knight", "8/8/3k4/8/8/8/p6n/2B1K3 w - - 0 1", 9, 255},
        {"two knights against a rook, two plies", "k7/3N4/1K2N3/8/8/8/7r/8 w - - 0 1", 3, 1},
        {"three men", "4k3/8/8/8/8/8/8/1NNBK3 w - - 0 1", 9, 255},
        {"two knights against rooks", "4k3/8/8/8/8/8/r6r/1NN1K3 w - - 0 1", 9, 0},
        {"two knights against a pawn", "4k3/p7/8/8/8/8/r6r/1NN1K3 w - - 0 1", 9, 255},
    };
    for (const VerdictCase& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, c.plies);
        const TChessboard before = root;
        EXPECT_EQ(QuickMaterialVerdict(root), c.verdict) << c.name;
        EXPECT_EQ(std::memcmp(&before, &root, sizeof root), 0) << c.name;
    }
}

// With more plies left the short test runs on a copy in the next stack
// record that has three plies and the node's own parent.
TEST(QuickMaterialVerdict, BishopAgainstRookAndPawnAtNinePlies) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/p1K5/8/8/8/8/4B2r/8 w - - 0 1", 9);
    const TChessboard before = root;
    EXPECT_EQ(QuickMaterialVerdict(root), 1); // Bf3 mates
    EXPECT_EQ(std::memcmp(&before, &root, sizeof root), 0);
    const TChessboard& copy = *NextStackRecord(root);
    EXPECT_EQ(copy.m_nPlies, 3);
    EXPECT_EQ(copy.m_pPrev, root.m_pPrev);
    EXPECT_EQ(std::memcmp(copy.m_aBoard, root.m_aBoard, 64), 0);

    // A mate in three is longer than the test looks.
    SetRootFromFEN(root, "8/8/3k4/8/8/8/p6r/2B1K3 w - - 0 1", 9);
    EXPECT_EQ(QuickMaterialVerdict(root), 0);
    EXPECT_EQ(NextStackRecord(root)->m_nPlies, 3);
}

// With no ply left nothing can mate, and no move is tried.
TEST(QuickMaterialVerdict, NoPlyLeft) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/3N4/1K2N3/8/8/8/8/8 w - - 0 1", 0);
    EXPECT_EQ(QuickMaterialVerdict(root), 0);
    SetRootFromFEN(root, "k7/p1K5/8/8/8/8/4B2r/8 w - - 0 1", 0);
    EXPECT_EQ(QuickMaterialVerdict(root), 0);
}

TEST(IsMateInTwoByReplies, AnswersWithoutTheRegister) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/5K2/8/8/8/8/6R1 w - - 0 1", 3); // 1.Kf7 Kh7 2.Rh1
    EXPECT_EQ(IsMateInTwoByReplies(root), 1);
    SetRootFromFEN(root, "7k/8/8/5K2/8/8/8/6R1 w - - 0 1", 3);
    EXPECT_EQ(IsMateInTwoByReplies(root), 0);
    SetRootFromFEN(root, "7k/8/5K2/8/8/8/8/6R1 w - - 0 1", 1); // fewer plies: still two moves
    EXPECT_EQ(IsMateInTwoByReplies(root), 1);
}

} // namespace

}  // namespace chess_predicates_mates_checkmate_test
