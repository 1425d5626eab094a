// The pass helpers: what White threatens after a black pass, the white pass
// on a prepared record, and whether Black still has a harmless piece move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "chess/board/search_data.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "support/node_checks.h"

namespace chess_predicates_forcing_pass_helpers_test {

namespace {

constexpr const char* kTwoMoverBlackToMove = "2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 b - - 0 1";

// Fills a record with a marker byte; Untouched tells whether it is still there.
void Mark(TChessboard* record) {
    std::memset(static_cast<void*>(record), 0x5A, sizeof *record);
}
bool Untouched(const TChessboard* record) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(record);
    return std::all_of(bytes, bytes + sizeof *record, [](uint8_t v) { return v == 0x5A; });
}

TEST(PassHelpers, ThreatsAfterABlackPass) {
    TStandaloneBoard root;
    SetRootFromFEN(root, kTwoMoverBlackToMove, 12);
    const TChessboard before = root;
    EXPECT_FALSE(PassAndTestMateInOne(root));
    EXPECT_FALSE(PassAndTestMateInOneIfStuck(root));
    EXPECT_TRUE(PassAndTestMateInTwo(root));
    EXPECT_EQ(std::memcmp(&before, &root, sizeof root), 0);
    // With more than three plies after the pass the mate in two is asked of a
    // three-ply record whose parent is the node.
    const TChessboard* child = NextStackRecord(root);
    const TChessboard* grandchild = NextStackRecord(*child);
    EXPECT_EQ(child->m_nPlies, 11);
    EXPECT_EQ(grandchild->m_nPlies, 3);
    EXPECT_EQ(grandchild->m_pPrev, &root);
    // Two plies: one after the pass, so only a mate in one counts.
    SetRootFromFEN(root, kTwoMoverBlackToMove, 2);
    EXPECT_FALSE(PassAndTestMateInTwo(root));
    SetRootFromFEN(root, kTwoMoverBlackToMove, 4);
    EXPECT_TRUE(PassAndTestMateInTwo(root));
    // A mate in one after the pass.
    SetRootFromFEN(root, "7k/8/6K1/8/8/8/8/R7 b - - 0 1", 4);
    EXPECT_TRUE(PassAndTestMateInOne(root));
    EXPECT_TRUE(PassAndTestMateInOneIfStuck(root));
    EXPECT_TRUE(PassAndTestMateInTwo(root));
}

TEST(PassHelpers, NoPassOutOfCheck) {
    // Black is in check from the rook: it cannot pass. A second white move
    // would mate (Ra8), but that is no threat after a pass that cannot be made.
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/6K1/8/8/8/8/7R b - - 0 1", 4);
    ASSERT_NE(root.m_chBlackCheck, -1);
    Mark(NextStackRecord(root));
    EXPECT_FALSE(PassAndTestMateInOneIfStuck(root));
    EXPECT_FALSE(PassAndTestMateInTwo(root));
    EXPECT_FALSE(PassAndTestMateInOne(root));
    EXPECT_TRUE(Untouched(NextStackRecord(root)));
    NextStackRecord(root)->m_pSearchData = root.m_pSearchData;
    // A node with no ply left has no pass.
    SetRootFromFEN(root, "7k/8/6K1/8/8/8/8/R7 b - - 0 1", 0);
    EXPECT_FALSE(PassAndTestMateInOne(root));
}

TEST(PassHelpers, WhitePassOnAPreparedRecord) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/8/8/8/8/r7/K7 w - - 0 1", 5); // White in check
    TChessboard& record = ChildOnNextRecord(root);
    const TChessboard before = record;
    EXPECT_FALSE(PlayWhitePass(record));
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);
    SetRootFromFEN(root, "k7/8/8/8/8/8/1r6/K7 w - - 0 1", 5);
    TChessboard& free = ChildOnNextRecord(root);
    ASSERT_TRUE(PlayWhitePass(free));
    EXPECT_EQ(free.m_nPlies, 4);
    EXPECT_EQ(free.m_LastMove.from, free.m_LastMove.to);
    EXPECT_EQ(free.m_LastMove.from, root.WhiteKingSquare());
}

TEST(PassHelpers, HarmlessBlackPieceMoves) {
    TStandaloneBoard root;
    // White in check from the knight on a5, which is pinned on the a-file; the
    // black king has no square. After White's pass the checker counts: it
    // could take the king.
    SetRootFromFEN(root, "k7/2Q5/8/n7/2K5/8/8/R7 w - - 0 1", 7);
    ASSERT_EQ(root.m_chWhiteCheck, 32);
    EXPECT_TRUE(HasBlackPieceMove(root));
    // Without the check nothing of Black moves.
    SetRootFromFEN(root, "k7/2Q5/8/n7/8/3K4/8/R7 w - - 0 1", 7);
    EXPECT_FALSE(HasBlackPieceMove(root));
    // Black to move: Kh7 is the only move and Rh1 then mates.
    SetRootFromFEN(root, "7k/5K2/8/8/8/8/8/R7 b - - 0 1", 6);
    EXPECT_FALSE(HasBlackPieceMove(root));
    SetRootFromFEN(root, "7k/5K2/8/8/8/8/8/8 b - - 0 1", 6);
    EXPECT_TRUE(HasBlackPieceMove(root));
}

} // namespace

}  // namespace chess_predicates_forcing_pass_helpers_test
