// The White level of the single-queen mate search and the single-queen pass
// at the root: its answers without a queen, at one ply, the keys it collects,
// and a skip order that arrives right after a proven root move.
#include "search/heuristics/mobility/single_queen_root.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/movegen/mate_in_one.h"
#include "globalreg/engine_progress.h"
#include "registers/temporary_register.h"
#include "support/search_fixture.h"

namespace search_heuristics_mobility_single_queen_root_test {

namespace {

// Black: king a8 and a pawn a7 walled in by a6, so Black has king moves
// only; White's king on c6 keeps the black king off the seventh rank.
const char* const kHemmedKing = "k7/p7/P1K5/8/8/8/7Q/8 w - - 0 1";

struct SingleQueenRoot : ::testing::Test {
    TSearchFixture f;
    TChessboard& Root(const std::string& fen, uint16_t plies, uint8_t target = 255) {
        TChessboard& root = f.SetRoot(fen, plies, 1, SH_SINGLEQUEENMATE);
        root.m_nFlags112 &= uint16_t(~0x800);
        TSearchData& sd = *f.data;
        sd.m_aSingleQueenSquares[0] = target;
        sd.m_aSingleQueenSquares[1] = 255;
        sd.m_aSingleQueenSquares[2] = sd.m_aSingleQueenSquares[3] = 0;
        sd.m_nSingleQueenSquare = 0;
        sd.m_bSingleQueenPending = 0;
        sd.m_vKeyMoves.clear();
        f.problem.m_nSolveMode = 2;
        return root;
    }
    std::set<std::string> Keys() const {
        std::set<std::string> keys;
        for (const TMove& m : f.data->m_vKeyMoves)
            keys.insert(TSearchFixture::MoveText(m));
        return keys;
    }
};

TEST_F(SingleQueenRoot, WithoutQueenAndPawnTheNodeIsDoubtful) {
    for (const char* fen : {"k7/8/1K6/8/8/8/8/7R w - - 0 1", "k7/8/1K6/8/8/8/8/5BN1 w - - 0 1"}) {
        for (uint16_t plies : {uint16_t(3), uint16_t(7)}) {
            TChessboard& root = Root(fen, plies);
            EXPECT_EQ(SearchRootMove(&root, 0), -1) << fen << " " << plies;
            // Below the root too (a grandchild of 11 plies' root).
            root.m_nRootPlies = uint16_t(plies + 4);
            EXPECT_EQ(SearchRootMove(&root, 0), -1) << fen << " " << plies;
        }
    }
}

TEST_F(SingleQueenRoot, OnePlyAnswersMateInOneAndCountsTheNode) {
    for (const char* fen : {kHemmedKing, "k7/8/1K6/8/8/8/8/6Q1 w - - 0 1", "7k/8/8/8/8/8/8/K5Q1 w - - 0 1"}) {
        TChessboard& root = Root(fen, 1);
        const uint8_t expected = IsMateInOne(root);
        const uint64_t nodes = f.problem.m_nNodes.load(), nodes2 = f.problem.m_nNodes2.load();
        EXPECT_EQ(SearchRootMove(&root, 0), expected ? 1 : 0) << fen;
        EXPECT_EQ(f.problem.m_nNodes.load(), nodes + 1);
        EXPECT_EQ(f.problem.m_nNodes2.load(), nodes2 + 1);
    }
}

// Black only has king moves here, so the queen search proves exactly the
// queen moves among the keys that the full search proves.
TEST_F(SingleQueenRoot, CollectsTheQueenKeysOfTheFullSearch) {
    Root(kHemmedKing, 3);
    std::set<std::string> expected;
    for (const std::string& k : f.ProvenKeys())
        if (k.rfind("h2", 0) == 0) expected.insert(k);
    ASSERT_GE(expected.size(), 2u);
    TChessboard& root = Root(kHemmedKing, 3);
    EXPECT_EQ(SearchRootMove(&root, 0), 1);
    EXPECT_EQ(Keys(), expected);
    // Stopping at the first key: one key, and it is one of them.
    TChessboard& again = Root(kHemmedKing, 3);
    f.problem.m_nSolveMode = 1;
    EXPECT_EQ(SearchRootMove(&again, 0), 1);
    ASSERT_EQ(f.data->m_vKeyMoves.size(), 1u);
    EXPECT_EQ(expected.count(TSearchFixture::MoveText(f.data->m_vKeyMoves[0])), 1u);
}

TEST_F(SingleQueenRoot, PassKeepsTheReducedWordOnlyAfterAMate) {
    TChessboard& root = Root(kHemmedKing, 3, uint8_t(SquareOf(1, 7)));
    root.m_nHeuristics |= SH_ZUGZWANGTRIANGLES;
    TMoveList keys;
    EXPECT_TRUE(TrySingleQueenMateRoot(&root, keys));
    EXPECT_GE(keys.size(), 2u);
    EXPECT_EQ(root.m_nHeuristics, SH_SINGLEQUEENMATE);
    // No queen: nothing found, the word comes back without the queen bit.
    TChessboard& rook = Root("k7/8/1K6/8/8/8/8/7R w - - 0 1", 3);
    rook.m_nHeuristics |= SH_ZUGZWANGTRIANGLES;
    TMoveList none;
    EXPECT_FALSE(TrySingleQueenMateRoot(&rook, none));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(rook.m_nHeuristics, SH_ZUGZWANGTRIANGLES);
}

// A skip order that reaches the root just after a root move was proven
// postpones that move; the move that takes its place must still be searched.
struct TSkipInjection {
    std::set<std::string> keys; // the keys of a search without the order
    int rootIndex = -1;         // the root move under which the order was given
    int rootCount = 0;
    uint16_t rootPlies = 0;
};
TSkipInjection g_Skip;

// At a node whose answer the queen's mate in one on the target settles before
// any control test, under a proven root move followed by another proven one.
void GiveSkipOrder(TChessboard* node, const void*) {
    if (!node || g_Skip.rootIndex >= 0 || node->m_pSearchData == nullptr) return;
    TSearchData& sd = *node->m_pSearchData;
    TChessProblem& p = *node->m_pProblem;
    const uint16_t R = g_Skip.rootPlies;
    if (node->m_nPlies + 2 != R || node->BlackKingSquare() != SquareOf(1, 7) || !IsMateInOne(*node)) return;
    const int i = sd.m_aMoveIndex[R], n = sd.m_aMoveCount[R];
    if (i + 1 >= n) return;
    const TMove* list = sd.m_apMoveList[R];
    if (!g_Skip.keys.count(TSearchFixture::MoveText(list[i])) ||
        !g_Skip.keys.count(TSearchFixture::MoveText(list[i + 1])))
        return;
    g_Skip.rootIndex = i;
    g_Skip.rootCount = n;
    p.m_nSavedControl = 0;
    p.m_shSavedControlThreadNo = -1;
    p.m_shSkipPlyBound.store(int16_t(R));
    p.m_nSkipParam.store(1);
    p.m_shControlThreadNo.store(-1);
    p.m_nControl.store(2);
}

// Root-move threads share the root's moves by index, each the moves of its
// own place modulo the thread count. Below the root a node is searched whole
// by whichever thread reaches it: a share of its moves would answer "no mate"
// for a node whose mating move fell to another thread. Here both queen keys
// of the mate in two fall to thread 0 of two.
TEST_F(SingleQueenRoot, RootThreadsShareTheRootMovesNodesBelowAreSearchedWhole) {
    const char* const fen = "k7/8/2K5/8/8/8/7Q/8 w - - 0 1";
    Root(fen, 3);
    ASSERT_EQ(SearchRootMove(f.root, 0), 1);
    const std::set<std::string> all = Keys();
    ASSERT_EQ(all.size(), 2u);
    const std::set<std::string> shares[2] = {all, {}};
    for (int thread = 0; thread < 2; ++thread) {
        TChessboard& root = Root(fen, 3);
        f.data->m_nThreadsPerLevel = 2;
        f.data->m_shThreadNo = int16_t(thread);
        EXPECT_EQ(SearchRootMove(&root, 0), thread == 0 ? 1 : 0) << thread;
        EXPECT_EQ(Keys(), shares[thread]) << thread;
    }
    for (int thread = 0; thread < 2; ++thread) {
        TChessboard& node = Root(fen, 3);
        node.m_nRootPlies = 5;
        f.data->m_nThreadsPerLevel = 2;
        f.data->m_shThreadNo = int16_t(thread);
        EXPECT_EQ(SearchRootMove(&node, 0), 1) << thread;
    }
}

TEST_F(SingleQueenRoot, SkipOrderAfterAProvenMoveSkipsNoOtherMove) {
    const uint8_t b8 = uint8_t(SquareOf(1, 7));
    TChessboard& root = Root(kHemmedKing, 11, b8);
    ASSERT_EQ(SearchRootMove(&root, 0), 1);
    g_Skip = TSkipInjection{};
    g_Skip.keys = Keys();
    g_Skip.rootPlies = 11;
    ASSERT_GE(g_Skip.keys.size(), 3u);

    TSearchFixture fresh; // an empty register, so the second search proves everything again
    f.problem.m_TempRegister.Clear(0, false);
    TChessboard& again = Root(kHemmedKing, 11, b8);
    const EngineProgressCallback previous = GetEngineProgressCallback();
    SetEngineProgressCallback(GiveSkipOrder);
    const int8_t r = SearchRootMove(&again, 0);
    SetEngineProgressCallback(previous);
    ASSERT_GE(g_Skip.rootIndex, 0) << "no skip order was given";
    EXPECT_EQ(f.problem.m_nControl.load(), 0); // the order was carried out
    EXPECT_EQ(r, 1);
    EXPECT_EQ(Keys(), g_Skip.keys);
}

// A node below the root that the queen search does not mate is recorded as
// not mated under the single-queen word; a mated one as mated.
TEST_F(SingleQueenRoot, SearchedNodesBelowTheRootAreRecorded) {
    TChessboard& far = Root("k7/8/8/8/8/8/8/K5Q1 w - - 0 1", 3, uint8_t(SquareOf(1, 6)));
    far.m_nRootPlies = 13;
    ASSERT_EQ(f.RegisterAnswer(far, 3), REG_UNKNOWN);
    EXPECT_EQ(SearchRootMove(&far, 0), 0);
    EXPECT_EQ(f.RegisterAnswer(far, 3), REG_NO_MATE);
    TChessboard& hemmed = Root(kHemmedKing, 3, uint8_t(SquareOf(1, 7)));
    hemmed.m_nRootPlies = 13;
    EXPECT_EQ(SearchRootMove(&hemmed, 0), 1);
    EXPECT_EQ(f.RegisterAnswer(hemmed, 3), REG_MATE);
}

} // namespace

}  // namespace search_heuristics_mobility_single_queen_root_test
