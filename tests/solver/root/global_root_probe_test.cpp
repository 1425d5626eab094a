// The root probe of the global register: the register that answers stays in
// use while the caller holds the handle, and a NOGLOBREG problem gets none.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/board/fen.h"
#include "chess/board/setup.h"
#include "globalreg/engine_progress.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "problems/problem.h"
#include "problems/root_move_solver.h"
#include "services/options.h"
#include "solver/root/global_root_probe.h"
#include "solver/root/preanalysis.h"
#include "solver/root/root_workers.h"
#include "support/problem_test_helpers.h"
#include "support/register_store.h"
#include "support/search_fixture.h"

namespace solver_root_global_root_probe_test {

namespace {

constexpr uint64_t kQueenType = 2; // king and queen against king

// Loads the king-and-queen register as a plain table in memory; its address.
TGlobalRegister* LoadQueenRegister() {
    TGlobalRegister reg(kQueenType);
    WriteBytes(reg.GetRegisterFileName(0, false, false),
               PlainRegisterData(reg.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, 1));
    TChessboard b = BoardOfIndex(reg, PositionIndexFrom(reg, 100));
    TGlobalRegister* loaded = GetGlobalRegisterForPosType(b);
    if (loaded) GlobalRegisterList().TouchPosType(loaded);
    return loaded;
}

int Uses(TGlobalRegister* reg) { return GlobalRegisterList().GetUsage(reg).m_nUses; }

// The uses of the loaded register while a root-move worker reports a move
// (it still holds what its root probe gave it then), the most seen.
std::atomic<TGlobalRegister*> g_pWatched{nullptr};
std::atomic<int> g_nMostUses{-1};
void NoteUses(TChessboard*, const void*) {
    if (TGlobalRegister* reg = g_pWatched.load()) g_nMostUses = std::max(g_nMostUses.load(), Uses(reg));
}

TEST(GlobalRootProbe, TheAnsweringRegisterStaysInUseUntilTheHandleEnds) {
    TRegisterFolder folder;
    TGlobalRegister* loaded = LoadQueenRegister();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(Uses(loaded), 0);
    struct TCase {
        uint16_t plies;
        TRootProbeForm form;
        bool askTheStore; // else the loaded-only fallback decides
    } cases[] = {{11, TRootProbeForm::A, true}, {11, TRootProbeForm::B, true}, {9, TRootProbeForm::A, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.plies) + " plies, store " + std::to_string(c.askTheStore));
        const uint8_t savedRatio = MaxMemRatioForPrecalculatedData.load();
        if (!c.askTheStore) MaxMemRatioForPrecalculatedData = 0;
        TSearchFixture f;
        TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/7Q w - - 0 1", c.plies);
        {
            TGlobalRegisterUse use = ProbeRootInGlobalRegister(&root, c.form);
            EXPECT_EQ(use.Get(), loaded);
            EXPECT_NE(root.m_nFlags112 & F112_GLOBAL_REGISTER, 0);
            EXPECT_EQ(Uses(loaded), 1) << "held while the caller works with it";
            TGlobalRegisterUse moved = std::move(use);
            EXPECT_FALSE(use);
            EXPECT_EQ(Uses(loaded), 1);
        }
        EXPECT_EQ(Uses(loaded), 0) << "given back when the handle ends";
        MaxMemRatioForPrecalculatedData = savedRatio;
    }
}

// A root-move worker leaves a short solve, and every solve when no memory is
// granted to precalculated data, off the register: where form B lets a
// register already loaded as a plain table answer, the worker's form answers
// none and clears the mark. From 11 plies on it asks like form B.
TEST(GlobalRootProbe, TheWorkersFormLeavesShortSolvesOffTheRegister) {
    TRegisterFolder folder;
    TGlobalRegister* loaded = LoadQueenRegister();
    ASSERT_NE(loaded, nullptr);
    struct TCase {
        uint16_t plies;
        uint8_t ratio;
        TRootProbeForm form;
        bool answered;
    } cases[] = {{9, 20, TRootProbeForm::B, true},       {9, 20, TRootProbeForm::Driver, false},
                 {11, 0, TRootProbeForm::B, true},       {11, 0, TRootProbeForm::Driver, false},
                 {11, 20, TRootProbeForm::Driver, true}, {13, 20, TRootProbeForm::Driver, true}};
    const uint8_t savedRatio = MaxMemRatioForPrecalculatedData.load();
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.plies) + " plies, ratio " + std::to_string(c.ratio) + ", form " +
                     std::to_string(int(c.form)));
        MaxMemRatioForPrecalculatedData = c.ratio;
        TSearchFixture f;
        TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/7Q w - - 0 1", c.plies);
        root.m_nFlags112 |= F112_GLOBAL_REGISTER;
        TGlobalRegisterUse use = ProbeRootInGlobalRegister(&root, c.form);
        EXPECT_EQ(use.Get(), c.answered ? loaded : nullptr);
        EXPECT_EQ((root.m_nFlags112 & F112_GLOBAL_REGISTER) != 0, c.answered);
    }
    MaxMemRatioForPrecalculatedData = savedRatio;
}

