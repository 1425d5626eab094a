#include "search/heuristics/branches/three_moves_to_mate.h"

#include <gtest/gtest.h>
#include "support/reference_attacks.h"
#include <random>
#include <algorithm>

#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"
#include "search/findmate/quicker_mate_impl.h"

namespace search_heuristics_branches_three_moves_to_mate_test {

namespace {

// The pawn box is read from the board as bits: it must agree with a walk over
// its squares on random positions.
TEST(ThreeMovesToMate, PawnBoxAgreesWithAWalkOnRandomPositions) {
    std::mt19937 rng(20261227);
    int counted = 0;
    for (int n = 0; n < 600; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 1 + n % 15, n % 8);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
        const int expected = CountWhitePawnsInWindow(squares, kf, kr, 3, 3);
        ASSERT_EQ(CountWhitePawnsInBlackKingBox(b), expected) << n;
        counted += expected;
    }
    EXPECT_GT(counted, 300);
}


TBranchVerdict RunBranch(TChessboard& node) {
    bool undecided = false;
    const TBranchVerdict verdict = RunThreeMovesToMateBranch(node, nullptr, undecided);
    EXPECT_FALSE(undecided);
    return verdict;
}

// The position after Black's h7-h6, with 5 plies (three White moves) left;
// the black king b6 keeps all eight flights before and after the move.
struct AfterPawnMove {
    TStandaloneBoard root;
    TChessboard* node;
    explicit AfterPawnMove(const char* fen) {
        SetRootFromFEN(root, fen, 6);
        node = PlayBlack(root, Mv("h7", "h6")).node;
    }
};

TEST(ThreeMovesToMate, FreeKingOneStepFromTheEdgeAtThreeMoves) {
    // One rook: the king's 8 flights now and 8 before cut the line.
    AfterPawnMove rook("8/7p/1k6/4K3/8/8/8/7R b - - 0 1");
    ASSERT_EQ(rook.node->m_nPlies, 5);
    EXPECT_EQ(RunBranch(*rook.node), TBranchVerdict::Cut);
    rook.node->m_nHeuristics = SH_3MOVESTOMATE;
    EXPECT_EQ(TestSpecialHeuristics(*rook.node, nullptr), SHTEST_DOUBTFUL);
    EXPECT_EQ(rook.root.m_pSearchData->m_nHeuristicsTestNesting, 0);
    // A queen in the rook's place is not cut one step from the edge.
    AfterPawnMove queen("8/7p/1k6/4K3/8/7Q/8/8 b - - 0 1");
    EXPECT_EQ(RunBranch(*queen.node), TBranchVerdict::HandOn);
    // Two rooks: the three-moves cut asks for one heavy piece at most.
    AfterPawnMove rooks("8/7p/1k6/4K3/8/8/8/6RR b - - 0 1");
    EXPECT_EQ(RunBranch(*rooks.node), TBranchVerdict::HandOn);
    // A white pawn that could still promote in three moves keeps the line.
    AfterPawnMove pawn("8/7p/1k6/4K1P1/8/8/8/7R b - - 0 1");
    EXPECT_EQ(RunBranch(*pawn.node), TBranchVerdict::HandOn);
    // Without a parent the flights before the move are not known: no cut.
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/8/1k5p/4K3/8/8/8/7R w - - 0 1", 5);
    EXPECT_EQ(RunBranch(root), TBranchVerdict::HandOn);
}

TEST(ThreeMovesToMate, FarKingOnTheEdge) {
    struct Case {
        const char* fen;
        int plies;
        TBranchVerdict verdict;
    };
    const Case cases[] = {
        // Kings seven apart, 4 White moves, a lone rook: cut.
        {"k7/8/8/8/8/8/8/1R4K1 w - - 0 1", 7, TBranchVerdict::Cut},
        // The white king two squares away: no cut.
        {"k7/8/2K5/8/8/8/8/1R6 w - - 0 1", 7, TBranchVerdict::HandOn},
        // A black man within two squares of the king: no cut.
        {"k7/8/2p5/8/8/8/8/1R4K1 w - - 0 1", 7, TBranchVerdict::HandOn},
        // Fifteen plies or more: the branch does nothing.
        {"k7/8/8/8/8/8/8/1R4K1 w - - 0 1", 15, TBranchVerdict::HandOn},
        // Two heavy pieces: nothing either.
        {"k7/8/8/8/8/8/8/1RR3K1 w - - 0 1", 7, TBranchVerdict::HandOn},
        // A white pawn that promotes in time keeps the line.
        {"k7/8/8/8/8/7P/8/1R4K1 w - - 0 1", 7, TBranchVerdict::HandOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, c.plies);
        EXPECT_EQ(RunBranch(node), c.verdict);
    }
}

TEST(ThreeMovesToMate, QuickerMateSearchNearTheRootKeepsTheLine) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "k7/8/8/8/8/8/8/1R4K1 w - - 0 1", 7);
    TChessboard start = node, parent = node;
    start.m_pPrev = &parent;
    parent.m_nRootPlies = 11;
    parent.m_nPlies = 9; // within five plies of the root
    node.m_pSearchData->m_nQuickerMateNesting = 1; // the search runs
    node.m_pSearchData->m_pQuickerMateRoot = &start;
    EXPECT_EQ(RunBranch(node), TBranchVerdict::HandOn);
    parent.m_nPlies = 3; // far below the root, and the kings far apart
    EXPECT_EQ(RunBranch(node), TBranchVerdict::Cut);
    // The search has ended: the node it left behind keeps nothing.
    parent.m_nPlies = 9;
    node.m_pSearchData->m_nQuickerMateNesting = 0;
    EXPECT_EQ(RunBranch(node), TBranchVerdict::Cut);
    node.m_pSearchData->m_pQuickerMateRoot = nullptr;
}

