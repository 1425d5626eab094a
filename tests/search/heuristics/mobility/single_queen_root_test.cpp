// The White level of the single-queen mate search and the single-queen pass
// at the root: its answers without a queen, at one ply, the keys it collects,
// and a skip order that arrives right after a proven root move.
#include "search/heuristics/mobility/single_queen_root.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/mobility/single_queen_pattern.h"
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

// A node below the root that the queen search does not mate is marked
// doubtful under the single-queen word, never "no mate": the search left
// White's other moves out. A mated one is recorded as mated.
TEST_F(SingleQueenRoot, SearchedNodesBelowTheRootAreRecorded) {
    TChessboard& far = Root("k7/8/8/8/8/8/8/K5Q1 w - - 0 1", 3, uint8_t(SquareOf(1, 6)));
    far.m_nRootPlies = 13;
    ASSERT_EQ(f.RegisterAnswer(far, 3), REG_UNKNOWN);
    EXPECT_EQ(SearchRootMove(&far, 0), 0);
    EXPECT_EQ(f.RegisterAnswer(far, 3), REG_DOUBTFUL);
    EXPECT_EQ(f.problem.m_TempRegister.Find(3, far.m_aBoard, 0, 0), REG_UNKNOWN) << "under no heuristics";
    TChessboard& hemmed = Root(kHemmedKing, 3, uint8_t(SquareOf(1, 7)));
    hemmed.m_nRootPlies = 13;
    EXPECT_EQ(SearchRootMove(&hemmed, 0), 1);
    EXPECT_EQ(f.RegisterAnswer(hemmed, 3), REG_MATE);
}

// White mates in both (with the king's help), but not with the queen alone:
// after the queen search of the node (5 plies under a root of 11, the
// targets still to be found, as the pass leaves them or as the preparation
// does), the register must not answer "no mate" for the board, and the full
// search that follows still mates.
TEST_F(SingleQueenRoot, TheQueenSearchStoresNoUnprovenNoMate) {
    for (const char* fen : {"k7/7p/8/2K5/8/8/8/2Q5 w - - 0 1", "7k/p7/8/5K2/8/8/8/4Q3 w - - 0 1"}) {
        TSearchFixture fresh;
        TChessboard& plain = fresh.SetRoot(fen, 5);
        plain.m_nRootPlies = 11;
        ASSERT_EQ(Attack(&plain), 1) << fen;
        for (uint8_t pending : {uint8_t(1), uint8_t(255)}) {
            TSearchFixture g;
            TChessboard& node = g.SetRoot(fen, 5, 1, SH_SINGLEQUEENMATE);
            node.m_nFlags112 &= uint16_t(~0x800);
            node.m_nRootPlies = 11;
            g.data->m_bSingleQueenPending = pending;
            EXPECT_LT(SearchRootMove(&node, 0), 1) << fen;
            EXPECT_NE(g.problem.m_TempRegister.Find(5, node.m_aBoard, 0, 0), REG_NO_MATE) << fen << " " << int(pending);
            node.m_nHeuristics = 0;
            node.m_nSubproblemKey = 0;
            EXPECT_EQ(Attack(&node), 1) << fen << " " << int(pending);
        }
    }
}

// Four targets (c1 first): the first alone proves one key. The search at the
// root runs every target and gathers the keys of them all (each a key of the
// full search), also when it chooses the targets itself; a first-key solve
// stops at the first.
const char* const kFourTargets = "k7/p7/P7/8/8/2K5/8/6Q1 w - - 0 1";

TEST_F(SingleQueenRoot, TheRootGathersTheKeysOfEveryTarget) {
    Root(kFourTargets, 9);
    const std::set<std::string> proven = f.ProvenKeys();
    const uint32_t packed = FindSingleQueenMateSquares(*f.root);
    ASSERT_EQ(packed & 255, uint32_t(SquareOf(2, 0))) << "the first target is c1";
    std::set<std::string> each, first;
    for (int k = 0; k < 4; ++k) {
        Root(kFourTargets, 9, uint8_t(packed >> (8 * k)));
        f.problem.m_TempRegister.Clear(0, false);
        ASSERT_EQ(SearchRootMove(f.root, 0), 1) << k;
        for (const std::string& key : Keys()) {
            each.insert(key);
            if (k == 0) first.insert(key);
        }
    }
    ASSERT_LT(first.size(), each.size());
    for (const std::string& key : each)
        EXPECT_EQ(proven.count(key), 1u) << key;
    for (uint8_t pending : {uint8_t(0), uint8_t(1), uint8_t(255)}) {
        TChessboard& root = Root(kFourTargets, 9);
        f.problem.m_TempRegister.Clear(0, false);
        TSearchData& sd = *f.data;
        for (int k = 0; k < 4; ++k)
            sd.m_aSingleQueenSquares[k] = pending ? uint8_t(k ? 0 : 255) : uint8_t(packed >> (8 * k));
        sd.m_bSingleQueenPending = pending;
        TMoveList keys;
        EXPECT_TRUE(TrySingleQueenMateRoot(&root, keys)) << int(pending);
        std::set<std::string> found;
        for (const TMove& m : keys)
            found.insert(TSearchFixture::MoveText(m));
        EXPECT_EQ(found, each) << int(pending);
        if (pending) {
            // The targets were chosen here, and the record is left to be chosen again.
            EXPECT_EQ(sd.m_aSingleQueenSquares[0], 255);
            EXPECT_EQ(sd.m_nSingleQueenSquare, 0);
            EXPECT_EQ(sd.m_bSingleQueenPending, 1);
        }
    }
    TChessboard& once = Root(kFourTargets, 9);
    f.problem.m_TempRegister.Clear(0, false);
    f.data->m_bSingleQueenPending = 1;
    f.problem.m_nSolveMode = 1;
    TMoveList one;
    EXPECT_TRUE(TrySingleQueenMateRoot(&once, one));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(each.count(TSearchFixture::MoveText(one[0])), 1u);
}

// The pass gives the root's entry of the per-ply tables back (a root-move
// worker's entry names the solver's list, which the progress display reads),
// and each target's doubtful marks are released when the target is done.
TEST_F(SingleQueenRoot, ThePassLeavesTheRootTablesAndNoDoubtfulMarks) {
    TChessboard& root = Root("k7/7p/8/2K5/8/8/8/2Q5 w - - 0 1", 11);
    f.data->m_bSingleQueenPending = 1;
    TMove solverList[2] = {MoveFromUci("c1c2"), MoveFromUci("c5c6")};
    f.data->m_aMoveCount[11] = 2;
    f.data->m_apMoveList[11] = solverList;
    TMoveList keys;
    EXPECT_FALSE(TrySingleQueenMateRoot(&root, keys));
    EXPECT_EQ(f.data->m_aMoveCount[11], 2);
    EXPECT_EQ(f.data->m_apMoveList[11], solverList);
    for (int ply = 0; ply < 11; ++ply)
        EXPECT_EQ(f.data->m_apMoveList[ply], nullptr) << ply;
    EXPECT_EQ(f.problem.m_TempRegister.GetDoubtfulElementsIn(), 0u);
}

} // namespace

}  // namespace search_heuristics_mobility_single_queen_root_test
