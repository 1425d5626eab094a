#include "search/heuristics/branches/last_branches.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_heuristics_branches_last_branches_test {

namespace {

using Branch = TBranchVerdict (*)(TChessboard&, TMove*, bool&);

TBranchVerdict RunBranch(Branch branch, TChessboard& node) {
    bool undecided = false;
    const TBranchVerdict verdict = branch(node, nullptr, undecided);
    EXPECT_FALSE(undecided);
    return verdict;
}

// A line of hand-played moves from a root with Black to move.
struct Line {
    TStandaloneBoard root;
    TChessboard* node;
    Line(const char* fen, int plies) : node(&root) { SetRootFromFEN(root, fen, plies); }
    Line& Black(const char* from, const char* to, int promo = 0) {
        MadeMove made = PlayBlack(*node, Mv(from, to, promo));
        EXPECT_GT(made.result, 0) << from << to;
        node = made.node;
        return *this;
    }
    Line& White(const char* from, const char* to) {
        MadeMove made = PlayWhite(*node, Mv(from, to));
        EXPECT_GT(made.result, 0) << from << to;
        node = made.node;
        return *this;
    }
    TSearchData& Data() { return *root.m_pSearchData; }
};

TEST(LastBranches, BlackPawnNextToTheKing) {
    EXPECT_TRUE(HasBlackPawnNextToBlackKing(BoardWithPieces("Kh1 ka8 pb7")));
    EXPECT_FALSE(HasBlackPawnNextToBlackKing(BoardWithPieces("Kh1 ka8 pc6 Pb7 nb8")));
}

TEST(LastBranches, ReductionNeedsLongLinesAndNoPawnBesideTheKing) {
    TStandaloneBoard shortLine;
    SetRootFromFEN(shortLine, "k7/8/8/8/8/8/8/1R4K1 w - - 0 1", 17);
    EXPECT_EQ(RunBranch(&RunGlobalRegisterReductionBranch, shortLine), TBranchVerdict::HandOn);
    // Without a loaded register of the ending nothing is cut, and the node is
    // as it was.
    TStandaloneBoard longLine;
    SetRootFromFEN(longLine, "k7/p7/8/8/8/8/8/1R4K1 w - - 0 1", 19);
    const TChessboard before = longLine;
    EXPECT_EQ(RunBranch(&RunGlobalRegisterReductionBranch, longLine), TBranchVerdict::HandOn);
    EXPECT_EQ(0, std::memcmp(&before, static_cast<TChessboard*>(&longLine), sizeof(TChessboard)));
}

TEST(LastBranches, SeaSnakeQueenOnAnUnguardedSquare) {
    // Qb2 cannot stop Re8 mate: accepted. Qc4 can (Qg8): cut.
    Line mated("7k/6pp/8/8/8/8/q7/4R1K1 b - - 0 1", 8);
    mated.Black("a2", "b2");
    EXPECT_EQ(RunBranch(&RunSeaSnakeQueenBranch, *mated.node), TBranchVerdict::Accept);
    Line free("7k/6pp/8/8/8/8/q7/4R1K1 b - - 0 1", 8);
    free.Black("a2", "c4");
    EXPECT_EQ(RunBranch(&RunSeaSnakeQueenBranch, *free.node), TBranchVerdict::Cut);
    // A queen on a square White attacks is passed on.
    Line guarded("7k/6pp/8/8/8/8/q7/4R1K1 b - - 0 1", 8);
    guarded.Black("a2", "a1");
    EXPECT_EQ(RunBranch(&RunSeaSnakeQueenBranch, *guarded.node), TBranchVerdict::HandOn);
    // During a quicker-mate search every position is accepted, before the
    // material cut-offs could prove anything.
    TStandaloneBoard lone;
    SetRootFromFEN(lone, "k7/8/8/8/8/8/8/1R5K w - - 0 1", 7);
    lone.m_nHeuristics = SH_SEASNAKE;
    EXPECT_EQ(TestSpecialHeuristics(lone, nullptr), SHTEST_MATEIMPOSSIBLE);
    lone.m_pSearchData->m_nQuickerMateNesting = 1;
    EXPECT_EQ(TestSpecialHeuristics(lone, nullptr), SHTEST_PASSED);
    lone.m_pSearchData->m_nQuickerMateNesting = 0;
    lone.m_pSearchData->m_nShortMateNesting = 1;
    EXPECT_EQ(TestSpecialHeuristics(lone, nullptr), SHTEST_PASSED);
    lone.m_pSearchData->m_nShortMateNesting = 0;
}

TEST(LastBranches, SweepingRookBishopOffItsDiagonals) {
    // Bc8-a6, then a6-b5 leaves both diagonals of c8.
    Line escaped("2b4k/6pp/8/8/8/8/8/4R1K1 b - - 0 1", 8);
    escaped.Black("c8", "a6").White("g1", "h1").Black("a6", "b5");
    EXPECT_EQ(RunBranch(&RunSweepingWhiteRookBranch, *escaped.node), TBranchVerdict::Cut);
    // With the rook on a1, Ra8+ Be8 Rxe8 mates: accepted.
    Line mated("2b4k/6pp/8/8/8/8/8/R5K1 b - - 0 1", 8);
    mated.Black("c8", "a6").White("g1", "h1").Black("a6", "b5");
    EXPECT_EQ(RunBranch(&RunSweepingWhiteRookBranch, *mated.node), TBranchVerdict::Accept);
    // Back on a diagonal of c8: passed on.
    Line back("2b4k/6pp/8/8/8/8/8/4R1K1 b - - 0 1", 8);
    back.Black("c8", "a6").White("g1", "h1").Black("a6", "b7");
    EXPECT_EQ(RunBranch(&RunSweepingWhiteRookBranch, *back.node), TBranchVerdict::HandOn);
    // A bishop White can simply take: passed on.
    Line taken("2b4k/6pp/8/8/8/8/8/1R4K1 b - - 0 1", 8);
    taken.Black("c8", "a6").White("g1", "h1").Black("a6", "b5");
    EXPECT_EQ(RunBranch(&RunSweepingWhiteRookBranch, *taken.node), TBranchVerdict::HandOn);
}

TEST(LastBranches, OneColourPlayPromotedPiece) {
    // b2-b1=B, Ke1-e2, Bb1-c2: Rd8+ is no mate (Kg7).
    Line line("7k/7p/8/8/3R4/8/1p6/4K3 b - - 0 1", 8);
    line.Black("b2", "b1", BISHOP).White("e1", "e2").Black("b1", "c2");
    EXPECT_EQ(RunBranch(&RunOneColourPlayBranch, *line.node), TBranchVerdict::HandOn);
    line.node->m_nColorPlay = 1;
    EXPECT_EQ(RunBranch(&RunOneColourPlayBranch, *line.node), TBranchVerdict::Cut);
}

TEST(LastBranches, MainDiagonalNeedsTheStrictEdge) {
    // The tracked bishop b7 leaves for a6, a square White does not attack.
    auto line = [](const char* fen) {
        auto l = std::make_unique<Line>(fen, 8);
        l->Data().m_nMainDiagonalSquare = uint8_t(Sq("b7"));
        l->Black("b7", "a6");
        l->node->m_nHeuristics = SH_KEEPKINGONTHEEDGE | SH_DONTLEAVEMAINDIAGONAL;
        return l;
    };
    // Re8 mates at once: accepted. After Rb8+ Bc8 (or Nc8) there is no mate,
    // at once or by a further check: cut.
    auto mated = line("7k/1b4pp/8/8/8/8/8/4R1K1 b - - 0 1");
    EXPECT_EQ(RunBranch(&RunMainDiagonalBranch, *mated->node), TBranchVerdict::Accept);
    auto blocked = line("7k/1b2n1pp/8/8/8/8/8/1R4K1 b - - 0 1");
    EXPECT_EQ(RunBranch(&RunMainDiagonalBranch, *blocked->node), TBranchVerdict::Cut);
    // Without the strict edge heuristic the branch does nothing.
    blocked->Data().m_bEdgeStrict = 0;
    EXPECT_EQ(RunBranch(&RunMainDiagonalBranch, *blocked->node), TBranchVerdict::HandOn);
    blocked->Data().m_bEdgeStrict = 1;
    blocked->node->m_nHeuristics = SH_DONTLEAVEMAINDIAGONAL;
    EXPECT_EQ(RunBranch(&RunMainDiagonalBranch, *blocked->node), TBranchVerdict::HandOn);
    // A square above 63 names no piece.
    blocked->node->m_nHeuristics = SH_KEEPKINGONTHEEDGE | SH_DONTLEAVEMAINDIAGONAL;
    blocked->Data().m_nMainDiagonalSquare = 200;
    EXPECT_EQ(RunBranch(&RunMainDiagonalBranch, *blocked->node), TBranchVerdict::HandOn);
}

TEST(LastBranches, RootPositionsHaveNoAncestorsToRead) {
    // Every branch that reads the parent or the line is silent at the root,
    // where the last-move record tells nothing.
    TStandaloneBoard root;
    SetRootFromFEN(root, "2b4k/6pp/8/8/8/8/8/4R1K1 w - - 0 1", 7);
    root.m_LastMove = Mv("b1", "c2");
    root.m_nColorPlay = 1;
    root.m_pSearchData->m_nMainDiagonalSquare = uint8_t(Sq("c8"));
    EXPECT_EQ(RunBranch(&RunSweepingWhiteRookBranch, root), TBranchVerdict::HandOn);
    EXPECT_EQ(RunBranch(&RunOneColourPlayBranch, root), TBranchVerdict::HandOn);
    root.m_nHeuristics = SH_SWEEPINGWHITEROOK | SH_ONECOLORPLAYPOSSIBLE | SH_3MOVESTOMATE |
                         SH_DONTLEAVEMAINDIAGONAL | SH_KEEPKINGONTHEEDGE;
    const uint8_t verdict = TestSpecialHeuristics(root, nullptr);
    EXPECT_NE(verdict, SHTEST_DOUBTFUL);
    EXPECT_EQ(root.m_pSearchData->m_nHeuristicsTestNesting, 0);
    root.m_nColorPlay = 0;
}

} // namespace

}  // namespace search_heuristics_branches_last_branches_test