// The node an outer quicker-mate search started at stays in the search data
// after that search ended; a later node must not read it as a running search.
TBranchVerdict g_DuringSearch = TBranchVerdict::Cut;
int8_t BranchDuringTrial(TChessboard* node, bool) {
    g_DuringSearch = RunBranch(*node);
    return 0;
}

TEST(ThreeMovesToMate, FinishedQuickerMateSearchNoLongerKeepsTheLine) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/8/8/8/8/8/1R4K1 w - - 0 1", 7);
    ASSERT_EQ(RunBranch(root), TBranchVerdict::Cut);
    TChessboard& grandchild = f.Play(f.Play(root, "b1c1"), "a8a7");
    ASSERT_EQ(grandchild.m_nPlies, 5);
    EXPECT_FALSE((LookForQuickerMate<1, BranchDuringTrial>(&grandchild)));
    // While it ran, the search near the root with few men kept the line.
    EXPECT_EQ(g_DuringSearch, TBranchVerdict::HandOn);
    ASSERT_EQ(f.data->m_nQuickerMateNesting, 0);
    EXPECT_EQ(RunBranch(root), TBranchVerdict::Cut);
}

TEST(ThreeMovesToMate, RookAndMinorPieceAgainstACentralKing) {
    // One White move left, kings four apart, the black king in the centre.
    TStandaloneBoard bare;
    SetRootFromFEN(bare, "8/8/8/3k4/8/8/8/5BRK w - - 0 1", 1);
    EXPECT_EQ(RunBranch(bare), TBranchVerdict::Cut);
    // Two black men within two squares of the king keep the line.
    TStandaloneBoard guarded;
    SetRootFromFEN(guarded, "8/1p3p2/8/3k4/8/8/8/5BRK w - - 0 1", 1);
    EXPECT_EQ(RunBranch(guarded), TBranchVerdict::HandOn);
}

TEST(ThreeMovesToMatePredicates, BoxesAndRings) {
    TChessboard board = BoardWithPieces("Kh1 ke5 pc3 pe7 nb5 rg7 ph2");
    EXPECT_EQ(CountBlackPiecesWithinTwoOfBlackKing(board), 3); // c3, e7, g7
    // Files b..h, ranks 2..6 around e5.
    TChessboard pawns = BoardWithPieces("Kh1 ke5 Pa4 Pb2 Ph6 Pe7 Pd3");
    EXPECT_EQ(CountWhitePawnsInBlackKingBox(pawns), 3); // b2, h6, d3
    // The rook's rank runs through the lifted king: c5 and g5 are taken.
    TChessboard ring = BoardWithPieces("Kh1 ke5 Ra5");
    EXPECT_EQ(CountFreeSecondRingSquares(ring), 14);
    EXPECT_EQ(ring.m_aBoard[Sq("e5")], BK);
}

} // namespace

}  // namespace search_heuristics_branches_three_moves_to_mate_test