// The root-move workers probe their roots in their own form: a 9-ply solve on
// two threads never holds the register that form B would have taken.
TEST(GlobalRootProbe, RootMoveWorkersProbeInTheirOwnForm) {
    TRegisterFolder folder;
    ThreadSettingsScope threads{8, 1};
    TGlobalRegister* loaded = LoadQueenRegister();
    ASSERT_NE(loaded, nullptr);
    TChessProblem problem;
    problem.SetThreadCount(2);
    TRootMoveSolver* root = problem.RootSolver();
    ASSERT_NE(root, nullptr);
    bool castling = false, enPassant = false;
    ASSERT_TRUE(SetFromFEN(*root, "k7/8/2K5/8/8/8/8/7Q w - - 0 1", castling, enPassant));
    root->m_pProblem = &problem;
    SetStartPosition(*root, 9, true, nullptr);
    problem.m_nPlies = problem.m_nPliesCopy = 9;
    problem.m_nSolveMode = 6;
    root->m_pSearchData->m_pRootBoard = root;
    g_pWatched = loaded;
    g_nMostUses = -1;
    SetEngineProgressCallback(NoteUses);
    TMoveList keys;
    SolveRootMovesInThreads<false, false>(root, 9, &keys, false);
    SetEngineProgressCallback(nullptr);
    g_pWatched = nullptr;
    EXPECT_FALSE(keys.empty());
    EXPECT_EQ(g_nMostUses.load(), 0) << "a worker held the register";
}

// NOGLOBREG: no register answers, neither from the store nor from memory,
// and the root is not marked.
TEST(GlobalRootProbe, NoGlobRegProblemIsAnsweredByNoRegister) {
    TRegisterFolder folder;
    TGlobalRegister* loaded = LoadQueenRegister();
    ASSERT_NE(loaded, nullptr);
    for (const bool askTheStore : {true, false}) {
        SCOPED_TRACE(askTheStore);
        const uint8_t savedRatio = MaxMemRatioForPrecalculatedData.load();
        if (!askTheStore) MaxMemRatioForPrecalculatedData = 0;
        TSearchFixture f;
        TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/7Q w - - 0 1", askTheStore ? 11 : 9);
        ASSERT_NE(root.m_pProblem, nullptr);
        root.m_pProblem->m_nOptions |= OPT_NOGLOBREG;
        root.m_nFlags112 |= F112_GLOBAL_REGISTER;
        EXPECT_FALSE(ProbeRootInGlobalRegister(&root, TRootProbeForm::A));
        EXPECT_EQ(root.m_nFlags112 & F112_GLOBAL_REGISTER, 0);
        EXPECT_EQ(GetGlobalRegisterForPosition(root), nullptr);
        EXPECT_EQ(GetGlobalRegisterForSearch(root), nullptr);
        EXPECT_FALSE(IsGlobalRegisterLoadedInMemory(root));
        EXPECT_EQ(Uses(loaded), 0);
        MaxMemRatioForPrecalculatedData = savedRatio;
    }
}

// The root pre-analysis marks the root through the general look-up, which
// loads the type on demand: at 13 plies the search form would not load it.
// Below 11 plies only a type already loaded counts.
TEST(GlobalRootProbe, ThePreanalysisLoadsTheRootTypeFromElevenPlies) {
    TRegisterFolder folder;
    TGlobalRegister written(kQueenType);
    WriteBytes(written.GetRegisterFileName(0, false, false),
               PlainRegisterData(written.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, 1));
    const int16_t savedLevels = LichessLevels.load();
    LichessLevels = -1; // no online lookups of the root
    for (const uint16_t plies : {9, 13}) {
        SCOPED_TRACE(plies);
        TSearchFixture f;
        TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/7Q w - - 0 1", plies);
        ASSERT_EQ(GetGlobalRegisterForSearch(root), nullptr) << "the search form does not load it here";
        TMove list[256];
        const uint8_t n = FilterLegalWhiteMoves(root, list, uint8_t(GenerateMovesOfSideToMove(root, list)));
        int known = -1;
        EXPECT_GT(PreanalyseRootMoves(&root, n, list, &known), 0);
        const bool marked = (root.m_nFlags112 & F112_GLOBAL_REGISTER) != 0;
        TGlobalRegister* loaded = FindLoadedGlobalRegister(root);
        if (plies >= 11) {
            EXPECT_TRUE(marked);
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(Uses(loaded), 0) << "given back after the look-up";
        } else {
            EXPECT_FALSE(marked);
        }
    }
    LichessLevels = savedLevels;
}

// The root drivers look the root's type up by the general look-up, which
// loads a written register on demand where the search form would not load it
// yet; below 11 plies they leave the root off the register even when a plain
// table of its type is already in memory.
TEST(GlobalRootProbe, TheDriversFormLoadsTheRootTypeOnDemandFromElevenPlies) {
    TRegisterFolder folder;
    TGlobalRegister written(kQueenType);
    WriteBytes(written.GetRegisterFileName(0, false, false),
               PlainRegisterData(written.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, 1));
    {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/7Q w - - 0 1", 13);
        ASSERT_EQ(GetGlobalRegisterForSearch(root), nullptr) << "the search form does not load it here";
        TGlobalRegisterUse use = ProbeRootInGlobalRegister(&root, TRootProbeForm::Driver);
        ASSERT_TRUE(use);
        EXPECT_EQ(use.Get(), FindLoadedGlobalRegister(root));
        EXPECT_NE(root.m_nFlags112 & F112_GLOBAL_REGISTER, 0);
    }
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/7Q w - - 0 1", 9);
    ASSERT_TRUE(IsGlobalRegisterLoadedInMemory(root));
    root.m_nFlags112 |= F112_GLOBAL_REGISTER;
    EXPECT_FALSE(ProbeRootInGlobalRegister(&root, TRootProbeForm::Driver));
    EXPECT_EQ(root.m_nFlags112 & F112_GLOBAL_REGISTER, 0);
    EXPECT_TRUE(ProbeRootInGlobalRegister(&root, TRootProbeForm::B)) << "the loaded-only form of form B";
}

} // namespace

}  // namespace solver_root_global_root_probe_test
